// Fuzzes opening a damaged preferences store: the input is the bytes of prefs.db (the first
// byte chooses whether a good backup and a stale -wal lie beside it). Opening must end with a
// usable store (the file repaired, set aside or started afresh) or a clear error, never a
// crash; a store that opened takes a write that survives reopening.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/prefs/PrefsStore.h"

namespace fs = std::filesystem;

namespace {
// Memory-backed when the machine has it: every open syncs its files, which a disk makes slow.
fs::path Scratch() {
  std::error_code ec;
  return fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

void Write(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

const std::string& Backup() {
  static const std::string bytes = [] {
    std::string dir = (Scratch() / ("arena-fuzz-backup-" + std::to_string(getpid()))).string();
    fs::remove_all(dir);
    {
      auto store = PrefsStore::Open(dir, nullptr, [](const std::string&) {});
      store->SetInt("Money", 7500);
      store->SetString("PlayerName", "fuzz");
      store->CommitDurable();
    }
    std::ifstream in(dir + "/prefs.db.bak", std::ios::binary);
    std::string b((std::istreambuf_iterator<char>(in)), {});
    fs::remove_all(dir);
    return b;
  }();
  return bytes;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = (Scratch() / ("arena-fuzz-store-" + std::to_string(getpid()))).string();
  const std::string& backup = Backup();
  fs::remove_all(dir);
  fs::create_directories(dir);
  uint8_t mode = size ? data[0] : 0;
  if (size) {
    ++data;
    --size;
  }
  Write(dir + "/prefs.db", data, size);
  if (mode & 1) Write(dir + "/prefs.db.bak", reinterpret_cast<const uint8_t*>(backup.data()), backup.size());
  if (mode & 2) Write(dir + "/prefs.db-wal", data, size / 2);
  std::string error;
  auto store = PrefsStore::Open(dir, &error, [](const std::string&) {});
  if (!store) {
    if (error.empty()) std::abort();  // a failure always says why
    return 0;
  }
  if (!store->Notice().empty()) return 0;  // runs without saving (said so)
  store->SetInt("FuzzWrite", 42);
  store->CommitFrame();
  store.reset();
  auto again = PrefsStore::Open(dir, &error, [](const std::string&) {});
  if (!again || again->GetInt("FuzzWrite") != 42) std::abort();
  return 0;
}
