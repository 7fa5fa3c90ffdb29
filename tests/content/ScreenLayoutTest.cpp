// The real menu and match screens on the screen shapes players have: a 16:9 window, a 20:9
// phone, a portrait window (letterboxed to a landscape view) and a phone with a notch.
// Every piece of interface that shows something or takes a touch is walked through the
// toolkit's node rects; no two pieces may overlap (a few pairs do by design and are named
// below), none may leave the view, and with a notch none that takes a touch may sit under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fighters/Player.h"
#include "match/GameManager.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "save/PrefsKeys.h"
#include "save/SaveData.h"
#include "tests/support/GameClients.h"

namespace arena::test {
namespace {

// A piece of interface: the topmost node of a canvas that draws or takes touches, with
// everything it draws below it; or a camera drawing into a corner of the view.
struct Piece {
  std::string path;
  UiRect rect;                 // view pixels, round all it draws
  std::vector<UiRect> drawn;   // view pixels, each thing it draws (a name plate under a picture)
  bool touch = false;
};

std::string PathOf(const Node* node) {
  std::string path = node->Name();
  for (const Node* n = node->Parent(); n; n = n->Parent()) path = n->Name() + "/" + path;
  return path;
}

bool Draws(const Node* node) {
  if (CanvasGroup::AlphaAt(node) <= 0.01f) return false;
  if (const auto* image = node->GetComponent<Image>())
    if (image->IsActiveAndEnabled() && image->Color().a * image->Tint().a > 0.01f) return true;
  if (const auto* label = node->GetComponent<Label>())
    if (label->IsActiveAndEnabled() && !label->Text().empty() && label->Color().a > 0.01f) return true;
  return false;
}

bool TakesTouches(const Node* node) {
  const auto* button = node->GetComponent<Button>();
  return button && button->IsActiveAndEnabled() && CanvasGroup::BlocksRaycastsAt(node);
}

// What a node draws, in canvas units: a label its text (as aligned in its rect), an image its rect.
UiRect DrawnRect(const Node* node) {
  if (const auto* label = node->GetComponent<Label>(); label && !node->GetComponent<Image>()) {
    const UiRect r = NodeRect(node);
    const glm::vec2 size = glm::min(label->PreferredSize(), glm::vec2(r.width, 1e9f));
    const float ax = static_cast<float>(static_cast<int>(label->GetAlignment()) % 3) * 0.5f;
    const glm::vec2 origin = label->BlockOrigin();
    return {r.x + (r.width - size.x) * ax, origin.y, size.x, size.y};
  }
  return NodeRect(node);
}

void Extent(const Node* node, float scale, Piece* piece) {
  if (!node->ActiveInHierarchy()) return;
  if (const auto* nested = node->GetComponent<Canvas>()) scale = nested->ScaleFactor();  // its own units
  if (Draws(node) || TakesTouches(node)) {
    const UiRect u = DrawnRect(node);
    const UiRect r{u.x * scale, u.y * scale, u.width * scale, u.height * scale};
    piece->rect = piece->drawn.empty() ? r : piece->rect.Union(r);
    piece->drawn.push_back(r);
    piece->touch |= TakesTouches(node);
  }
  for (const Node* child : node->Children()) Extent(child, scale, piece);
}

void Collect(const Node* node, float scale, std::vector<Piece>* out) {
  if (!node->ActiveInHierarchy()) return;
  if (Draws(node) || TakesTouches(node)) {
    Piece piece;
    piece.path = PathOf(node);
    Extent(node, scale, &piece);
    out->push_back(std::move(piece));
    return;
  }
  for (const Node* child : node->Children()) Collect(child, scale, out);
}

std::vector<Piece> Pieces() {
  std::vector<Piece> pieces;
  for (Canvas* canvas : FindAll<Canvas>()) {
    if (canvas->Mode() != Canvas::RenderMode::Screen || !canvas->IsActiveAndEnabled()) continue;
    if (Canvas::Of(canvas->GetNode()->Parent())) continue;  // a nested canvas is drawn with its own
    for (const Node* child : canvas->GetNode()->Children()) Collect(child, canvas->ScaleFactor(), &pieces);
  }
  for (Camera* camera : FindAll<Camera>()) {
    const glm::ivec4 r = camera->PixelRect();
    if (camera->targetTexture || (r.z >= Screen::Width() && r.w >= Screen::Height())) continue;
    const UiRect rect{static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.z),
                      static_cast<float>(r.w)};
    pieces.push_back({"camera " + PathOf(camera->GetNode()), rect, {rect}, false});
  }
  return pieces;
}

std::string Describe(const Piece& p) {
  char text[160];
  std::snprintf(text, sizeof text, " [%.0f,%.0f %.0fx%.0f]", p.rect.x, p.rect.y, p.rect.width, p.rect.height);
  return p.path + text;
}

// Pairs that overlap by design, either order: a path, or a folder of paths (ending in '/').
using Pair = std::pair<std::string, std::string>;

bool Matches(const std::string& path, const std::string& pattern) {
  return pattern.back() == '/' ? path.rfind(pattern, 0) == 0 : path == pattern;
}

void ExpectNoOverlap(const std::vector<Pair>& byDesign) {
  const std::vector<Piece> pieces = Pieces();
  ASSERT_GT(pieces.size(), 5u) << "the screen shows its interface";
  const auto allowed = [&](const Piece& a, const Piece& b) {
    for (const Pair& p : byDesign)
      if ((Matches(a.path, p.first) && Matches(b.path, p.second)) ||
          (Matches(a.path, p.second) && Matches(b.path, p.first)))
        return true;
    return false;
  };
  const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  const Screen::Insets in = Screen::SafeInsets();
  for (size_t i = 0; i < pieces.size(); ++i) {
    const UiRect& r = pieces[i].rect;
    EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= w + 0.5f && r.y + r.height <= h + 0.5f)
        << Describe(pieces[i]) << " leaves the " << w << "x" << h << " view";
    if (pieces[i].touch) {
      EXPECT_TRUE(r.x >= in.left - 0.5f && r.y >= in.top - 0.5f && r.x + r.width <= w - in.right + 0.5f &&
                  r.y + r.height <= h - in.bottom + 0.5f)
          << Describe(pieces[i]) << " takes touches under the notch";
    }
    for (size_t j = i + 1; j < pieces.size(); ++j) {
      // Shared edges and anti-aliasing slivers are not overlaps.
      bool overlap = false;
      for (const UiRect& a : pieces[i].drawn)
        for (const UiRect& b : pieces[j].drawn) {
          const UiRect both = a.Intersection(b);
          overlap |= both.width > 1.0f && both.height > 1.0f;
        }
      if (overlap && !allowed(pieces[i], pieces[j]))
        ADD_FAILURE() << Describe(pieces[i]) << " overlaps " << Describe(pieces[j]);
    }
  }
}

struct Shape {
  const char* name;
  int width, height;
  Screen::Insets insets;
};

const Shape kShapes[] = {
    {"1280x720", 1280, 720, {}},
    {"2400x1080 (20:9)", 2400, 1080, {}},
    {"720x1280 (portrait, letterboxed)", 720, 1280, {}},
    {"2400x1080 with a notch on the left", 2400, 1080, {110, 0, 40, 30}},
};

class ScreenLayoutTest : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    Screen::SetDrawableSize(GetParam().width, GetParam().height);
    Screen::SetSafeInsets(GetParam().insets);
  }
  void TearDown() override {
    Screen::SetSafeInsets({});
    Screen::SetSize(1920, 1080);
  }
  // A client past its first start: named, so the menu opens on itself.
  GameClient& Client(const std::string& mode) {
    GameClient& c = game.Add("ANN");
    c.MakeCurrent();
    SaveData::SeedMainMenu();
    SaveData::WriteBaseRatings();
    Prefs::SetString(PrefsKeys::NamePlayer, "ANN");
    SaveData::SetFlag(PrefsKeys::FirstPlayername);
    Prefs::SetString(PrefsKeys::TypeGame, mode);
    Prefs::SetString(PrefsKeys::OfflineMode, "Level");
    // The harness's window and insets are its own; the shape under test is set again.
    Screen::SetDrawableSize(GetParam().width, GetParam().height);
    Screen::SetSafeInsets(GetParam().insets);
    return c;
  }
  void Seconds(float s) { game.Step(static_cast<int>(s * 60)); }

  GameClients game;
};

TEST_P(ScreenLayoutTest, MainMenu_NoPanelRunsIntoAnother) {
  GameClient& c = Client("Solo Mode");
  c.LoadScene("MainMenu");
  Seconds(1.5f);
  c.MakeCurrent();
  ExpectNoOverlap({});
}

TEST_P(ScreenLayoutTest, LevelMatch_HudPauseMiniMapAndThumbControlsApart) {
  GameClient& c = Client("Solo Mode");
  for (int level : {0, 2}) {  // kill them all; protect the generators (the tallest objective panel)
    SCOPED_TRACE(level);
    c.With([level] {
      Prefs::SetInt(PrefsKeys::Level, level);
      return 0;
    });
    c.LoadScene("GameplayOffline");
    Seconds(3.0f);  // GO! is up
    c.MakeCurrent();
    ASSERT_TRUE(GameManager::Instance && GameManager::Instance->mainPlayer) << "the match is under way";
    // The level's name is written on the clock's bar.
    ExpectNoOverlap({{"OfflineCanvas/OfflinePanel/Clock", "OfflineCanvas/OfflinePanel/LevelHeader/"}});
  }
}

TEST_P(ScreenLayoutTest, OnlineSolo_TheBoardClearOfPauseAndMiniMap) {
  GameClient& c = Client("Solo Mode");
  c.LoadScene("Gameplay");
  ASSERT_TRUE(game.Until(
      [&] {
        return c.With([] {
          GameManager* gm = GameManager::Instance;
          return gm && gm->statusGame == GameManager::StatusGame::SearchingForPlayer;
        });
      },
      600));
  // Still searching, after the fade-in: the waiting box and the banner's long line beside the board.
  Seconds(3.0f);
  c.MakeCurrent();
  ASSERT_EQ(GameManager::Instance->statusGame, GameManager::StatusGame::SearchingForPlayer);
  ASSERT_TRUE(Scene::Find("OnlineCanvas/WaitingBox")->ActiveInHierarchy());
  Label* banner = GameManager::Instance->statusNetworkText.Get();
  ASSERT_TRUE(banner && banner->GetNode()->ActiveInHierarchy());
  EXPECT_EQ(banner->Text().rfind("SEARCHING FOR PLAYER", 0), 0u) << banner->Text();
  EXPECT_LE(banner->PreferredSize().x, banner->Rect().width) << "the line stays on the banner's panel";
  ExpectNoOverlap({{"OnlineCanvas/MiniMapFrame/", "OnlineCanvas/MiniMapFrame/"}});
  // The waiting dots come and go three times a second; the line keeps one size through a
  // whole cycle and stays on the panel at its longest.
  const float size = banner->FontSize();
  std::set<std::string> forms;
  for (int frame = 0; frame < 90; ++frame) {
    game.Step(1);
    c.MakeCurrent();
    forms.insert(banner->Text());
    EXPECT_FLOAT_EQ(banner->FontSize(), size) << banner->Text();
    EXPECT_LE(banner->PreferredSize().x, banner->Rect().width) << banner->Text();
  }
  EXPECT_EQ(forms.size(), 4u) << "no dots to three";
  c.With([] {
    GameManager::Instance->maxTimeWaitingForPlayer = 1;
    GameManager::Instance->extraTimeWaiting = 0;
    return 0;
  });
  ASSERT_TRUE(game.Until(
      [&] {
        return c.With([] {
          GameManager* gm = GameManager::Instance;
          return gm->statusGame == GameManager::StatusGame::Playing && gm->soloUI && gm->soloUI->ActiveInHierarchy();
        });
      },
      900))
      << "a bot fills the room and the duel starts";
  Seconds(1.0f);
  c.MakeCurrent();
  // The four sides of the mini-map's frame meet at its corners.
  ExpectNoOverlap({{"OnlineCanvas/MiniMapFrame/", "OnlineCanvas/MiniMapFrame/"}});
}

// Deathmatch and IO play at once, filling with bots: their boards as well.
TEST_P(ScreenLayoutTest, OnlineDeathmatchAndIo_TheBoardsClearOfPauseAndMiniMap) {
  const std::pair<const char*, Ref<Node> GameManager::*> modes[] = {{"Deathmatch Mode", &GameManager::deathmatchUI},
                                                                    {"IO Mode", &GameManager::ioUI}};
  for (const auto& [mode, board] : modes) {
    SCOPED_TRACE(mode);
    GameClient& c = Client(mode);
    c.LoadScene("Gameplay");
    ASSERT_TRUE(game.Until(
        [&, board = board] {
          return c.With([board] {
            GameManager* gm = GameManager::Instance;
            return gm && gm->statusGame == GameManager::StatusGame::Playing && (gm->*board) &&
                   (gm->*board)->ActiveInHierarchy();
          });
        },
        900));
    Seconds(2.0f);
    c.MakeCurrent();
    ExpectNoOverlap({{"OnlineCanvas/MiniMapFrame/", "OnlineCanvas/MiniMapFrame/"}});
    c.LoadScene("MainMenu");  // leaves the room
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenLayoutTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

}  // namespace
}  // namespace arena::test
