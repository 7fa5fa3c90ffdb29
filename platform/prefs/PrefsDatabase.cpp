/*
 * Keeps preferences as rows of one SQLite table and sorts failed opens into damage and outside
 * causes. Open puts a new connection through a ladder of checks, loads the rows, proves that a
 * write works and hands out the object only after all of that passed. From then on a caller places
 * Put, Erase and EraseAll between Begin and Commit, and calls Rollback when a step fails. These
 * calls share prepared statements, which Step resets after each run.
 */
#include "platform/prefs/PrefsDatabase.h"

#include "platform/prefs/PrefsFiles.h"

#include <sqlite3.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

// STRICT makes the ANY column keep a value just as it was bound. In an ordinary table the text "7"
// would turn into the integer 7 and come back as another type.
const char* const kCreateTable = "CREATE TABLE IF NOT EXISTS kv(k TEXT PRIMARY KEY, v ANY) STRICT, WITHOUT ROWID";

// Failures that say nothing about the file itself: moving it aside would lose good data.
bool IsEnvironmentFailure(int rc, bool fileExisted) {
  // The low byte is the primary code, so extended codes match too: SQLITE_BUSY_RECOVERY is 261,
  // and 261 & 0xff is 5, SQLITE_BUSY.
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_INTERRUPT: return true;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM: return !fileExisted;  // an existing file we cannot open is unreadable, i.e. damaged
    default: return false;
  }
}

// Turns a stored cell into a value we can hold; false when it has no such form.
bool ToValue(sqlite3_stmt* row, int column, PrefsValue* value) {
  switch (sqlite3_column_type(row, column)) {
    case SQLITE_INTEGER: {
      sqlite3_int64 stored = sqlite3_column_int64(row, column);
      // A plain cast would wrap 2147483648 to -2147483648, so a number outside int is refused and
      // its key reported as skipped.
      if (stored < std::numeric_limits<int>::min() || stored > std::numeric_limits<int>::max()) return false;
      *value = static_cast<int>(stored);
      return true;
    }
    case SQLITE_FLOAT: {
      double stored = sqlite3_column_double(row, column);
      // Checked before the cast, because narrowing a double beyond float range is undefined: 1e39
      // is refused, FLT_MAX passes.
      if (!std::isfinite(stored) || std::fabs(stored) > FLT_MAX) return false;
      *value = static_cast<float>(stored);
      return true;
    }
    case SQLITE_TEXT: {
      // The text is fetched before its byte count, since fetching may convert the cell and the
      // count must describe the result. Going by the count also keeps zero bytes inside a string.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
      *value = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, column)));
      return true;
    }
    default: return false;
  }
}

}  // namespace

PrefsDatabase::PrefsDatabase(sqlite3* connection) : connection(connection) {}

// Statements go before the connection that owns them. After an early failure in Open some are
// still null, which sqlite3_finalize accepts.
PrefsDatabase::~PrefsDatabase() {
  for (sqlite3_stmt* statement : {beginStatement, commitStatement, putStatement, eraseStatement, eraseAllStatement})
    sqlite3_finalize(statement);
  sqlite3_close_v2(connection);
}

PrefsDatabase::OpenResult PrefsDatabase::Open(const std::string& path) {
  OpenResult result;
  // Asked before the open call, which may itself create the file.
  const bool existed = PrefsFiles::Exists(path);
  sqlite3* raw = nullptr;
  int rc =
      sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  std::unique_ptr<PrefsDatabase> database(new PrefsDatabase(raw));  // closes raw on every path
  std::string error;
  // Builds the result of a failed open. The message is copied while raw is still open, because
  // database closes the connection when Open returns.
  auto fail = [&](int code) {
    result.health = IsEnvironmentFailure(code, existed) ? Health::Unusable : Health::Damaged;
    result.reason = error.empty() ? (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code)) : error;
    if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED)
      result.reason = "another process (or store) is using it: " + result.reason;
    return std::move(result);
  };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(raw, 1);
  // Until the file is known good, closing must not checkpoint a WAL into it or delete the WAL:
  // a damaged file is kept aside exactly as found.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(raw, 250);
  // One store owns the file for as long as it is open: its memory is the truth, so a second
  // writer would silently undo its writes. Exclusive locking also keeps the WAL index in
  // memory, which makes frame commits cheaper.
  sqlite3_exec(raw, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
  // SQLite falls back to read-only access when a file is write-protected, so a successful open
  // does not prove that it can be written.
  if (sqlite3_db_readonly(raw, "main") == 1) {
    error = "the file is read-only";
    return fail(SQLITE_READONLY);
  }

  // A sound file answers with one row, "ok"; otherwise the first row describes a problem, which is
  // enough to decide. A file that is no database gives an error code instead of a row. Both cases
  // end as Damaged.
  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(raw, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(check);
  if (rc == SQLITE_ROW) {
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    std::string text = verdict ? verdict : "";
    if (text != "ok") error = "quick_check: " + text;
  }
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW) return fail(rc);
  if (!error.empty()) return fail(SQLITE_CORRUPT);

  sqlite3_stmt* mode = nullptr;
  rc = sqlite3_prepare_v2(raw, "PRAGMA journal_mode=WAL", -1, &mode, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(mode);
  if (rc == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
    if (std::string(name ? name : "") != "wal") error = "cannot switch the file to WAL mode";
  }
  sqlite3_finalize(mode);
  if (rc != SQLITE_ROW) return fail(rc);
  if (!error.empty()) return fail(SQLITE_BUSY);  // another connection holds the file in another mode

  // Frame commits append to the WAL without syncing; a checkpoint (which syncs) runs once the
  // WAL holds 4096 pages (16 MB at most) and at every durable commit, which also empties it.
  if (!database->Exec("PRAGMA synchronous=NORMAL", &error) ||
      !database->Exec("PRAGMA wal_autocheckpoint=4096", &error) || !database->Exec(kCreateTable, &error) ||
      !database->Prepare(&error) || !database->Begin(&error) || !database->Commit(&error))
    return fail(sqlite3_extended_errcode(raw));  // the empty write transaction takes the lock now

  sqlite3_stmt* select = nullptr;
  rc = sqlite3_prepare_v2(raw, "SELECT k, v FROM kv", -1, &select, nullptr);
  // A failed prepare skips the loop and leaves its code in rc. After each row rc returns to
  // SQLITE_OK so the next step runs; a complete read ends with SQLITE_DONE, and another code means
  // it was cut short.
  while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    std::string keyText(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
    PrefsValue value;
    if (sqlite3_column_type(select, 0) == SQLITE_TEXT && ToValue(select, 1, &value))
      result.loaded.values.emplace(std::move(keyText), std::move(value));
    else
      result.loaded.skippedKeys.push_back(std::move(keyText));
    rc = SQLITE_OK;
  }
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) return fail(rc);

  // SQLite opens some damaged files (a bad header byte, say) read-only without a word, and
  // then every write fails: prove the file takes a real write before calling it good.
  if (!database->ProbeWrite(&error)) {
    // Read before Rollback, whose own statement may replace the code.
    const int code = sqlite3_extended_errcode(raw);
    database->Rollback();
    if ((code & 0xff) == SQLITE_READONLY || (code & 0xff) == SQLITE_FULL) {
      result.loaded.values.clear();
      result.writeFailed = (code & 0xff) == SQLITE_FULL ? WriteFailure::DiskFull : WriteFailure::ReadOnly;
    }
    // A file known to be write-protected was turned away before quick_check, so a read-only error
    // this late counts as damage. As SQLITE_CORRUPT it gets Health::Damaged, which sends the store
    // to its backup.
    return fail((code & 0xff) == SQLITE_READONLY ? SQLITE_CORRUPT : code);
  }

  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  result.health = Health::Good;
  result.database = std::move(database);
  return result;
}

// Runs after the table is created, because compiling the INSERT and DELETE statements needs kv to
// exist.
bool PrefsDatabase::Prepare(std::string* error) {
  struct Wanted {
    const char* sql;
    sqlite3_stmt** statement;
  };
  // BEGIN IMMEDIATE takes the write lock at once, so a conflict shows at Begin and not halfway
  // through the rows.
  const Wanted wanted[] = {
      {"BEGIN IMMEDIATE", &beginStatement},
      {"COMMIT", &commitStatement},
      {"INSERT INTO kv(k, v) VALUES(?1, ?2) ON CONFLICT(k) DO UPDATE SET v = excluded.v", &putStatement},
      {"DELETE FROM kv WHERE k = ?1", &eraseStatement},
      {"DELETE FROM kv", &eraseAllStatement},
  };
  for (const Wanted& each : wanted)
    if (sqlite3_prepare_v3(connection, each.sql, -1, SQLITE_PREPARE_PERSISTENT, each.statement, nullptr) != SQLITE_OK)
      return Fail("prepare", error);
  return true;
}

// Call it before another call on the connection replaces the message. It returns false so that
// callers can return its result directly.
bool PrefsDatabase::Fail(const char* what, std::string* error) const {
  if (error) *error = std::string(what) + ": " + sqlite3_errmsg(connection);
  return false;
}

bool PrefsDatabase::Exec(const char* sql, std::string* error) {
  return sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) == SQLITE_OK || Fail(sql, error);
}

bool PrefsDatabase::Step(sqlite3_stmt* statement, std::string* error) {
  int rc = sqlite3_step(statement);
  bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
  if (!ok) Fail(sqlite3_sql(statement), error);
  sqlite3_reset(statement);
  // Put and Erase bind pointers into the caller's strings, so they are dropped here, before those
  // strings can go away.
  sqlite3_clear_bindings(statement);
  return ok;
}

bool PrefsDatabase::Begin(std::string* error) { return Step(beginStatement, error); }

bool PrefsDatabase::ProbeWrite(std::string* error) {
  static const std::string kProbeKey = std::string("\x01write-probe");
  // The chain stops at the first failure, possibly with the transaction still open, so Open calls
  // Rollback afterwards. Sharing one transaction means a crash between Put and Erase leaves no
  // probe row.
  if (!Begin(error) || !Put(kProbeKey, 0, error) || !Erase(kProbeKey, error) || !Commit(error)) {
    if (error) *error = "the file takes no write (" + *error + ")";
    return false;
  }
  return true;
}

PrefsDatabase::Loaded PrefsDatabase::ReadOnlyLoad(const std::string& path, std::string* error) {
  Loaded loaded;
  sqlite3* raw = nullptr;
  const std::string uri = "file:" + path + "?immutable=1";
  if (sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
    if (error) *error = raw ? sqlite3_errmsg(raw) : "cannot open";
    sqlite3_close_v2(raw);
    return loaded;
  }
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(raw, "SELECT k, v FROM kv", -1, &select, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    std::string keyText(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
    PrefsValue value;
    if (sqlite3_column_type(select, 0) == SQLITE_TEXT && ToValue(select, 1, &value))
      loaded.values.emplace(std::move(keyText), std::move(value));
    else
      loaded.skippedKeys.push_back(std::move(keyText));
    rc = SQLITE_OK;
  }
  if (rc != SQLITE_DONE && error) *error = sqlite3_errmsg(raw);
  sqlite3_finalize(select);
  sqlite3_close_v2(raw);
  return loaded;
}

bool PrefsDatabase::Commit(std::string* error) { return Step(commitStatement, error); }

void PrefsDatabase::Rollback() {
  // After some errors, a full disk among them, SQLite may already have rolled back. Autocommit is
  // then on again, and another ROLLBACK would be an error.
  if (!sqlite3_get_autocommit(connection)) sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
}

// SQLITE_STATIC makes no copy, so key and value must stay alive until Step has run and cleared the
// bindings.
bool PrefsDatabase::Put(const std::string& key, const PrefsValue& value, std::string* error) {
  sqlite3_bind_text(putStatement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  // The type held decides the type SQLite records, and ToValue maps it back at load. A finite
  // float widens to double without loss, so it reads back as the same float.
  if (const int* number = std::get_if<int>(&value))
    sqlite3_bind_int(putStatement, 2, *number);
  else if (const float* real = std::get_if<float>(&value))
    sqlite3_bind_double(putStatement, 2, static_cast<double>(*real));
  else {
    const std::string& text = std::get<std::string>(value);
    sqlite3_bind_text(putStatement, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
  return Step(putStatement, error);
}

bool PrefsDatabase::Erase(const std::string& key, std::string* error) {
  sqlite3_bind_text(eraseStatement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  return Step(eraseStatement, error);
}

bool PrefsDatabase::EraseAll(std::string* error) { return Step(eraseAllStatement, error); }

// Needs to run outside a transaction: SQLite refuses to change synchronous or to checkpoint inside
// one.
bool PrefsDatabase::CheckpointDurably(std::string* error) {
  if (!Exec("PRAGMA synchronous=FULL", error)) return false;
  sqlite3_stmt* checkpoint = nullptr;
  int rc = sqlite3_prepare_v2(connection, "PRAGMA wal_checkpoint(TRUNCATE)", -1, &checkpoint, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(checkpoint);
  // The first column is 1 when another user of the file kept the checkpoint from finishing. The
  // step still returns a row then, so rc alone would look like success.
  const bool blocked = rc == SQLITE_ROW && sqlite3_column_int(checkpoint, 0) != 0;
  sqlite3_finalize(checkpoint);
  bool ok = rc == SQLITE_ROW && !blocked;
  if (!ok) {
    if (blocked && error)
      *error = "checkpoint blocked by another connection";
    else
      Fail("checkpoint", error);
  }
  // NORMAL is put back even after a failure, as frame commits count on not syncing. The error from
  // that goes to restoreError, so the checkpoint's message survives.
  std::string restoreError;
  return Exec("PRAGMA synchronous=NORMAL", ok ? error : &restoreError) && ok;
}

// VACUUM INTO refuses to run inside a transaction and refuses a target that already has content,
// which is why WriteBackup commits nothing here and deletes its temporary file first.
bool PrefsDatabase::WriteCopy(const std::string& path, std::string* error) {
  sqlite3_stmt* vacuum = nullptr;
  if (sqlite3_prepare_v2(connection, "VACUUM INTO ?1", -1, &vacuum, nullptr) != SQLITE_OK)
    return Fail("VACUUM INTO", error);
  sqlite3_bind_text(vacuum, 1, path.c_str(), -1, SQLITE_TRANSIENT);
  bool ok = sqlite3_step(vacuum) == SQLITE_DONE;
  if (!ok) Fail("VACUUM INTO", error);
  sqlite3_finalize(vacuum);
  return ok;
}
