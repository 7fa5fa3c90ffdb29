// The portrait studio on the real menu and match scenes: the scene's first frame draws no
// portrait, the next frames start two portrait cameras each (each drawing every frame from
// then on, the menu's selected character first), and the studio hides only once every
// portrait has drawn, however slow the frames.
#include <cmath>
#include <cstdio>

#include "RealScene.h"
#include "content/characters/CharacterModels.h"
#include "menus/MainMenu.h"
#include "platform/render/Camera.h"
#include "platform/render/StaggeredCameras.h"

namespace arena::test {
namespace {

class PortraitStudioTest : public RealSceneTest {};

// The studio's cameras that draw this frame.
int LivePortraitCameras(const Node* studio) {
  int n = 0;
  for (const Camera* camera : Camera::AllInDrawOrder())
    n += camera->targetTexture != 0 && camera->GetNode()->IsChildOf(studio);
  return n;
}

TEST_F(PortraitStudioTest, FirstFrameDrawsNoPortrait_TwoStartEachFrame_StudioHidesOnceAllHaveDrawn) {
  const int kCount = CharacterModels::kCount;
  struct Case {
    const char* scene;
    float frame;  // seconds per frame
  };
  for (const Case c : {Case{"MainMenu", 1.0f / 60}, Case{"MainMenu", 0.1f}, Case{"GameplayOffline", 1.0f / 60},
                       Case{"GameplayOffline", 0.1f}}) {
    SCOPED_TRACE(std::string(c.scene) + " at " + std::to_string(c.frame) + " s a frame");
    SeedSave();
    Prefs::SetString(PrefsKeys::OfflineMode, "Level");
    Prefs::SetInt(PrefsKeys::Level, 0);
    Prefs::SetInt(PrefsKeys::CurrentCharacter, kCount - 1);  // the last camera in the studio's order
    engine.LoadSceneNow(c.scene);
    const bool menu = std::string(c.scene) == "MainMenu";
    Node* studio = menu ? MainMenu::Instance->listAvatarGO.Get() : GameManager::Instance->listAvatarGO.Get();
    ASSERT_NE(studio, nullptr);
    EXPECT_FALSE(StaggeredCameras::Drawn(studio));
    // The studio hides in the frame after 0.2 s, or after the last portraits drew, whichever is later.
    const int lastDrawing = 1 + (kCount + 1) / 2;  // frame 1 draws none, then two a frame
    const int hidesBy = std::max(lastDrawing + 2, static_cast<int>(std::ceil(0.2f / c.frame)) + 3);
    int frame = 0;
    while (studio->ActiveSelf() && frame < hidesBy) {
      engine.RunFrame(c.frame);
      ++frame;
      if (!studio->ActiveSelf()) break;
      SCOPED_TRACE("frame " + std::to_string(frame));
      EXPECT_EQ(LivePortraitCameras(studio), std::min(kCount, 2 * (frame - 1)));
      if (menu && frame == 2) {
        ASSERT_EQ(Prefs::GetInt(PrefsKeys::CurrentCharacter), kCount - 1);
        const uint32_t shown = MainMenu::Instance->listRenderTextureAvatar[kCount - 1];
        bool drawn = false;
        for (const Camera* camera : Camera::AllInDrawOrder()) drawn |= camera->targetTexture == shown;
        EXPECT_TRUE(drawn) << "the portrait the menu shows is among the first two drawn";
      }
    }
    EXPECT_FALSE(studio->ActiveSelf()) << "the studio hides once every portrait has drawn";
    EXPECT_GT(frame, lastDrawing) << "the studio stayed until the frame after the last portraits drew";
    EXPECT_TRUE(StaggeredCameras::Drawn(studio));
    EXPECT_EQ(LivePortraitCameras(studio), 0);
  }
}

}  // namespace
}  // namespace arena::test
