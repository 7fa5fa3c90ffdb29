/*
 * Checks what a store returns, what it writes to its file and when, and what it refuses. Tests
 * that look at persistence close the store by scope or reset and open the same directory again,
 * because a second store is refused while the first is open. RunThenKill covers the other ending,
 * where a process dies without closing its store. RawQuery reads or plants rows behind the store's
 * back once it is closed.
 */
#include "platform/prefs/PrefsStore.h"

#include "tests/platform/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Opens the store in dir, dropping log lines when capture is null. The sink points at capture, so
// a capture has to be declared before the store and outlive it.
std::unique_ptr<PrefsStore> OpenIn(const TempDir& dir, LogCapture* capture = nullptr) {
  std::string error;
  auto store = PrefsStore::Open(dir.path, &error, capture ? capture->Sink() : PrefsLog([](const std::string&) {}));
  EXPECT_NE(store, nullptr) << error;
  return store;
}

TEST(PrefsStore, ReadsOfAbsentOrOtherTypeKeysGiveDefaults) {
  TempDir dir;
  auto store = OpenIn(dir);
  // Each write acts on "Key", and the three expected values are what the three getters then
  // return. A getter of another type gives its default and converts nothing.
  struct Case {
    const char* name;
    std::function<void(PrefsStore&)> write;
    int asInt;
    float asFloat;
    std::string asString;
  };
  const Case cases[] = {
      {"int", [](PrefsStore& s) { s.SetInt("Key", 42); }, 42, 0.0f, ""},
      {"float", [](PrefsStore& s) { s.SetFloat("Key", 2.5f); }, 0, 2.5f, ""},
      {"string", [](PrefsStore& s) { s.SetString("Key", "OK"); }, 0, 0.0f, "OK"},
      {"string that looks like a number", [](PrefsStore& s) { s.SetString("Key", "42"); }, 0, 0.0f, "42"},
      {"deleted",
       [](PrefsStore& s) {
         s.SetInt("Key", 1);
         s.DeleteKey("Key");
       },
       0, 0.0f, ""},
      {"int replaced by float",
       [](PrefsStore& s) {
         s.SetInt("Key", 3);
         s.SetFloat("Key", 0.5f);
       },
       0, 0.5f, ""},
      {"int replaced by equal float",
       [](PrefsStore& s) {
         // 7 equals 7.0f as a number, but the type has to change: if the second write were skipped
         // as unchanged, GetInt would still give 7.
         s.SetInt("Key", 7);
         s.SetFloat("Key", 7.0f);
       },
       0, 7.0f, ""},
      {"string rewritten unchanged",
       [](PrefsStore& s) {
         s.SetString("Key", "OK");
         s.SetString("Key", "OK");
       },
       0, 0.0f, "OK"},
      {"cleared",
       [](PrefsStore& s) {
         s.SetString("Key", "x");
         s.DeleteAll();
       },
       0, 0.0f, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.write(*store);
    EXPECT_EQ(store->GetInt("Key"), c.asInt);
    EXPECT_EQ(store->GetFloat("Key"), c.asFloat);
    EXPECT_EQ(store->GetString("Key"), c.asString);
    EXPECT_EQ(store->GetInt("Absent"), 0);
    EXPECT_EQ(store->GetFloat("Absent"), 0.0f);
    EXPECT_EQ(store->GetString("Absent"), "");
    EXPECT_FALSE(store->HasKey("Absent"));
    // The cases share one store, so each leaves it empty for the next.
    store->DeleteAll();
  }
}

TEST(PrefsStore, CompositeKeysAreCaseSensitiveAlsoAfterReopen) {
  TempDir dir;
  {
    auto store = OpenIn(dir);
    store->SetInt("Character3Level", 5);
    store->SetInt("character3level", 7);
    store->SetString("Chapter2Stage7Clear", "OK");
    store->CommitFrame();
  }
  auto store = OpenIn(dir);
  EXPECT_EQ(store->GetInt("Character3Level"), 5);
  EXPECT_EQ(store->GetInt("character3level"), 7);
  EXPECT_FALSE(store->HasKey("CHARACTER3LEVEL"));
  EXPECT_EQ(store->GetString("Chapter2Stage7Clear"), "OK");
  EXPECT_EQ(store->GetString("chapter2stage7clear"), "");
}

TEST(PrefsStore, ValuesKeepTheirTypeAndBitsAcrossReopen) {
  TempDir dir;
  std::string before;
  {
    auto store = OpenIn(dir);
    store->SetInt("Int7", 7);
    store->SetFloat("Float7", 7.0f);
    store->SetFloat("FloatTenth", 0.1f);
    store->SetFloat("FloatNegativeZero", 0.0f);
    // Commits 0.0f first, so that -0.0f arrives as a change to a stored value. A comparison with
    // == would see no change and lose the sign.
    store->CommitFrame();
    store->SetFloat("FloatNegativeZero", -0.0f);  // equal to 0.0f, yet a different value
    // A subnormal number, which becomes 0 wherever such values are flushed to zero.
    store->SetFloat("FloatSmallest", FLT_TRUE_MIN);
    store->SetFloat("FloatLargest", -FLT_MAX);
    store->SetInt("IntMin", INT_MIN);
    store->SetInt("IntMax", INT_MAX);
    store->SetString("Empty", "");
    store->SetString("Name", "J\xC3\xBCrgen \xE8\xA7\x92\xE8\x89\xB2 \"quoted\"");
    // The length is given because a string built from the literal alone would end at the NUL.
    store->SetString("WithNul", std::string("a\0b", 3));
    store->SetInt("Deleted", 1);
    store->CommitFrame();
    // Deleted after the last CommitFrame, so closing the store has to write the deletion; the
    // reopened store must not have the key.
    store->DeleteKey("Deleted");
    before = Dump(*store);
  }
  auto store = OpenIn(dir);
  EXPECT_EQ(Dump(*store), before);
  EXPECT_EQ(store->GetInt("Int7"), 7);
  EXPECT_EQ(store->GetFloat("Int7"), 0.0f);
  EXPECT_EQ(store->GetFloat("Float7"), 7.0f);
  EXPECT_EQ(store->GetInt("Float7"), 0);
  EXPECT_EQ(store->Find("Float7"), PrefsValue(7.0f));
  EXPECT_EQ(store->Find("Int7"), PrefsValue(7));
  EXPECT_EQ(store->Find("Deleted"), std::nullopt);
  EXPECT_EQ(store->GetFloat("FloatTenth"), 0.1f);
  EXPECT_TRUE(std::signbit(store->GetFloat("FloatNegativeZero")));
  EXPECT_EQ(store->GetFloat("FloatSmallest"), FLT_TRUE_MIN);
  EXPECT_EQ(store->GetInt("IntMin"), INT_MIN);
  EXPECT_EQ(store->GetInt("IntMax"), INT_MAX);
  EXPECT_TRUE(store->HasKey("Empty"));
  EXPECT_EQ(store->GetString("WithNul"), std::string("a\0b", 3));
  EXPECT_FALSE(store->HasKey("Deleted"));
  store.reset();
  // Sorted by key the rows are Float7, Int7, Name, hence real, integer, text: the value type is
  // visible in SQLite's own storage class.
  EXPECT_EQ(RawQuery(dir.File("prefs.db"), "SELECT typeof(v) FROM kv WHERE k IN ('Int7','Float7','Name') ORDER BY k"),
            "real\ninteger\ntext\n");
}

// Runs frames in a child process that then dies by SIGKILL, so only what reached the file counts.
void RunThenKill(const TempDir& dir, const std::function<void(PrefsStore&)>& frames) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string error;
    // Opened in the child, as a SQLite connection must not be carried across a fork. The caller
    // must have no store open on dir.
    auto store = PrefsStore::Open(dir.path, &error, [](const std::string&) {});
    if (!store) _exit(3);
    frames(*store);
    // SIGKILL cannot be caught, so no destructor runs and the store gets no chance to save on
    // closing.
    raise(SIGKILL);
    _exit(4);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
}

TEST(PrefsStore, AFrameReachesTheFileWhenItCommitsAndNotBefore) {
  TempDir dir;
  // The first commit writes 50 keys, with the later value 100 for Key0. The second removes Key1,
  // and deleting a key that was never set does no harm. The last two changes have no commit and
  // must be lost, so 49 rows remain.
  RunThenKill(dir, [](PrefsStore& store) {
    for (int i = 0; i < 50; ++i) store.SetInt("Key" + std::to_string(i), i);
    store.SetInt("Key0", 100);
    store.CommitFrame();
    store.DeleteKey("Key1");
    store.DeleteKey("NeverSet");
    store.CommitFrame();
    store.SetString("Lost", "never committed");
    store.DeleteKey("Key2");
  });
  {
    auto store = OpenIn(dir);
    EXPECT_EQ(store->GetInt("Key0"), 100);
    EXPECT_FALSE(store->HasKey("Key1"));
    EXPECT_EQ(store->GetInt("Key2"), 2);
    EXPECT_FALSE(store->HasKey("Lost"));
  }
  EXPECT_EQ(RawQuery(dir.File("prefs.db"), "SELECT count(*) FROM kv"), "49\n");

  // Within one frame the order counts: the clear comes first and Fresh survives it. The second
  // DeleteAll is never committed, so Fresh stays in the file.
  RunThenKill(dir, [](PrefsStore& store) {
    store.DeleteAll();
    store.SetString("Fresh", "OK");
    store.CommitFrame();
    store.DeleteAll();
  });
  EXPECT_EQ(RawQuery(dir.File("prefs.db"), "SELECT k FROM kv"), "Fresh\n");
}

TEST(PrefsStore, ASecondStoreOnTheSameFileIsRefusedWhileTheFirstIsOpen) {
  TempDir dir;
  auto first = OpenIn(dir);
  first->SetInt("Money", 10);
  first->CommitFrame();
  std::string error;
  LogCapture capture;
  // A file in use has to come back as null with an error text, not be handled like a damaged one.
  auto second = PrefsStore::Open(dir.path, &error, capture.Sink());
  EXPECT_EQ(second, nullptr);
  EXPECT_NE(error.find("using it"), std::string::npos) << error;
  EXPECT_EQ(capture.All(), "");  // nothing was taken for damage or moved aside
  first.reset();
  EXPECT_EQ(OpenIn(dir)->GetInt("Money"), 10);
}

TEST(PrefsStore, NonFiniteFloatIsRefusedWithALogLine) {
  TempDir dir;
  LogCapture capture;
  auto store = OpenIn(dir, &capture);
  // A finite value goes in first, to show that a refused write leaves the old value in place.
  store->SetFloat("Volume", 0.75f);
  store->SetFloat("Volume", std::nanf(""));
  store->SetFloat("Volume", INFINITY);
  EXPECT_EQ(store->GetFloat("Volume"), 0.75f);
  ASSERT_EQ(capture.lines.size(), 2u);
  EXPECT_NE(capture.lines[0].find("\"Volume\""), std::string::npos) << capture.lines[0];
}

TEST(PrefsStore, StoredValuesWeCannotHoldAreSkippedAndReported) {
  TempDir dir;
  {
    auto store = OpenIn(dir);
    store->SetInt("Good", 1);
  }
  const std::string path = dir.File("prefs.db");
  // Planted through SQLite, since the setters take no such values: a blob, a NULL, 2^40, which is
  // too wide for a 32-bit int, and 1e300, far above the largest float. An empty result means the
  // insert succeeded.
  ASSERT_EQ(RawQuery(path,
                     "INSERT INTO kv VALUES ('Blob', x'0102'), ('Null', NULL), ('Wide', 1099511627776),"
                     " ('Huge', 1e300)"),
            "");
  LogCapture capture;
  auto store = OpenIn(dir, &capture);
  EXPECT_EQ(store->GetInt("Good"), 1);
  for (const char* key : {"Blob", "Null", "Wide", "Huge"}) EXPECT_FALSE(store->HasKey(key)) << key;
  // One line sums up the four rows.
  ASSERT_EQ(capture.lines.size(), 1u);
  EXPECT_NE(capture.lines[0].find("ignored 4"), std::string::npos) << capture.lines[0];
}

TEST(PrefsStore, DumpJsonPrintsEveryKeySortedOneObjectPerLine) {
  auto store = PrefsStore::CreateInMemory();
  store->SetInt("Money", 7500);
  store->SetFloat("Volume", 0.5f);
  // Printed as 7.0, so a whole float can still be told from an int in the dump.
  store->SetFloat("Speed", 7.0f);
  store->SetFloat("Tiny", 1e-20f);
  store->SetString("NamePlayer", "Zo\xC3\xAB \"Z\" \\ \n\t\x01");
  store->SetString("Broken",
                   "a\xFF"
                   "b\xC0\xAF");
  store->SetString("Flag", "");
  store->SetInt("Elo", -3);
  EXPECT_EQ(Dump(*store),
            "{\"key\":\"Broken\",\"type\":\"string\",\"value\":\"a\\ufffdb\\ufffd\\ufffd\"}\n"
            "{\"key\":\"Elo\",\"type\":\"int\",\"value\":-3}\n"
            "{\"key\":\"Flag\",\"type\":\"string\",\"value\":\"\"}\n"
            "{\"key\":\"Money\",\"type\":\"int\",\"value\":7500}\n"
            "{\"key\":\"NamePlayer\",\"type\":\"string\",\"value\":\"Zo\xC3\xAB \\\"Z\\\" \\\\ \\n\\t\\u0001\"}\n"
            "{\"key\":\"Speed\",\"type\":\"float\",\"value\":7.0}\n"
            "{\"key\":\"Tiny\",\"type\":\"float\",\"value\":1e-20}\n"
            "{\"key\":\"Volume\",\"type\":\"float\",\"value\":0.5}\n");
}

TEST(PrefsStore, OpenFailsClearlyWhenTheDirectoryCannotExist) {
  TempDir dir;
  WriteBytes(dir.File("plain-file"), "x");
  std::string error;
  // A directory cannot be made below a plain file, whatever the user's rights, so this fails for
  // root as well.
  auto store = PrefsStore::Open(dir.File("plain-file") + "/prefs", &error, [](const std::string&) {});
  EXPECT_EQ(store, nullptr);
  EXPECT_NE(error.find("plain-file"), std::string::npos) << error;
}

}  // namespace
