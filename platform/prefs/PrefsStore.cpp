/*
 * Holds all preferences in a map and treats the database as its saved copy: reads use the map, and
 * writes change it and note the key as dirty. CommitFrame carries the dirty keys to the database
 * in one transaction, and CommitDurable adds a checkpoint and a new backup. Opening picks between
 * the file, its backup, an empty start and a session that does not save. A null database marks the
 * store as memory only, and the write and commit paths test for it.
 */
#include "platform/prefs/PrefsStore.h"

#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsDatabase.h"
#include "platform/prefs/PrefsFiles.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <ostream>
#include <vector>

namespace {

const char* const kFileName = "prefs.db";

// Length of the well-formed UTF-8 sequence at text[i], or 0 when the bytes there are not one
// (overlong forms, surrogates and code points beyond U+10FFFF are not well formed).
size_t Utf8SequenceLength(const std::string& text, size_t i) {
  const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(i);
  // The leading bits give the length: 0xC3 >> 5 is 6, so two bytes follow this pattern. A
  // continuation byte such as 0x82 matches none and gives 0.
  size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || i + length > text.size()) return 0;
  // The mask strips the length bits. For C3 A9 it is 0x7F >> 2, or 0x1F, leaving 3; the next byte
  // adds 0x29, and (3 << 6) | 0x29 is 0xE9.
  unsigned codePoint = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
  }
  // Smallest code point that needs each length, indexed by length. C0 80 decodes to 0, which is
  // below 0x80, so it is refused as overlong.
  static const unsigned kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint < kSmallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
  return length;
}

// Writes text as a JSON string. Well-formed UTF-8 passes through; each byte that is not part
// of a well-formed sequence becomes U+FFFD, so the line is always valid JSON.
void WriteJsonString(std::ostream& out, const std::string& text) {
  out << '"';
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '"':
        out << "\\\"";
        ++i;
        continue;
      case '\\':
        out << "\\\\";
        ++i;
        continue;
      case '\n':
        out << "\\n";
        ++i;
        continue;
      case '\r':
        out << "\\r";
        ++i;
        continue;
      case '\t':
        out << "\\t";
        ++i;
        continue;
      case '\b':
        out << "\\b";
        ++i;
        continue;
      case '\f':
        out << "\\f";
        ++i;
        continue;
      default: break;
    }
    if (c < 0x20) {
      static const char kHex[] = "0123456789abcdef";
      out << "\\u00" << kHex[c >> 4] << kHex[c & 0xF];
      ++i;
      continue;
    }
    const size_t length = Utf8SequenceLength(text, i);
    if (length == 0) {
      // Only one byte is skipped, so reading picks up again at the next good character: E2 82
      // followed by A gives two replacements and then A.
      out << "\\ufffd";
      ++i;
      continue;
    }
    out.write(text.data() + i, static_cast<std::streamsize>(length));
    i += length;
  }
  out << '"';
}

// Shortest text that reads back as the same float, always with a fraction or an exponent.
std::string FloatText(float value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  // A float 7 comes out of to_chars as "7" and becomes "7.0", so it cannot be read as an int. Text
  // such as "1e+10" already shows its type.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

// Takes the values of a database that opened Good, reporting rows we could not hold.
void TakeLoaded(PrefsDatabase::Loaded& loaded, std::unordered_map<std::string, PrefsValue>* values,
                const std::function<void(const std::string&)>& log) {
  *values = std::move(loaded.values);
  if (!loaded.skippedKeys.empty())
    log("prefs: ignored " + std::to_string(loaded.skippedKeys.size()) +
        " stored value(s) that are no int, float or string (first key \"" + loaded.skippedKeys.front() + "\")");
}

// Same type and same bits (so 0.0f and -0.0f differ, and an int 7 is no float 7.0f).
bool SameValue(const PrefsValue& a, const PrefsValue& b) {
  // The type is compared first, which also makes the std::get<float> below certain to succeed.
  if (a.index() != b.index()) return false;
  if (const float* real = std::get_if<float>(&a))
    return std::bit_cast<uint32_t>(*real) == std::bit_cast<uint32_t>(std::get<float>(b));
  return a == b;
}

}  // namespace

PrefsStore::PrefsStore(PrefsLog log) : log(std::move(log)) {}

// The last writes go out while the members still exist; the connection closes afterwards, when
// database is destroyed.
PrefsStore::~PrefsStore() {
  CommitDurable();
  Prefs::Uninstall(this);
}

// database stays null, so writes mark nothing dirty and both commit methods return at once.
std::unique_ptr<PrefsStore> PrefsStore::CreateInMemory(PrefsLog log) {
  return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(log)));
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::string& dir, std::string* error, PrefsLog log) {
  std::unique_ptr<PrefsStore> store(new PrefsStore(std::move(log)));
  std::string reason;
  if (!store->OpenFile(dir, &reason)) {
    if (error) *error = "preferences unavailable: " + reason;
    return nullptr;
  }
  return store;
}

void PrefsStore::Log(const std::string& line) const {
  if (log)
    log(line);
  else
    std::cerr << line << '\n';
}

bool PrefsStore::OpenFile(const std::string& dir, std::string* error) {
  if (dir.empty()) {
    *error = "no data directory given";
    return false;
  }
  filePath = dir + "/" + kFileName;
  backupPath = filePath + ".bak";
  if (!PrefsFiles::MakeWritableDir(dir, error)) {
    // A folder that exists but cannot be written: play on from what it holds, and say so.
    if (PrefsFiles::IsDirectory(dir)) return OpenWithoutSaving("the folder " + dir + " cannot be written");
    return false;
  }
  const auto logLine = [this](const std::string& line) { Log(line); };

  // Backups exist only once a file with content has been committed durably, so a missing or
  // empty file next to a backup has lost its content.
  if (PrefsFiles::Exists(backupPath)) {
    // This has to come before PrefsDatabase::Open, which would create an empty file in place of
    // the missing one.
    if (!PrefsFiles::Exists(filePath)) return Recover("is missing", error);
    // SQLite takes a zero-byte file for a new, empty database, so it would pass the checks and
    // open as Good with no keys.
    if (PrefsFiles::Size(filePath) == 0) return Recover("is damaged (empty file)", error);
  }
  PrefsDatabase::OpenResult opened = PrefsDatabase::Open(filePath);
  switch (opened.health) {
    case PrefsDatabase::Health::Good:
      database = std::move(opened.database);
      TakeLoaded(opened.loaded, &values, logLine);
      return true;
    case PrefsDatabase::Health::Unusable:
      // A full disk does not make the contents bad, so the session goes on from what can be read.
      if (opened.writeFailed == PrefsDatabase::WriteFailure::DiskFull) return OpenWithoutSaving("the disk is full");
      *error = "cannot open " + filePath + ": " + opened.reason;
      return false;
    case PrefsDatabase::Health::Damaged: break;
  }
  return Recover("is damaged (" + opened.reason + ")", error);
}

// The file at filePath is lost or damaged: keep what is there aside, then restore the backup,
// or start empty when there is no good backup. Reports the whole story in one log line.
bool PrefsStore::Recover(const std::string& damage, std::string* error) {
  std::string story = "prefs: " + filePath + " " + damage;
  // A -wal left by a missing file counts too: SQLite would take it for part of the restored
  // database and could replay old pages into it.
  const bool anyLeft =
      PrefsFiles::Exists(filePath) || PrefsFiles::Exists(filePath + "-wal") || PrefsFiles::Exists(filePath + "-shm");
  if (anyLeft) {
    const std::string aside = PrefsFiles::FreeAsideName(filePath);
    // Without a free name the store gives up rather than rename over an older kept file.
    if (aside.empty()) {
      *error = filePath + " " + damage + " and there is no free name to keep it aside";
      return false;
    }
    if (!PrefsFiles::MoveAside(filePath, aside, error)) return false;
    story += "; kept it as " + aside;
  }
  if (!PrefsFiles::Exists(backupPath)) return OpenFresh(story + "; no backup exists", error);

  std::string copyError;
  if (!PrefsFiles::CopyDurably(backupPath, filePath, &copyError))
    return OpenFresh(story + "; cannot restore the backup (" + copyError + ")", error);
  PrefsDatabase::OpenResult opened = PrefsDatabase::Open(filePath);
  if (opened.health == PrefsDatabase::Health::Good) {
    database = std::move(opened.database);
    // Logged before TakeLoaded, which moves the values out and would leave nothing to count.
    Log(story + "; restored the backup " + backupPath + " (" + std::to_string(opened.loaded.values.size()) + " keys)");
    TakeLoaded(opened.loaded, &values, [this](const std::string& line) { Log(line); });
    return true;
  }
  if (opened.health == PrefsDatabase::Health::Unusable) {
    *error = "cannot open the restored " + filePath + ": " + opened.reason;
    return false;
  }
  // This file is just a copy of the backup, so it can be deleted; the backup itself is the one
  // kept aside.
  if (!PrefsFiles::RemoveWithCompanions(filePath, error)) return false;
  const std::string backupAside = PrefsFiles::FreeAsideName(backupPath);
  if (backupAside.empty() || !PrefsFiles::MoveAside(backupPath, backupAside, error)) {
    if (backupAside.empty()) *error = "no free name to keep the damaged backup aside";
    return false;
  }
  return OpenFresh(story + "; the backup is damaged too (" + opened.reason + "), kept it as " + backupAside, error);
}

void PrefsStore::SetNotice(const std::string& text) {
  // Repeating the same text does not raise noticeSerial, and neither does clearing it, so a new
  // serial means there is a new message to show.
  if (text == notice) return;
  notice = text;
  if (!text.empty()) noticeSerial += 1;
}

// The store keeps what the file holds in memory and writes nothing this session.
bool PrefsStore::OpenWithoutSaving(const std::string& why) {
  std::string readError;
  PrefsDatabase::Loaded loaded;
  if (PrefsFiles::Exists(filePath)) loaded = PrefsDatabase::ReadOnlyLoad(filePath, &readError);
  TakeLoaded(loaded, &values, [this](const std::string& line) { Log(line); });
  // With no database, later changes stay in memory and no commit is tried.
  database.reset();
  Log("prefs: " + why + "; progress will NOT be saved this session (" + std::to_string(values.size()) + " keys read" +
      (readError.empty() ? "" : ", the file could not be read: " + readError) + ")");
  SetNotice("Progress will not be saved: " + why + ".");
  return true;
}

bool PrefsStore::OpenFresh(const std::string& story, std::string* error) {
  PrefsDatabase::OpenResult opened = PrefsDatabase::Open(filePath);
  if (opened.health != PrefsDatabase::Health::Good) {
    *error = story + "; cannot create a new " + filePath + ": " + opened.reason;
    return false;
  }
  database = std::move(opened.database);
  values.clear();
  Log(story + "; starting with EMPTY preferences");
  return true;
}

int PrefsStore::GetInt(const std::string& key) const {
  auto found = values.find(key);
  if (found == values.end()) return 0;
  // A value of another type is not converted: a stored 7.0f reads as 0 here, just like a missing
  // key. Find tells the two apart.
  const int* value = std::get_if<int>(&found->second);
  return value ? *value : 0;
}

float PrefsStore::GetFloat(const std::string& key) const {
  auto found = values.find(key);
  if (found == values.end()) return 0.0f;
  const float* value = std::get_if<float>(&found->second);
  return value ? *value : 0.0f;
}

std::string PrefsStore::GetString(const std::string& key) const {
  auto found = values.find(key);
  if (found == values.end()) return {};
  const std::string* value = std::get_if<std::string>(&found->second);
  return value ? *value : std::string();
}

std::optional<PrefsValue> PrefsStore::Find(const std::string& key) const {
  const auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

bool PrefsStore::HasKey(const std::string& key) const { return values.find(key) != values.end(); }

// Changes the map at once and notes just the key. The value is looked up at commit, so setting one
// key three times in a frame writes one row, with the last value.
void PrefsStore::Put(const std::string& key, PrefsValue value) {
  auto found = values.find(key);
  if (found == values.end()) {
    values.emplace(key, std::move(value));
  } else if (SameValue(found->second, value)) {
    return;  // rewriting what is stored (common: settings written on each use) costs no commit
  } else {
    found->second = std::move(value);
  }
  if (database) dirtyKeys.insert(key);
}

void PrefsStore::SetInt(const std::string& key, int value) { Put(key, value); }

void PrefsStore::SetFloat(const std::string& key, float value) {
  // SQLite stores NaN as NULL, and ToValue refuses both NULL and infinity, so such a float would
  // be gone at the next open.
  if (!std::isfinite(value)) {
    Log("prefs: refused to store a float that is not finite under \"" + key + "\"; it keeps its value");
    return;
  }
  Put(key, value);
}

void PrefsStore::SetString(const std::string& key, std::string value) { Put(key, std::move(value)); }

void PrefsStore::DeleteKey(const std::string& key) {
  // A dirty key that is no longer in values is what tells WriteDirtyKeys to delete the row.
  if (values.erase(key) != 0 && database) dirtyKeys.insert(key);
}

void PrefsStore::DeleteAll() {
  // Keys dirtied earlier need no write of their own, as the wipe covers their rows. Set a,
  // DeleteAll, set b leaves clearPending with only b dirty, so the commit empties the table and
  // then inserts b.
  values.clear();
  dirtyKeys.clear();
  clearPending = database != nullptr;
}

// Needs an open transaction, and stops at the first failure so that the caller can roll back.
// Erasing a key that never reached the file matches no row and still succeeds.
bool PrefsStore::WriteDirtyKeys(std::string* error) {
  for (const std::string& key : dirtyKeys) {
    auto found = values.find(key);
    bool ok = found == values.end() ? database->Erase(key, error) : database->Put(key, found->second, error);
    if (!ok) return false;
  }
  return true;
}

void PrefsStore::CommitFrame() {
  if (!database || (dirtyKeys.empty() && !clearPending)) return;
  std::string error;
  // EraseAll must run before the dirty keys are written, or it would remove the rows just put in.
  // One transaction means a crash leaves the old contents or the new, not an emptied table.
  const bool ok = database->Begin(&error) && (!clearPending || database->EraseAll(&error)) && WriteDirtyKeys(&error) &&
                  database->Commit(&error);
  if (!ok) {
    // dirtyKeys and clearPending are left as they are, so the next call tries again with the
    // values current by then. The log line and the notice come once per run of failures, not once
    // per frame.
    database->Rollback();
    if (!commitFailing) {
      Log("prefs: cannot commit this frame's writes (" + error + "); retrying each frame");
      // The error arrives as text, so a full disk is recognised by SQLite's wording, "database or
      // disk is full".
      const bool full = error.find("full") != std::string::npos;
      SetNotice(std::string("Progress is not being saved: ") +
                (full ? "the disk is full" : "the save file cannot be written") + ". The game keeps trying.");
    }
    commitFailing = true;
    return;
  }
  if (commitFailing) {
    Log("prefs: frame commits succeed again");
    SetNotice("");
  }
  commitFailing = false;
  // Forgotten only now that the commit has succeeded; clearing sooner would lose the changes when
  // it fails.
  dirtyKeys.clear();
  clearPending = false;
}

// CommitFrame goes first because it ends its transaction either way, and neither the checkpoint
// nor the backup can run inside one. When the frame commit fails, the backup still takes the last
// committed contents. Without a database there is nothing to save, which counts as success.
bool PrefsStore::CommitDurable() {
  if (!database) return true;
  CommitFrame();
  std::string error;
  if (!database->CheckpointDurably(&error)) Log("prefs: durable checkpoint failed (" + error + ")");
  if (!WriteBackup(&error)) Log("prefs: cannot write the backup (" + error + "); the previous backup stays");
  return !commitFailing;
}

bool PrefsStore::WriteBackup(std::string* error) {
  const std::string temp = backupPath + ".tmp";
  std::string ignored;
  // The order protects the old backup: clear a leftover temporary file, since VACUUM INTO wants a
  // free name, write the copy, flush it, then rename it over the backup. Until that rename the
  // previous backup is untouched, and a crash leaves one whole file under its name.
  bool ok = PrefsFiles::RemoveWithCompanions(temp, error) && database->WriteCopy(temp, error) &&
            PrefsFiles::Sync(temp, false, error) && PrefsFiles::RenameDurably(temp, backupPath, error);
  // Cleanup reports into ignored so that error keeps the reason for the failure.
  if (!ok) PrefsFiles::RemoveWithCompanions(temp, &ignored);
  return ok;
}

void PrefsStore::DumpJson(std::ostream& out) const {
  std::vector<const std::pair<const std::string, PrefsValue>*> sorted;
  sorted.reserve(values.size());
  for (const auto& entry : values) sorted.push_back(&entry);
  // The map has no fixed order, so sorting by key makes two dumps of the same contents equal.
  // Pointers to the entries are sorted to avoid copying the values.
  std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->first < b->first; });
  for (const auto* entry : sorted) {
    out << "{\"key\":";
    WriteJsonString(out, entry->first);
    if (const int* number = std::get_if<int>(&entry->second))
      out << ",\"type\":\"int\",\"value\":" << *number;
    else if (const float* real = std::get_if<float>(&entry->second))
      out << ",\"type\":\"float\",\"value\":" << FloatText(*real);
    else {
      out << ",\"type\":\"string\",\"value\":";
      WriteJsonString(out, std::get<std::string>(entry->second));
    }
    out << "}\n";
  }
}
