/*
 * Runs short text scripts against a live engine and checks how they end. The fixture registers two
 * scenes, adds the runner as an engine service and loads First, so a script starts with Root/Shown
 * visible and Root/Hidden not. A test first parses its text, where malformed lines are already
 * refused, then lets the engine loop run the commands until the script ends or the frame cap is
 * reached. The outcome is read from the runner's state, its failure message and the engine's exit
 * code.
 */
#include "TestScene.h"

#include "platform/core/ScriptRunner.h"

#include <fstream>

namespace arena::test {
namespace {

struct ScriptTest : EngineTest {
  // Destroyed before the base fixture's engine, so TearDown has to take it out of the engine's
  // services first.
  ScriptRunner runner;
  void SetUp() override {
    EngineTest::SetUp();
    Scene::RegisterScene("First", [] {
      Node* n = Node::Create("Root");
      Node::Create("Shown", n);
      Node::Create("Hidden", n)->SetActive(false);
    });
    Scene::RegisterScene("Second", [] { Node::Create("Other"); });
    engine.AddService(&runner);
    engine.LoadSceneNow("First");
  }
  void TearDown() override {
    engine.RemoveService(&runner);
    EngineTest::TearDown();
  }
  // Parses under the fixed name test.script, so messages start with test.script: and the line
  // number. Without an error argument the message goes to a local string and is dropped.
  bool Load(const std::string& text, std::string* error = nullptr) {
    std::string ignored;
    return runner.LoadText(text, "test.script", error ? error : &ignored);
  }
  void RunToEnd() {
    Engine::RunOptions options;
    // A cap on frames, so a script that never ends makes the test's checks fail instead of hanging
    // the run.
    options.maxFrames = 2000;
    engine.Run(options);
  }
};

TEST_F(ScriptTest, PassingScript_WaitsAndQuitsWithZero) {
  ASSERT_TRUE(
      Load("# comment\n\nexpect-scene First\nexpect-active Root/Shown true\n"
           "expect-active Root/Hidden false\nwait 0.5\nlog \"hello world\" and more\nquit\n"));
  RunToEnd();
  EXPECT_TRUE(runner.Finished());
  EXPECT_FALSE(runner.Failed()) << runner.FailureMessage();
  EXPECT_EQ(engine.ExitCode(), 0);
  // Shows that the wait really took its time: a skipped wait would end the run within a few
  // frames.
  EXPECT_GE(Time::UnscaledTime(), 0.5);
}

TEST_F(ScriptTest, WaitScene_FollowsALoadAndTimesOut) {
  ASSERT_TRUE(Load("wait 0.1\nwait-scene Second 2\nexpect-scene Second\nwait-scene Third 0.5\n"));
  Scene::RegisterScene("Third", [] {});
  Scene::LoadScene("Second");
  RunToEnd();
  EXPECT_TRUE(runner.Failed());
  EXPECT_NE(runner.FailureMessage().find("test.script:4:"), std::string::npos) << runner.FailureMessage();
  EXPECT_NE(runner.FailureMessage().find("the scene is 'Second'"), std::string::npos);
  EXPECT_EQ(engine.ExitCode(), 1);
}

TEST_F(ScriptTest, WaitActive_WaitsForANodeToShowAndTimesOut) {
  ASSERT_TRUE(Load("wait-active Root/Shown 1\nwait-active Root/Hidden 5\nwait-active Root/Missing 0.5\n"));
  struct Reveal : Component {
    float at = 0;
    void OnUpdate() override {
      at += Time::DeltaTime();
      if (at > 2) GetNode()->Parent()->GetChild(1)->SetActive(true);
    }
  };
  Scene::Find("Root/Shown")->AddComponent<Reveal>();
  RunToEnd();
  EXPECT_TRUE(runner.Failed());
  EXPECT_NE(
      runner.FailureMessage().find("test.script:3: wait-active Root/Missing 0.5: Root/Missing not found after 0.5 s"),
      std::string::npos)
      << runner.FailureMessage();
  EXPECT_GE(Time::UnscaledTime(), 2.5);
  std::string error;
  EXPECT_FALSE(Load("wait-active Root/Hidden soon\n", &error));
  EXPECT_NE(error.find("not a number of seconds"), std::string::npos) << error;
}

TEST_F(ScriptTest, FailedExpectation_NamesTheLineAndWhatWasFound) {
  ASSERT_TRUE(Load("expect-scene First\nexpect-active Root/Hidden true\nquit\n"));
  RunToEnd();
  EXPECT_EQ(engine.ExitCode(), 1);
  // The whole message is compared: script name, line number, the command as written, then what was
  // found instead.
  EXPECT_EQ(runner.FailureMessage(), "test.script:2: expect-active Root/Hidden true: Root/Hidden is hidden");
}

TEST_F(ScriptTest, MalformedLines_AreRefusedAtLoad) {
  struct Case {
    const char* text;
    const char* message;
  };
  for (const Case& c : {Case{"wait\n", "test.script:1: usage: wait SECONDS"},
                        Case{"expect-scene A\nfly away\n", "test.script:2: unknown command 'fly'"},
                        Case{"log \"unclosed\n", "test.script:1: unclosed quote"},
                        Case{"expect-active A B C\n", "test.script:1: usage: expect-active PATH true|false"}}) {
    std::string error;
    EXPECT_FALSE(Load(c.text, &error)) << c.text;
    // rfind with start position 0 can match only at the front, so this is a prefix test and the
    // message may go on after it.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
  }
}

// Lines that could never run or never end are refused at load with the line's number.
TEST_F(ScriptTest, ArgumentsThatNeverEnd_AreRefusedAtLoad) {
  // nan and inf are spellings that number parsers commonly accept, so they test the range check
  // and not just the parsing. 1e300 is finite but far above 86400, and "soon" is no number at all.
  for (const char* text : {"wait soon\n", "wait nan\n", "wait inf\n", "wait -1\n", "wait 1e300\n",
                           "wait-scene Second nan\n", "wait-scene Second -inf\n"}) {
    std::string error;
    EXPECT_FALSE(Load(text, &error)) << text;
    EXPECT_EQ(error.rfind("test.script:1: not a number of seconds from 0 to 86400", 0), 0u) << error;
  }
  // Both ends of the check matter: 0 is still allowed, and so are fractions.
  EXPECT_TRUE(Load("wait 0\nwait-scene First 0.5\n"));
}

TEST_F(ScriptTest, BlankLookingLines_AreBlank) {
  ASSERT_TRUE(Load("\f\n\v\n\r\n \t\f\v\r\n\fexpect-scene First\f\r\nwait 0.1\v\n\r"));
  RunToEnd();
  EXPECT_TRUE(runner.Finished());
  EXPECT_FALSE(runner.Failed()) << runner.FailureMessage();
  EXPECT_EQ(engine.ExitCode(), 0);
}

TEST_F(ScriptTest, ScriptsWithoutCommandsAndPathsThatAreNoFile_AreRefused) {
  for (const char* text : {"", "\n\n", "# a comment\n  # another\n", "\f\v\r"}) {
    std::string error;
    EXPECT_FALSE(Load(text, &error)) << text;
    EXPECT_NE(error.find("the script has no commands"), std::string::npos) << error;
  }
  std::string error;
  const std::string dir = ::testing::TempDir();
  EXPECT_FALSE(runner.LoadFile(dir, &error));
  // On Linux a directory can be opened as a file stream and fails only when read, so it has a
  // message of its own.
  EXPECT_NE(error.find("it is a directory"), std::string::npos) << error;
  EXPECT_FALSE(runner.LoadFile(dir + "/no-such.script", &error));
  EXPECT_NE(error.find("no such file"), std::string::npos) << error;
  // One letter over the limit. The x's would be an unknown command as well, but the length is what
  // gets reported.
  EXPECT_FALSE(Load(std::string(ScriptRunner::kMaxLineBytes + 1, 'x') + "\n", &error));
  EXPECT_NE(error.find("test.script:1: line longer than"), std::string::npos) << error;
}

// The file is read as it runs: a long script's lines are found one by one, numbered right.
TEST_F(ScriptTest, FileScript_RunsLineByLineWithItsLineNumbers) {
  const std::string path = ::testing::TempDir() + "/streamed.script";
  {
    // Binary mode keeps each "\n" a single byte on every platform, and the inner block closes the
    // stream so the text is on disk before LoadFile opens it.
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 5000; ++i) out << "# filler " << i << "\n";
    out << "expect-scene First\n\n";
    for (int i = 0; i < 200; ++i) out << "log line " << i << "\n";
    out << "expect-active Root/Hidden true\n";
  }
  std::string error;
  ASSERT_TRUE(runner.LoadFile(path, &error)) << error;
  RunToEnd();
  // 5000 comments, expect-scene on 5001, a blank line on 5002 and logs on 5003 to 5202 put the
  // failing command on 5203. Comments and blank lines count too.
  EXPECT_EQ(runner.FailureMessage(), path + ":5203: expect-active Root/Hidden true: Root/Hidden is hidden");
}

TEST_F(ScriptTest, RestArgument_KeepsSpacesAndQuotedPaths) {
  std::vector<std::string> words;
  // Quotes hold a path with a space together as one word and are dropped from the result.
  ASSERT_TRUE(ScriptRunner::Tokenize("click \"Canvas/Main Panel/Play\" x", words, nullptr));
  EXPECT_EQ(words, (std::vector<std::string>{"click", "Canvas/Main Panel/Play", "x"}));
}

}  // namespace
}  // namespace arena::test
