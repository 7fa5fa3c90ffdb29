/*
 * Damages, blocks or interrupts the writing of a preferences database, then opens it again and
 * compares values, log lines and leftover files with what is expected. Several tests start from
 * FillAndClose, whose returned dump is the state a restored store has to match. Stores are closed
 * before their files are edited or queried by hand, so that nothing held in memory hides what is
 * on disk. The last test forks a writer that reports its frames through a pipe, and the parent
 * kills it at varying moments.
 */
#include "platform/prefs/PrefsStore.h"

#include "tests/platform/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

PrefsLog Quiet() {
  return [](const std::string&) {};
}

// The seed is fixed, so equal sizes give equal bytes and a test can call this again to check a
// file that was moved aside.
std::string Garbage(size_t size) {
  std::string bytes(size, '\0');
  uint32_t state = 12345;
  for (char& byte : bytes) {
    state = state * 1103515245u + 12345u;
    // Takes the top byte because the low bits of this generator repeat quickly: the lowest one
    // merely alternates.
    byte = static_cast<char>(state >> 24);
  }
  return bytes;
}

// A store with enough keys to fill several pages, closed (hence committed durably, so the
// backup holds the same state). Returns its dump.
std::string FillAndClose(const TempDir& dir) {
  std::string error;
  auto store = PrefsStore::Open(dir.path, &error, Quiet());
  EXPECT_NE(store, nullptr) << error;
  for (int i = 0; i < 300; ++i) {
    store->SetInt("Character" + std::to_string(i % 12) + "Level" + std::to_string(i), i);
    store->SetString("Name" + std::to_string(i), std::string(40, static_cast<char>('a' + i % 26)));
  }
  store->SetFloat("Volume", 0.25f);
  store->CommitFrame();
  // The dump is built before store is destroyed on return, so it shows the state that closing
  // leaves on disk.
  return Dump(*store);
}

// SQLite keeps the page size big-endian at offset 16: bytes 0x10 0x00 give 4096. 65536 does not
// fit in 16 bits and is stored as 1. The casts stop bytes from 0x80 up from being sign-extended.
// Needs at least 18 bytes.
size_t PageSize(const std::string& bytes) {
  size_t size = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
  return size == 1 ? 65536 : size;
}

// One way to spoil a closed database file: name labels failures, and apply changes the file at the
// given path in place.
struct Damage {
  const char* name;
  std::function<void(const std::string& path)> apply;
};

const Damage kDamages[] = {
    {"garbage over the whole file", [](const std::string& p) { WriteBytes(p, Garbage(ReadBytes(p).size())); }},
    {"header overwritten",
     [](const std::string& p) {
       std::string bytes = ReadBytes(p);
       // SQLite's file header is exactly these 100 bytes; the file keeps its length and the
       // content after them.
       bytes.replace(0, 100, 100, 'Z');
       WriteBytes(p, bytes);
     }},
    {"page in the middle overwritten",
     [](const std::string& p) {
       std::string bytes = ReadBytes(p);
       const size_t page = PageSize(bytes);
       ASSERT_GE(bytes.size(), 4 * page);
       // Overwrites the second page with as many bytes, so the header and the file size still look
       // right and only the content is wrong.
       bytes.replace(page, page, Garbage(page));
       WriteBytes(p, bytes);
     }},
    {"truncated to half", [](const std::string& p) { fs::resize_file(p, fs::file_size(p) / 2); }},
    {"truncated inside the header", [](const std::string& p) { fs::resize_file(p, 50); }},
    {"emptied", [](const std::string& p) { fs::resize_file(p, 0); }},
    {"deleted", [](const std::string& p) { fs::remove(p); }},
    // SQLite opens a file whose write version is above 2 read-only, without a word.
    {"write version byte that makes it read-only",
     [](const std::string& p) {
       std::string bytes = ReadBytes(p);
       bytes[18] = 3;
       WriteBytes(p, bytes);
     }},
};

TEST(PrefsRecovery, DamagedFileIsKeptAsideAndTheBackupRestoredWithOneLogLine) {
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    const std::string saved = FillAndClose(dir);
    damage.apply(path);
    const std::string staleWal = "stale write-ahead log";
    // Written after the store has closed, so it belongs to no open database. It has to move aside
    // with the damaged file, not stay next to the restored one.
    WriteBytes(path + "-wal", staleWal);
    // Both facts are taken before Open, which puts a restored file at the same path. For the
    // deleted case ReadBytes gives an empty string.
    const bool fileLeft = fs::exists(path);
    const std::string damagedBytes = ReadBytes(path);

    LogCapture capture;
    std::string error;
    auto store = PrefsStore::Open(dir.path, &error, capture.Sink());
    ASSERT_NE(store, nullptr) << error;
    EXPECT_EQ(Dump(*store), saved);
    ASSERT_EQ(capture.lines.size(), 1u) << capture.All();
    const std::string& line = capture.lines[0];
    EXPECT_NE(line.find(fileLeft ? "is damaged" : "is missing"), std::string::npos) << line;
    EXPECT_NE(line.find("restored the backup"), std::string::npos) << line;
    const std::string aside = dir.File("prefs.db.corrupt-1");
    // Expected for the deleted case too: there the log is still moved to the aside name plus
    // "-wal", although no database file exists under the aside name.
    EXPECT_NE(line.find("kept it as " + aside), std::string::npos) << line;
    EXPECT_EQ(fs::exists(aside), fileLeft);
    if (fileLeft) {
      EXPECT_EQ(ReadBytes(aside), damagedBytes);
    }
    EXPECT_EQ(ReadBytes(aside + "-wal"), staleWal);
    store.reset();
    EXPECT_EQ(RawQuery(path, "PRAGMA quick_check"), "ok\n");
  }
}

// A file that opens but takes no write would lose every write of the session, and of every
// later one: it is treated as damaged, and the restored store keeps what it is given.
TEST(PrefsRecovery, AFileThatTakesNoWriteIsReplacedAndWritesLastAgain) {
  TempDir dir;
  const std::string path = dir.File("prefs.db");
  FillAndClose(dir);
  std::string bytes = ReadBytes(path);
  // Only the write version changes. The read version in the next byte stays, so the file can still
  // be opened and read.
  bytes[18] = 3;
  WriteBytes(path, bytes);
  LogCapture capture;
  std::string error;
  {
    auto store = PrefsStore::Open(dir.path, &error, capture.Sink());
    ASSERT_NE(store, nullptr) << error;
    EXPECT_NE(capture.All().find("takes no write"), std::string::npos) << capture.All();
    // No notice for the player, because the restored store can save again.
    EXPECT_TRUE(store->Notice().empty());
    store->SetInt("AfterRepair", 5);
    EXPECT_TRUE(store->CommitDurable());
  }
  // The first store is gone by now, so the 5 can only come from the file.
  auto again = PrefsStore::Open(dir.path, &error, capture.Sink());
  ASSERT_NE(again, nullptr) << error;
  EXPECT_EQ(again->GetInt("AfterRepair"), 5);
}

// A folder that cannot be written: the game plays on with what the file holds and says so.
TEST(PrefsRecovery, AReadOnlyFolderIsReadAndThePlayerToldProgressIsNotSaved) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  TempDir dir;
  const std::string saved = FillAndClose(dir);
  fs::permissions(dir.path, fs::perms::owner_read | fs::perms::owner_exec);
  LogCapture capture;
  std::string error;
  auto store = PrefsStore::Open(dir.path, &error, capture.Sink());
  // Write permission comes back before the first check that can end the test, as TempDir could not
  // delete the files without it. The store has to stay with what it found during Open.
  fs::permissions(dir.path, fs::perms::owner_all);
  ASSERT_NE(store, nullptr) << error;
  EXPECT_EQ(Dump(*store), saved);
  EXPECT_NE(store->Notice().find("Progress will not be saved"), std::string::npos) << store->Notice();
  EXPECT_EQ(store->NoticeSerial(), 1);
  store->SetInt("Lost", 1);
  EXPECT_TRUE(store->CommitDurable()) << "nothing was to be saved";
}

// Writes that start failing mid-session (a disk that fills up: here a file-size limit on the
// process) do not stop the game: the store keeps its values in memory, says so once, keeps
// trying, and its durable commit reports the loss; once writes go through again all is saved.
TEST(PrefsRecovery, WritesThatStartFailingAreReportedAndSavedOnceTheyGoThrough) {
  TempDir dir;
  FillAndClose(dir);
  LogCapture capture;
  std::string error;
  auto store = PrefsStore::Open(dir.path, &error, capture.Sink());
  ASSERT_NE(store, nullptr) << error;
  ASSERT_TRUE(store->Notice().empty());
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  // By default this signal ends the process; when it is ignored, the write fails with an error the
  // store can handle.
  signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
  // soft one again without privileges.
  rlimit tight = old;
  tight.rlim_cur = 0;  // no file may grow: every write past a file's end fails
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  for (int frame = 0; frame < 3; ++frame) {
    // Each frame gets a key of its own. Big0 belongs to the first failed frame, so finding it
    // after the reopen shows that earlier frames are kept for a later try and not dropped.
    store->SetString("Big" + std::to_string(frame), std::string(200000, 'x'));
    store->CommitFrame();
  }
  const bool durable = store->CommitDurable();
  // The limit holds for the whole process, including test output sent to a file, so it is lifted
  // before the result is checked.
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_FALSE(durable) << "the loss is reported";
  EXPECT_NE(store->Notice().find("Progress is not being saved"), std::string::npos) << store->Notice();
  EXPECT_EQ(store->NoticeSerial(), 1) << "told once, not every frame";
  EXPECT_EQ(store->GetString("Big2").size(), 200000u) << "the game keeps its values";
  store->SetInt("After", 1);
  store->CommitFrame();
  EXPECT_TRUE(store->Notice().empty());
  EXPECT_TRUE(store->CommitDurable());
  store.reset();
  auto again = PrefsStore::Open(dir.path, &error, capture.Sink());
  ASSERT_NE(again, nullptr) << error;
  EXPECT_EQ(again->GetString("Big0").size(), 200000u);
  EXPECT_EQ(again->GetInt("After"), 1);
}

// Round 1 meets either a missing or a damaged backup, round 2 a missing one in both cases. Each
// round has to start empty and keep its damaged file under the next free number.
TEST(PrefsRecovery, DamagedFileWithNoGoodBackupStartsEmptyAndSaysSo) {
  struct Case {
    const char* name;
    bool makeBackup;
    const char* expected;
  };
  const Case cases[] = {
      {"no backup", false, "no backup exists"},
      {"damaged backup", true, "the backup is damaged too"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    std::string garbage;
    for (int i = 0; i < 200; ++i) garbage += "this is not a database\n";
    if (c.makeBackup) {
      FillAndClose(dir);
      WriteBytes(path + ".bak", Garbage(8192));
    }
    for (int round = 1; round <= 2; ++round) {
      // The round number makes the two damaged files differ, so the comparison below shows that
      // corrupt-2 did not replace corrupt-1.
      WriteBytes(path, garbage + std::to_string(round));
      LogCapture capture;
      std::string error;
      auto store = PrefsStore::Open(dir.path, &error, capture.Sink());
      ASSERT_NE(store, nullptr) << error;
      EXPECT_EQ(Dump(*store), "");
      ASSERT_EQ(capture.lines.size(), 1u) << capture.All();
      const std::string aside = dir.File("prefs.db.corrupt-" + std::to_string(round));
      for (const std::string& part :
           {std::string("is damaged"), "kept it as " + aside, std::string(round == 1 ? c.expected : "no backup exists"),
            std::string("starting with EMPTY preferences")})
        EXPECT_NE(capture.lines[0].find(part), std::string::npos) << part << " in " << capture.lines[0];
      EXPECT_EQ(ReadBytes(aside), garbage + std::to_string(round));
      if (c.makeBackup) {
        EXPECT_EQ(ReadBytes(dir.File("prefs.db.bak.corrupt-1")), Garbage(8192));
      }
      store->SetInt("Money", 1);
      store.reset();
      // Closing the store has just left a good backup with Money = 1; if it stayed, round 2 would
      // restore that and not start empty.
      fs::remove(path + ".bak");  // the second round has no backup in either case
    }
  }
}

// Child: writes frames until killed. Each frame sets Frame = n, K0..K49 = n and Name to n % 200
// letters, so a partial frame shows. Every 16th frame commits durably. Reports each commit.
[[noreturn]] void WriteFramesUntilKilled(const std::string& dir, int reportFd) {
  // The child dies with its parent, so an aborted test leaves no writer running.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  std::string error;
  auto store = PrefsStore::Open(dir, &error, Quiet());
  // _exit skips the exit handlers and output buffers copied from the parent, which must run and be
  // flushed only there.
  if (!store) _exit(3);
  // Goes on from the stored frame, so numbers rise across kills. An absent key reads as 0, which
  // makes the first frame 1.
  for (int frame = store->GetInt("Frame") + 1; frame < 1000000; ++frame) {
    store->SetInt("Frame", frame);
    for (int k = 0; k < 50; ++k) store->SetInt("K" + std::to_string(k), frame);
    store->SetString("Name", std::string(static_cast<size_t>(frame % 200), 'x'));
    store->CommitFrame();
    if (frame % 16 == 0) store->CommitDurable();
    // Sent only after CommitFrame has returned, so a number the parent reads stands for a frame
    // already committed. A pipe write this small is never split.
    if (write(reportFd, &frame, sizeof frame) != sizeof frame) _exit(4);
  }
  _exit(0);
}

// Frames whole: every K equals Frame and Name has Frame % 200 letters.
const char* const kWholeFrameCheck =
    "SELECT (SELECT count(*) FROM kv WHERE k GLOB 'K*' AND v = f.v) = 50"
    " AND (SELECT length(v) FROM kv WHERE k = 'Name') = f.v % 200 FROM kv AS f WHERE f.k = 'Frame'";

TEST(PrefsRecovery, KilledWhileWritingFramesKeepsEveryCommittedFrameWhole) {
  TempDir dir;
  const std::string path = dir.File("prefs.db");
  const int killDelaysMicros[] = {0, 90, 400, 1300, 3100, 7000};
  int lastCommitted = 0;
  for (int delay : killDelaysMicros) {
    SCOPED_TRACE("kill after " + std::to_string(delay) + " us");
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      WriteFramesUntilKilled(dir.path, pipeFds[1]);
    }
    // Without this the parent would hold a write end itself, and the draining loop below would
    // never see the end of the pipe.
    close(pipeFds[1]);
    // Any 20 frames in a row contain a multiple of 16, so each round passes at least one durable
    // commit: after frame 23 it waits for 43, which includes 32.
    const int target = lastCommitted + 20;
    int frame = 0;
    while (lastCommitted < target && read(pipeFds[0], &frame, sizeof frame) == sizeof frame) lastCommitted = frame;
    usleep(static_cast<useconds_t>(delay));
    kill(child, SIGKILL);
    int status = 0;
    // Once the child is gone the pipe holds all its reports, so the loop below can collect those
    // sent after the target was reached.
    waitpid(child, &status, 0);
    while (read(pipeFds[0], &frame, sizeof frame) == sizeof frame) lastCommitted = frame;
    close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);

    EXPECT_EQ(RawQuery(path, "PRAGMA quick_check"), "ok\n");
    LogCapture capture;
    std::string error;
    auto store = PrefsStore::Open(dir.path, &error, capture.Sink());
    ASSERT_NE(store, nullptr) << error;
    // A killed writer must not be taken for damage: nothing is logged, moved aside or restored.
    EXPECT_EQ(capture.All(), "");
    const int stored = store->GetInt("Frame");
    EXPECT_GE(stored, lastCommitted);
    EXPECT_LE(stored, lastCommitted + 1);  // the frame being reported when the kill came
    for (int k = 0; k < 50; ++k) ASSERT_EQ(store->GetInt("K" + std::to_string(k)), stored) << "K" << k;
    EXPECT_EQ(store->GetString("Name").size(), static_cast<size_t>(stored % 200));
    store.reset();
    lastCommitted = stored;
    // The query gives 1 for a whole frame: with Frame = 215, fifty K rows hold 215 and Name has 15
    // letters.
    EXPECT_EQ(RawQuery(path, kWholeFrameCheck), "1\n");
    EXPECT_EQ(RawQuery(path + ".bak", "PRAGMA quick_check"), "ok\n");
    EXPECT_EQ(RawQuery(path + ".bak", kWholeFrameCheck), "1\n");
  }
}

}  // namespace
