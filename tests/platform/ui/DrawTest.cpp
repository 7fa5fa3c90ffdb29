// What the interface draws: fills, slices, tints, groups' alpha, batches and order.
#include "UiTestScene.h"

#include "platform/ui/IconAtlas.h"

namespace arena::test {
namespace {

// Area of every triangle of the geometry, in interface units.
float Area(const UiGeometry& g) {
  // Overlapping triangles count twice, so an area equal to the rect's also speaks against quads
  // drawn over each other. The absolute value makes the winding order irrelevant.
  float area = 0;
  for (const auto& b : g.Batches())
    for (size_t i = 0; i + 2 < b.indices.size(); i += 3) {
      const glm::vec2 a = b.vertices[b.indices[i]].pos, p = b.vertices[b.indices[i + 1]].pos,
                      c = b.vertices[b.indices[i + 2]].pos;
      area += std::abs((p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y)) * 0.5f;
    }
  return area;
}

// Returns min x, min y, max x, max y over all batches. Empty geometry gives the starting values
// back, 1e9 and -1e9, so callers must handle that case first.
glm::vec4 Bounds(const UiGeometry& g) {
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const auto& b : g.Batches())
    for (const auto& v : b.vertices) {
      lo = glm::min(lo, v.pos);
      hi = glm::max(hi, v.pos);
    }
  return {lo, hi};
}

TEST_F(UiTest, FilledImages_ShowTheirFillAmount) {
  Node* canvas = MakeCanvas();
  Image* image = MakeImage(canvas, "Cooldown", 100, 100, 200, 100);
  struct Case {
    Image::FillMethod method;
    Image::FillOrigin origin;
    float amount;
    float area;
    glm::vec4 bounds;  // min x, min y, max x, max y
  };
  using M = Image::FillMethod;
  using O = Image::FillOrigin;
  // The full image is 200 x 100 = 20000 units. A quarter filled across is 50 wide, x 100 to 150
  // from the start or 250 to 300 from the end. Radial fills begin at twelve o'clock around the
  // centre (200, 150) and run clockwise.
  const Case cases[] = {
      {M::Horizontal, O::Start, 0.25f, 5000, {100, 100, 150, 200}},
      {M::Horizontal, O::End, 0.25f, 5000, {250, 100, 300, 200}},
      {M::Vertical, O::Start, 0.3f, 6000, {100, 170, 300, 200}},  // from the bottom up
      {M::Vertical, O::End, 0.3f, 6000, {100, 100, 300, 130}},
      {M::Radial, O::Start, 0.25f, 5000, {200, 100, 300, 150}},  // the top-right quarter
      {M::Radial, O::Start, 0.5f, 10000, {200, 100, 300, 200}},  // the right half
      {M::Radial, O::Start, 1.0f, 20000, {100, 100, 300, 200}},
      {M::Radial, O::Start, 0.0f, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    image->SetFilled(c.method, c.amount, c.origin);
    // New for each case, so the area holds only one build.
    UiGeometry g;
    ui.BuildGeometry(g, {1920, 1080}, glm::mat4(1.0f));
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " " << c.amount);
    EXPECT_NEAR(Area(g), c.area, 0.5f);
    // Nothing is drawn at a fill of 0, so there are no vertices to take bounds from.
    if (c.area == 0) continue;
    const glm::vec4 b = Bounds(g);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(b[i], c.bounds[i], 1e-3f);
  }
  // Counter-clockwise radial: a quarter is the top-left quarter.
  image->SetFilled(M::Radial, 0.25f);
  // Turning the other way from twelve o'clock, the quarter lies left of the centre: x 100 to 200.
  image->SetFillClockwise(false);
  UiGeometry g;
  ui.BuildGeometry(g, {1920, 1080}, glm::mat4(1.0f));
  EXPECT_NEAR(Bounds(g).x, 100, 1e-3f);
  EXPECT_NEAR(Bounds(g).z, 200, 1e-3f);
  EXPECT_EQ(image->DumpState(), "fill=0.25 alpha=1");
}

TEST_F(UiTest, SlicedPanel_KeepsItsCornersAndCoversTheRect) {
  Node* canvas = MakeCanvas();
  Image* panel = MakeImage(canvas, "Panel", 0, 0, 600, 300);
  panel->SetIcon(IconAtlas::Icon::RoundedRect);
  panel->SetType(Image::Type::Sliced);
  panel->SetCornerSize(30);
  UiGeometry g;
  ui.BuildGeometry(g, {1920, 1080}, glm::mat4(1.0f));
  // Three columns by three rows: four corners, four edges and the middle.
  EXPECT_EQ(g.QuadCount(), 9u);
  EXPECT_NEAR(Area(g), 600 * 300, 0.5f);
  const auto& v = g.Batches()[0].vertices;
  // The first quad is a corner, and its first two vertices lie along its top or bottom side, so
  // their x distance is the corner size set above.
  EXPECT_NEAR(v[1].pos.x - v[0].pos.x, 30.0f, 1e-3f) << "the corner quad keeps its size";
  EXPECT_EQ(g.Batches()[0].texture.kind, UiGeometry::Texture::Kind::Icons);
}

TEST_F(UiTest, Geometry_FollowsTreeOrderAndCarriesGroupAlphaAndTints) {
  Node* canvas = MakeCanvas();
  Image* back = MakeImage(canvas, "Back", 0, 0, 100, 100);
  back->SetColor(glm::vec4(1, 0, 0, 1));
  Node* panel = MakeRect(canvas, "Panel", 0, 0, 100, 100);
  // The group's alpha multiplies that of everything below it: 0.5 * 0.8 gives the 0.4 expected of
  // Front.
  panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  Image* front = MakeImage(panel, "Front", 0, 0, 100, 100);
  front->SetColor(glm::vec4(0, 1, 0, 0.8f));
  front->SetTexture(42);  // a renderer texture (a portrait)
  Button* button = MakeButton(canvas, "Button", 0, 0, 100, 100);
  button->SetInteractable(false);
  Node* hidden = MakeRect(canvas, "Hidden", 0, 0, 100, 100);
  hidden->AddComponent<Image>();
  hidden->SetActive(false);

  UiGeometry g;
  ui.BuildGeometry(g, {1920, 1080}, glm::mat4(1.0f));
  // Back and the button share a texture, but Front lies between them. Merging the two would draw
  // the button under Front.
  ASSERT_EQ(g.Batches().size(), 3u) << "white, texture 42, white again: draw order is kept";
  EXPECT_EQ(g.Batches()[0].vertices[0].color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(g.Batches()[1].texture.kind, UiGeometry::Texture::Kind::External);
  EXPECT_EQ(g.Batches()[1].texture.external, 42u);
  EXPECT_NEAR(g.Batches()[1].vertices[0].color.a, 0.4f, 1e-5f);
  const glm::vec4 disabled = g.Batches()[2].vertices[0].color;
  // The button's image keeps its default colour here, so the disabled tint comes out unchanged.
  EXPECT_EQ(glm::vec3(disabled), glm::vec3(button->DisabledColor()));
  EXPECT_NEAR(disabled.a, button->DisabledAlpha(), 1e-5f);
  EXPECT_EQ(g.QuadCount(), 3u) << "the hidden image draws nothing";
  // Screen batches map interface units to clip space for the window size.
  const glm::vec4 corner = g.Batches()[0].transform * glm::vec4(1920, 1080, 0, 1);
  // The bottom right corner of the canvas goes to (1, -1): y is flipped, because the interface
  // counts down and clip space up.
  EXPECT_NEAR(corner.x, 1, 1e-5f);
  EXPECT_NEAR(corner.y, -1, 1e-5f);
}

TEST_F(UiTest, Labels_DrawGlyphQuadsWithTheirEffectBehind) {
  Node* canvas = MakeCanvas();
  auto* label = MakeRect(canvas, "Name", 0, 0, 600, 100)->AddComponent<Label>("HP 100/100", 40);
  UiGeometry g;
  ui.BuildGeometry(g, {1920, 1080}, glm::mat4(1.0f));
  const size_t glyphs = g.QuadCount();
  // The text has ten characters, and the space draws nothing.
  EXPECT_EQ(glyphs, 9u) << "one quad per visible character";
  EXPECT_EQ(g.Batches()[0].texture.kind, UiGeometry::Texture::Kind::Glyphs);
  label->SetShadow(glm::vec4(0, 0, 0, 0.6f));
  // The same object is used again, so the old quads have to go before the new ones are counted.
  g.Clear();
  ui.BuildGeometry(g, {1920, 1080}, glm::mat4(1.0f));
  EXPECT_EQ(g.QuadCount(), glyphs * 2);
  EXPECT_NEAR(g.Batches()[0].vertices[0].color.a, 0.6f, 1e-5f) << "the shadow comes first, under the text";
  label->SetOutline(glm::vec4(0, 0, 0, 1), 3);
  g.Clear();
  ui.BuildGeometry(g, {1920, 1080}, glm::mat4(1.0f));
  // Eight quads of outline and one of text for each glyph, 81 in all. The shadow set before is no
  // longer drawn, or there would be ten.
  EXPECT_EQ(g.QuadCount(), glyphs * 9);
}

TEST_F(UiTest, WorldCanvases_DrawInTheWorldBeforeScreenCanvases) {
  // The screen canvas is made first, so the order checked below can't come from the order of
  // creation.
  MakeImage(MakeCanvas("Hud"), "Bar", 0, 0, 100, 10);
  Node* overhead = Node::Create("Overhead");
  overhead->AddComponent<Canvas>()->SetWorldSpace({800, 200}, 0.0025f);
  MakeImage(overhead, "Health", 0, 0, 800, 50);
  UiGeometry g;
  ui.BuildGeometry(g, {1280, 720}, glm::mat4(1.0f));
  ASSERT_EQ(g.Batches().size(), 2u);
  EXPECT_TRUE(g.Batches()[0].worldSpace);
  EXPECT_FALSE(g.Batches()[1].worldSpace);
  // The point lies beyond the Hud's bar, which is 100 by 10 units, but within the numbers of the
  // world canvas's 800 by 50 bar. An empty name shows that the world canvas was passed over.
  EXPECT_EQ(HitName(ui, {400, 20}), "") << "world canvases take no touches";
}

TEST(IconAtlasTest, DrawsEveryIconInItsOwnCell) {
  const IconAtlas& atlas = IconAtlas::Get();
  // Icon numbers start at 1 and run through kIconCount, so the bound is inclusive.
  for (int i = 1; i <= IconAtlas::kIconCount; ++i) {
    const auto icon = static_cast<IconAtlas::Icon>(i);
    glm::vec2 lo, hi;
    atlas.UvRect(icon, &lo, &hi);
    // UvRect gives fractions of the whole atlas; multiplying by its size gives the cell's first
    // texel.
    const int x0 = static_cast<int>(lo.x * IconAtlas::kWidth), y0 = static_cast<int>(lo.y * IconAtlas::kHeight);
    int covered = 0;
    for (int y = 0; y < IconAtlas::kCell - 1; ++y)
      for (int x = 0; x < IconAtlas::kCell - 1; ++x) covered += atlas.Alpha(x0 + x, y0 + y) > 0.5f;
    const float share = covered / float(IconAtlas::kCell * IconAtlas::kCell);
    SCOPED_TRACE(IconAtlas::Name(icon));
    EXPECT_GT(share, 0.1f);
    // The rounded rect fills nearly its whole cell, so the limit that keeps other icons from being
    // solid blocks is lifted for it.
    EXPECT_LT(share, icon == IconAtlas::Icon::RoundedRect ? 1.0f : 0.8f);
    // Names must lead back to the same icon, which also means that no two icons share one.
    EXPECT_EQ(IconAtlas::FromName(IconAtlas::Name(icon)), icon);
  }
  // The rounded rect's edge is solid at its middle and clear at its very corner.
  glm::vec2 lo, hi;
  atlas.UvRect(IconAtlas::Icon::RoundedRect, &lo, &hi);
  const int x0 = static_cast<int>(lo.x * IconAtlas::kWidth), y0 = static_cast<int>(lo.y * IconAtlas::kHeight);
  EXPECT_GT(atlas.Alpha(x0 + 64, y0), 0.9f);
  EXPECT_LT(atlas.Alpha(x0, y0), 0.1f);
}

}  // namespace
}  // namespace arena::test
