#include "MenuTestScene.h"
#include "save/HandleDatabase.h"

namespace arena::test {
namespace {

TEST_F(MenuTest, MenuScene_GeneratesTheOpponentsOnceWithItsTables) {
  LoadMenu();
  HandleDatabase* db = HandleDatabase::Instance;
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(Prefs::GetString("FirstCreateDatabaseCampaign"), "OK");
  EXPECT_EQ(Prefs::GetString("FirstCreateDatabaseLeague"), "OK");
  EXPECT_EQ(db->ReturnHPEnemy("Chapter0Stage0", 0), db->listStartHP[0]);
  const int cp = db->ReturnCPEnemy("Chapter5Stage9", 9);
  EXPECT_GT(cp, db->ReturnCPEnemy("Chapter0Stage0", 0));
  LoadMenu();  // entering the menu again keeps them
  EXPECT_EQ(HandleDatabase::Instance->ReturnCPEnemy("Chapter5Stage9", 9), cp);
}

}  // namespace
}  // namespace arena::test
