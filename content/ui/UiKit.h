#pragma once
// Small builders for interface layouts, so that every screen of the game shares one look:
// rounded panels, pill buttons with a bold label, outlined text over the 3D view.
// Positions and sizes are interface units of the 1920x1080 reference canvas.
#include <string>

#include <glm/glm.hpp>

#include "platform/ui/IconAtlas.h"
#include "platform/ui/Label.h"

namespace arena {
class Node;
class Image;
class Button;
class Canvas;
}  // namespace arena

namespace arena::ui {

// Where a rect hangs in its parent: its anchor point and its pivot (same point).
enum class Anchor { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

namespace palette {
inline constexpr glm::vec4 kPanel{0.07f, 0.09f, 0.16f, 0.92f};
inline constexpr glm::vec4 kPanelLight{0.14f, 0.18f, 0.30f, 0.95f};
inline constexpr glm::vec4 kAccent{1.0f, 0.62f, 0.12f, 1.0f};
inline constexpr glm::vec4 kAccentDark{0.85f, 0.36f, 0.05f, 1.0f};
inline constexpr glm::vec4 kGreen{0.25f, 0.78f, 0.36f, 1.0f};
inline constexpr glm::vec4 kBlue{0.22f, 0.52f, 0.95f, 1.0f};
inline constexpr glm::vec4 kRed{0.90f, 0.24f, 0.22f, 1.0f};
inline constexpr glm::vec4 kPurple{0.62f, 0.34f, 0.95f, 1.0f};
inline constexpr glm::vec4 kGold{1.0f, 0.84f, 0.25f, 1.0f};
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kMuted{0.70f, 0.76f, 0.88f, 1.0f};
inline constexpr glm::vec4 kShadow{0.0f, 0.0f, 0.0f, 0.65f};
}  // namespace palette

// A screen canvas on a new root node.
Node* MakeCanvas(const std::string& name, int sortOrder = 0);
// A rect of the given size at offset from the anchor point of its parent.
Node* Rect(const std::string& name, Node* parent, Anchor anchor, glm::vec2 offset, glm::vec2 size);
// A rect filling its parent, less a margin on every side. Filling a canvas, it is full-bleed
// (it covers the safe-area insets as well).
Node* Fill(const std::string& name, Node* parent, float margin = 0.0f);
// A rounded panel (sliced rounded-rect picture) or a plain block.
Image* AddPanel(Node* node, const glm::vec4& color, bool rounded = true, float corner = 24.0f);
Image* AddIcon(Node* node, IconAtlas::Icon icon, const glm::vec4& color);
// A label filling node's rect.
Label* AddLabel(Node* node, const std::string& text, float size, const glm::vec4& color = palette::kWhite,
                Label::Alignment alignment = Label::Alignment::MiddleCenter, bool bold = true);
// A child label filling its parent.
Label* TextChild(const std::string& name, Node* parent, const std::string& text, float size,
                 const glm::vec4& color = palette::kWhite, Label::Alignment alignment = Label::Alignment::MiddleCenter,
                 bool bold = true);
// A pill button: the node gets a rounded image and a Button; when text is not empty a
// child "Label" shows it.
Button* MakeButton(const std::string& name, Node* parent, Anchor anchor, glm::vec2 offset, glm::vec2 size,
                   const std::string& text, const glm::vec4& color = palette::kAccent, float textSize = 40.0f);
// A modal panel: a full-screen dimmer (blocks touches) named name, holding a centred
// window of the given size (its child 0) with a title label.
Node* MakeModal(const std::string& name, Node* parent, glm::vec2 size, const std::string& title);

}  // namespace arena::ui
