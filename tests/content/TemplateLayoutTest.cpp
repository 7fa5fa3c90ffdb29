// Every template of the game's content builds in a live game without a failed assertion, and
// each template that declares a layout has every part of it at its path. A new template
// family with a layout adds one row to the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fighters/FighterLayout.h"
#include "fighters/Player.h"
#include "platform/core/Assert.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateLayout.h"
#include "save/SaveData.h"
#include "tests/support/GameClients.h"

namespace arena::test {
namespace {

struct LayoutRow {
  const char* prefix;  // the template names of the family start with it
  const std::vector<LayoutPart>& parts;
};

TEST(TemplateLayout, EveryTemplateBuildsAndHoldsItsLayout) {
  const LayoutRow rows[] = {
      {"Player/", FighterLayout::Parts()},
      {"AI/", FighterLayout::Parts()},
  };
  GameClients game;
  GameClient& client = game.Add("Layout");
  client.MakeCurrent();
  SaveData::SeedMainMenu();
  client.LoadScene("GameplayOffline");  // templates are built into a live match, as the game does
  std::vector<std::string> asserts;
  const AssertHandler previous =
      SetAssertHandler([&](const char*, const char*, int, const std::string& message) { asserts.push_back(message); });

  const std::vector<std::string> names = Scene::TemplateNames();
  ASSERT_GT(names.size(), 24u);  // twelve fighters twice, enemies, effects, props
  int withLayout = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    asserts.clear();
    Node* copy = Scene::Instantiate(name, glm::vec3(0, -100, 0), glm::quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(asserts.empty()) << asserts.front();
    for (const LayoutRow& row : rows) {
      if (name.rfind(row.prefix, 0) != 0) continue;
      ++withLayout;
      EXPECT_EQ(TemplateLayout::Missing(copy, row.parts), std::vector<std::string>{});
    }
    if (Player* p = copy->GetComponent<Player>()) {
      EXPECT_TRUE(p->parts.shield && p->parts.canvas && p->parts.name) << "the parts are resolved at build";
      EXPECT_EQ(p->parts.shield.Get(), copy->GetChild(6));
    }
    Destroy(copy);
    game.Step();
  }
  EXPECT_EQ(withLayout, 24);

  // A copy that lacks a part asserts with the template's name and the path.
  asserts.clear();
  Node* bare = Node::Create("Player/Nobody");
  FighterParts::Resolve(bare, "Player/Nobody");
  ASSERT_FALSE(asserts.empty());
  EXPECT_NE(asserts.front().find("Player/Nobody"), std::string::npos) << asserts.front();
  EXPECT_NE(asserts.front().find("'MiniMapIcon'"), std::string::npos) << asserts.front();
  SetAssertHandler(previous);
}

}  // namespace
}  // namespace arena::test
