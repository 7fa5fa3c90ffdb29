/*
 * Looks up a template's parts by path, with one lookup behind both the asserting and the reporting
 * form.
 */
#include "platform/core/TemplateLayout.h"

#include "platform/core/Assert.h"
#include "platform/core/Node.h"

namespace arena {

// A null root finds nothing, so Resolve asserts and Missing lists all the paths.
Node* TemplateLayout::Find(Node* root, const char* path) { return root ? root->Find(path) : nullptr; }

Node* TemplateLayout::Resolve(Node* root, const LayoutPart& part, const std::string& templateName) {
  Node* node = Find(root, part.path);
  ARENA_ASSERT(node != nullptr, "template '" + templateName + "' has no part '" + part.path + "'");
  return node;
}

// Keeps the order of parts.
std::vector<std::string> TemplateLayout::Missing(Node* root, const std::vector<LayoutPart>& parts) {
  std::vector<std::string> missing;
  for (const LayoutPart& p : parts)
    if (!Find(root, p.path)) missing.emplace_back(p.path);
  return missing;
}

}  // namespace arena
