// The name entry of the first start: a name of 3 to 12 characters is taken whole; a
// shorter or longer one is refused with the reason on the panel, never cut to fit.
#include "MenuTestScene.h"
#include "menus/CreatorPlayername.h"
#include "platform/ui/InputField.h"
#include "save/PrefsKeys.h"

namespace arena::test {
namespace {

TEST_F(MenuTest, NameEntry_RefusesTooShortAndTooLongWithTheReasonAndTakesTheRestWhole) {
  LoadMenu();
  Frames(70);  // past the fade-in
  auto* field = Scene::Find("Canvas/NamePlayerPanel/Window/InputField")->GetComponent<InputField>();
  ASSERT_NE(field, nullptr);
  struct Case {
    const char* typed;
    const char* message;  // nullptr: accepted
  };
  const Case cases[] = {
      {"Al", CreatorPlayername::kTooShort},
      {"ABCDEFGHIJKLM", CreatorPlayername::kTooLong},  // 13
      {"Zoë the brave fighter", CreatorPlayername::kTooLong},
      {"ABCDEFGHIJKL", nullptr},  // 12
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    field->Focus();
    field->SetText("");
    field->InsertText(c.typed);
    EXPECT_EQ(field->Text(), c.typed) << "the field keeps every typed character";
    field->Submit();
    Frames(1);
    if (c.message) {
      EXPECT_TRUE(Active("Canvas/NamePlayerPanel")) << "refused: the entry stays open";
      EXPECT_EQ(Text("Canvas/NamePlayerPanel/Window/Message"), c.message);
      EXPECT_EQ(Prefs::GetString(PrefsKeys::NamePlayer), "");
    } else {
      EXPECT_FALSE(Active("Canvas/NamePlayerPanel"));
      EXPECT_EQ(Prefs::GetString(PrefsKeys::NamePlayer), c.typed);
      EXPECT_EQ(Text("Canvas/Profile/Name"), c.typed);
    }
  }
}

}  // namespace
}  // namespace arena::test
