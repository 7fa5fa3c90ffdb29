#pragma once

#include "platform/prefs/PrefsTypes.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// One open connection to a prefs.db file: the STRICT table kv(k TEXT PRIMARY KEY, v ANY)
// WITHOUT ROWID in WAL mode, with its statements prepared once. Owned by one PrefsStore and
// used from one thread. Every write method leaves a message in *error when it fails.
class PrefsDatabase {
 public:
  // Good: the file opened, passed quick_check and loaded. Damaged: the file is corrupt, not a
  // database, or unreadable; moving it aside is the cure. Unusable: something other than the
  // file is wrong (busy, read-only, out of memory or disk); moving the file would not help.
  enum class Health { Good, Damaged, Unusable };

  struct Loaded {
    std::unordered_map<std::string, PrefsValue> values;
    // Keys whose stored value is no int, float or string we can hold (a blob, a null, an
    // integer beyond 32 bits, a real beyond float range). They are left in the file untouched.
    std::vector<std::string> skippedKeys;
  };

  // Why the write probe at open failed, when it did.
  enum class WriteFailure { None, ReadOnly, DiskFull };

  struct OpenResult {
    std::unique_ptr<PrefsDatabase> database;  // set only when health is Good
    Health health = Health::Unusable;
    WriteFailure writeFailed = WriteFailure::None;
    std::string reason;  // why, when not Good
    Loaded loaded;
  };

  // Opens (creating when absent) the file at path, checks it and reads every row.
  static OpenResult Open(const std::string& path);

  // Reads every row of a file it will not write (a folder that cannot be written); the
  // values are empty, with *error set, when it cannot be read.
  static Loaded ReadOnlyLoad(const std::string& path, std::string* error);

  ~PrefsDatabase();
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  bool Begin(std::string* error);
  // Writes and removes a probe row in one committed transaction: false when the file takes no write.
  bool ProbeWrite(std::string* error);
  bool Put(const std::string& key, const PrefsValue& value, std::string* error);
  bool Erase(const std::string& key, std::string* error);
  bool EraseAll(std::string* error);
  bool Commit(std::string* error);
  void Rollback();

  // Copies the whole WAL into the database file with full syncs and empties the WAL.
  bool CheckpointDurably(std::string* error);

  // Writes a compact copy of the committed contents to path, which must not exist.
  bool WriteCopy(const std::string& path, std::string* error);

 private:
  explicit PrefsDatabase(sqlite3* connection);

  bool Prepare(std::string* error);
  bool Exec(const char* sql, std::string* error);
  bool Step(sqlite3_stmt* statement, std::string* error);
  bool Fail(const char* what, std::string* error) const;

  sqlite3* connection;
  sqlite3_stmt* beginStatement = nullptr;
  sqlite3_stmt* commitStatement = nullptr;
  sqlite3_stmt* putStatement = nullptr;
  sqlite3_stmt* eraseStatement = nullptr;
  sqlite3_stmt* eraseAllStatement = nullptr;
};
