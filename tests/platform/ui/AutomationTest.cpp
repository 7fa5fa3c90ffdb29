// The automation lines click, press, release, drag, type and expect-text, run by the
// script runner against a small menu.
#include "UiTestScene.h"

#include <sstream>

#include "platform/core/ScriptRunner.h"
#include "platform/core/TreeDump.h"
#include "platform/ui/UiAutomation.h"

namespace arena::test {
namespace {

// Runs automation scripts against a small menu and checks what the controls received, what the
// error messages say and what the tree dump shows. SetUp registers the automation lines, adds the
// runner to the engine as a service and builds the menu; Run then loads a script and steps frames
// until it ends. Listeners and buttons write into the fixture's counters, log and submitted text,
// which the tests read afterwards. The base SetUp has to come first and the base TearDown last.
struct AutomationTest : UiTest {
  ScriptRunner runner;
  int plays = 0, buys = 0, behind = 0;
  std::vector<std::string> log;
  std::string submitted;

  void SetUp() override {
    UiTest::SetUp();
    RegisterUiAutomation();
    runner.SetQuitWhenDone(false);
    engine.AddService(&runner);
    Node* canvas = MakeCanvas("Menu");
    // Fills the whole canvas and is made first, so it lies under the rest. A click that slips past
    // its target would be counted here.
    MakeButton(canvas, "Behind", 0, 0, 1920, 1080, &behind);
    Button* play = MakeButton(canvas, "Play", 800, 800, 320, 120, &plays);
    auto* label = Node::Create("Label", play->GetNode());
    // The text covers the whole button, so clicks on Play must reach the button through its child.
    label->AddComponent<RectTransform>()->Stretch();
    label->AddComponent<Label>("PLAY", 48);
    Button* buy = MakeButton(canvas, "Buy", 100, 800, 320, 120, &buys);
    buy->SetInteractable(false);
    Node* panel = MakeRect(canvas, "Panel", 1400, 100, 400, 400);
    // Close stays active itself and is hidden only through its parent, so the error has to name
    // the panel.
    panel->SetActive(false);
    MakeButton(panel, "Close", 0, 0, 100, 100);
    MakeButton(canvas, "Under", 100, 100, 200, 200);
    // Made after Under and spanning 50 to 450 both ways, it hides all of Under, which spans 100 to
    // 300. It has no click handler of its own.
    MakeImage(canvas, "Cover", 50, 50, 400, 400);
    auto* run = MakeImage(canvas, "Run", 600, 300, 200, 200)->GetNode()->AddComponent<PointerEvents>();
    run->onPointerDown.AddListener([this](const PointerEventData&) { log.push_back("down"); });
    run->onPointerUp.AddListener([this](const PointerEventData&) { log.push_back("up"); });
    run->onDrag.AddListener(
        [run](const PointerEventData& e) { run->GetComponent<RectTransform>()->SetScreenPosition(e.position); });
    Node* name = MakeRect(canvas, "Name", 1000, 300, 500, 80);
    name->AddComponent<Image>();
    auto* field = name->AddComponent<InputField>();
    field->onSubmit.AddListener([this](const std::string& s) { submitted = s; });
  }
  void TearDown() override {
    // The engine belongs to the base class and outlives the runner, so its pointer must go before
    // the runner is destroyed.
    engine.RemoveService(&runner);
    UiTest::TearDown();
  }
  // Runs a script to its end; returns the failure message ("" when it passed).
  std::string Run(const std::string& script) {
    std::string error;
    // The prefix keeps the result from being empty, so a script that does not load can't be taken
    // for one that passed.
    if (!runner.LoadText(script, "ui.script", &error)) return "load: " + error;
    // The cap of 600 frames, ten simulated seconds, stops a script that never ends from hanging
    // the test; the check below then reports it.
    for (int i = 0; i < 600 && !runner.Finished(); ++i) engine.RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(runner.Finished());
    return runner.Failed() ? runner.FailureMessage() : "";
  }
};

TEST_F(AutomationTest, LinesDriveTheMenuThroughRealRouting) {
  EXPECT_EQ(Run("click Menu/Play\nclick Menu/Play\nexpect-text Menu/Play PLAY\n"
                "press Menu/Run\nrelease Menu/Run\n"
                "type Menu/Name Żółw the Brave\nexpect-text Menu/Name Żółw the Brave\n"
                "drag Menu/Run 300 -100\n"),
            "");
  EXPECT_EQ(plays, 2);
  EXPECT_EQ(behind, 0);
  // The first pair comes from press and release, the second from the drag, which also presses and
  // lets go.
  EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "down", "up"}));
  EXPECT_EQ(submitted, "Żółw the Brave");
  // The drag began at the centre and moved the control's pivot (its top-left) with the finger.
  const glm::vec2 pivot = Scene::Find("Menu/Run")->GetComponent<RectTransform>()->ScreenPosition();
  // The image spans 600 to 800 and 300 to 500, so its centre is (700, 400). With y growing
  // downwards, -100 moves it up to 300.
  EXPECT_NEAR(pivot.x, 700 + 300, 1e-2f);
  EXPECT_NEAR(pivot.y, 400 - 100, 1e-2f);
}

TEST_F(AutomationTest, ClickingWhatAFingerCouldNotFailsWithAClearMessage) {
  struct Case {
    const char* line;
    const char* message;
  };
  // The first row also checks the script name and line number in front of the message; the others
  // look for the reason alone.
  const Case cases[] = {
      {"click Menu/Buy", "ui.script:1: click Menu/Buy: 'Menu/Buy' is not interactable"},
      {"click Menu/Panel/Close", "'Menu/Panel/Close' is hidden ('Menu/Panel' is inactive)"},
      {"click Menu/Under", "'Menu/Under' is covered by 'Menu/Cover'"},
      {"click Menu/Nowhere", "no node at 'Menu/Nowhere'"},
      {"click Menu/Cover", "nothing at or above 'Menu/Cover' takes clicks"},
      {"release Menu/Run", "'Menu/Run' was not pressed by a press line"},
      {"drag Menu/Run x 3", "drag needs two numbers DX DY"},
      {"expect-text Menu/Play STOP", "'Menu/Play' shows \"PLAY\", expected \"STOP\""},
  };
  // All rows share one menu and one runner, so a failed line must leave nothing behind that
  // changes the next result.
  for (const Case& c : cases) {
    const std::string message = Run(c.line);
    EXPECT_NE(message.find(c.message), std::string::npos) << c.line << " -> " << message;
  }
  EXPECT_EQ(buys, 0);
  EXPECT_EQ(behind, 0) << "a failed click touches nothing";
}

TEST_F(AutomationTest, TreeDumpShowsLabelTextsAndInteractableState) {
  std::ostringstream out;
  DumpTree(out);
  const std::string dump = out.str();
  // The label stretches over Play and so reports the button's own rectangle.
  EXPECT_NE(dump.find("Menu/Play/Label active=true [RectTransform rect=800,800 320x120] [Label text=\"PLAY\"]"),
            std::string::npos)
      << dump;
  // Buy is the one button that SetUp disables.
  EXPECT_NE(dump.find("[Button interactable=false]"), std::string::npos);
  EXPECT_NE(dump.find("[InputField interactable=true text=\"\"]"), std::string::npos);
}

}  // namespace
}  // namespace arena::test
