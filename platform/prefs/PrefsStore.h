#pragma once

#include "platform/prefs/PrefsTypes.h"

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

class PrefsDatabase;

// The saved preferences: int, float and string values by case-sensitive key.
//
// Every read is served from memory. Every write goes to memory at once and joins the current
// frame's transaction, which CommitFrame() commits; a crash loses at most the frame in
// progress. CommitDurable() also checkpoints the file with full syncs and refreshes the backup
// prefs.db.bak, so the store can come back from a damaged prefs.db. The open store holds the
// file exclusively (a second store or process cannot open it meanwhile). Used from one thread.
class PrefsStore {
 public:
  // Opens dir/prefs.db, creating dir and the file when missing. A file that takes no write
  // (SQLite opens some damaged files read-only) counts as damaged. A damaged or unreadable file
  // is moved aside (prefs.db.corrupt-<n>, with its -wal and -shm), reported in one log line,
  // and replaced by the backup, or by an empty store when no good backup exists (also
  // reported). When the folder itself cannot be written, or the disk is full, the store runs
  // from memory with what the file holds and Notice() says that progress will not be saved.
  // Returns nullptr with *error set only when no usable file can be had at all.
  static std::unique_ptr<PrefsStore> Open(const std::string& dir, std::string* error, PrefsLog log = {});

  // A store that lives in memory only; its commits do nothing.
  static std::unique_ptr<PrefsStore> CreateInMemory(PrefsLog log = {});

  // Commits durably and closes the file.
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // An absent key, or a key holding another type, reads as 0, 0.0f or "".
  int GetInt(const std::string& key) const;
  float GetFloat(const std::string& key) const;
  std::string GetString(const std::string& key) const;
  bool HasKey(const std::string& key) const;
  // The stored value with its type, or nothing when the key is absent.
  std::optional<PrefsValue> Find(const std::string& key) const;

  // A write replaces the key's value and its type. A float that is not finite is refused
  // (logged; the key keeps its value), so that every stored float reads back and prints as JSON.
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, std::string value);
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // End of every frame: commits this frame's writes in one transaction; nothing when there
  // were none. A failed commit is logged and retried with the next frame's writes.
  void CommitFrame();

  // Scene load, going to the background and quit: CommitFrame(), a checkpoint with full
  // syncs, and a fresh backup written atomically. False when writes of this session are
  // still not in the file (a full disk, say); true for an in-memory store.
  bool CommitDurable();

  // What the player should be told when progress is not being saved ("" while it is):
  // the folder cannot be written, or the disk is full. NoticeSerial() changes with each new
  // notice, so the game tells each one once.
  const std::string& Notice() const { return notice; }
  int NoticeSerial() const { return noticeSerial; }

  // Every stored key, sorted, one JSON object per line:
  // {"key":"Money","type":"int","value":7500}
  void DumpJson(std::ostream& out) const;

  // The database file, or "" for an in-memory store.
  const std::string& FilePath() const { return filePath; }

 private:
  explicit PrefsStore(PrefsLog log);

  bool OpenFile(const std::string& dir, std::string* error);
  bool Recover(const std::string& damage, std::string* error);
  bool OpenFresh(const std::string& story, std::string* error);
  bool OpenWithoutSaving(const std::string& why);
  void SetNotice(const std::string& text);
  void Put(const std::string& key, PrefsValue value);
  bool WriteDirtyKeys(std::string* error);
  bool WriteBackup(std::string* error);
  void Log(const std::string& line) const;

  std::unordered_map<std::string, PrefsValue> values;
  // Keys written or deleted since the last successful frame commit; their state in values
  // (present or absent) is what the commit stores.
  std::unordered_set<std::string> dirtyKeys;
  bool clearPending = false;                // DeleteAll() happened since the last successful frame commit
  bool commitFailing = false;               // the last frame commit failed (logged once per run of failures)
  std::unique_ptr<PrefsDatabase> database;  // null for an in-memory store
  std::string notice;
  int noticeSerial = 0;
  std::string filePath;
  std::string backupPath;
  PrefsLog log;
};
