// Going back and forth between the menu and a match leaves nothing behind: textures
// (render targets above all), nodes and components stay at the count of the first visit.
#include "RealScene.h"
#include "content/characters/CharacterModels.h"
#include "platform/render/Textures.h"

namespace arena::test {
namespace {

class SceneRoundTripTest : public RealSceneTest {};

size_t RenderTargets() { return Textures::RenderTargetCount(); }

TEST_F(SceneRoundTripTest, MenuAndMatchRoundTrips_KeepTexturesNodesAndComponentsFlat) {
  Prefs::SetString(PrefsKeys::OfflineMode, "Level");
  struct Counts {
    size_t textures, targets, nodes, components;
  };
  auto visit = [&] {
    Load("MainMenu");
    Seconds(0.5f);
    const size_t menuTargets = RenderTargets();
    EXPECT_GT(menuTargets, 0u) << "the menu draws its portraits into render targets";
    Load("GameplayOffline");
    Seconds(0.5f);
    return Counts{Textures::Count(), RenderTargets(), Scene::NodeCount(), Scene::ComponentCount()};
  };
  visit();  // the first visit builds the shared atlases and templates
  const Counts first = visit();
  for (int trip = 0; trip < 4; ++trip) {
    SCOPED_TRACE(trip);
    const Counts now = visit();
    EXPECT_EQ(now.textures, first.textures);
    EXPECT_EQ(now.targets, first.targets);
    EXPECT_EQ(now.nodes, first.nodes);
    EXPECT_EQ(now.components, first.components);
  }
  // The match draws its own portraits (one per character, for its avatar slots and result
  // card) and holds none of the menu's.
  EXPECT_EQ(first.targets, static_cast<size_t>(CharacterModels::kCount));
}

}  // namespace
}  // namespace arena::test
