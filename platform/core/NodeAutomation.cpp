/*
 * Adds a script command that checks a node's world position along one axis against a bound,
 * failing with a message for bad arguments, a missing node or an unmet comparison.
 */
#include "platform/core/NodeAutomation.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/ScriptRunner.h"

namespace arena {

namespace {

Node* FindForScript(const std::string& path) {
  // Whole root names come first, because a name such as "Player/Knight" holds the separator used
  // in paths.
  for (Node* root : Scene::Roots())
    if (root->Name() == path && !root->IsBeingDestroyed()) return root;
  return Scene::Find(path);
}

ScriptRunner::Result ExpectPosition(ScriptRunner::Call& call) {
  using R = ScriptRunner::Result;
  const std::string& path = call.args[0];
  const std::string& axis = call.args[1];
  const std::string& op = call.args[2];
  char* end = nullptr;
  const double value = std::strtod(call.args[3].c_str(), &end);
  // The number must reach the end of the argument, so "1.5x" is refused, as are "inf" and "nan".
  if (end != call.args[3].c_str() + call.args[3].size() || !std::isfinite(value))
    return R::Fail("not a number: " + call.args[3]);
  if (axis != "x" && axis != "y" && axis != "z") return R::Fail("the axis is x, y or z, not '" + axis + "'");
  if (op != "<" && op != ">") return R::Fail("the comparison is < or >, not '" + op + "'");
  Node* n = FindForScript(path);
  if (!n) return R::Fail("no node '" + path + "'");
  const glm::vec3 p = n->Position();
  const float v = axis == "x" ? p.x : axis == "y" ? p.y : p.z;
  // Both comparisons are strict, so a position equal to the bound fails either way.
  const bool ok = op == "<" ? v < value : v > value;
  if (ok) return R::Done();
  return R::Fail(Str("'", path, "' is at ", axis, " = ", v));
}

}  // namespace

void RegisterNodeAutomation() {
  if (ScriptRunner::HasCommand("expect-position")) return;
  ScriptRunner::RegisterCommand("expect-position",
                                {4, 4, false, "expect-position PATH x|y|z <|> VALUE", ExpectPosition});
}

}  // namespace arena
