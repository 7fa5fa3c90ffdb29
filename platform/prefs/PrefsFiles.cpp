/*
 * Wraps the file system calls that let a database file be replaced, copied or set aside without a
 * crash leaving a half-written one under its real name. Data is flushed before a rename and the
 * directory after it, and CopyDurably builds on RenameDurably, which builds on Sync. Failures turn
 * into a message and a false result through the two Fail helpers.
 */
#include "platform/prefs/PrefsFiles.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace PrefsFiles {
namespace {

// MoveAside and RemoveWithCompanions use this list, the latter by index 0 and 1, while
// FreeAsideName spells the suffixes out; a change here must reach all three.
const char* const kCompanions[] = {"-wal", "-shm"};

bool Fail(std::string* error, const std::string& what, const std::string& why) {
  if (error) *error = what + ": " + why;
  return false;
}

bool FailErrno(std::string* error, const std::string& what) { return Fail(error, what, std::strerror(errno)); }

std::string ParentOf(const std::string& path) {
  fs::path parent = fs::path(path).parent_path();
  // A bare name such as "prefs.db" has an empty parent, which could not be opened for flushing, so
  // it becomes ".".
  return parent.empty() ? std::string(".") : parent.string();
}

// Writes all of data to fd, retrying short writes and interruptions.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    // If 40000 of 65536 bytes were taken, the next round starts 40000 bytes further on with 25536
    // left.
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// Copies every byte of src into dst (both open file descriptors).
bool CopyBytes(int src, int dst) {
  char buffer[64 * 1024];
  for (;;) {
    ssize_t got = ::read(src, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    if (!WriteAll(dst, buffer, static_cast<size_t>(got))) return false;
  }
}

}  // namespace

bool Exists(const std::string& path) {
  std::error_code ec;
  // Links are not followed, so a dangling link counts as existing and its name is not taken as
  // free. A path that cannot be examined counts as absent.
  return fs::exists(fs::symlink_status(path, ec));
}

long long Size(const std::string& path) {
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  return ec ? -1 : static_cast<long long>(size);
}

bool IsDirectory(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool MakeWritableDir(const std::string& dir, std::string* error) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return Fail(error, "cannot create directory " + dir, ec.message());
  if (!fs::is_directory(dir, ec)) return Fail(error, dir, "not a directory");
  if (::access(dir.c_str(), W_OK | X_OK) != 0) return FailErrno(error, "directory " + dir + " is not writable");
  return true;
}

bool Sync(const std::string& path, bool isDirectory, std::string* error) {
  int fd = ::open(path.c_str(), (isDirectory ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FailErrno(error, "cannot open " + path + " to flush it");
  bool ok = ::fsync(fd) == 0;
  // close may change errno, and FailErrno below has to report the error of fsync.
  int savedErrno = errno;
  ::close(fd);
  errno = savedErrno;
  return ok || FailErrno(error, "cannot flush " + path);
}

bool RenameDurably(const std::string& from, const std::string& to, std::string* error) {
  if (::rename(from.c_str(), to.c_str()) != 0) return FailErrno(error, "cannot rename " + from + " to " + to);
  // The rename has already happened here, so false can also mean that the new name is in place but
  // not known to be flushed.
  return Sync(ParentOf(to), true, error);
}

bool CopyDurably(const std::string& from, const std::string& to, std::string* error) {
  const std::string temp = to + ".tmp";
  int src = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (src < 0) return FailErrno(error, "cannot read " + from);
  int dst = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (dst < 0) {
    ::close(src);
    return FailErrno(error, "cannot create " + temp);
  }
  // The bytes are flushed before the rename; otherwise a crash could leave the final name on a
  // file whose contents never reached the disk.
  bool ok = CopyBytes(src, dst) && ::fsync(dst) == 0;
  int savedErrno = errno;
  ::close(src);
  // close stands on the left of && so that dst is closed even when the copy failed, and an error
  // from it counts as a failure.
  ok = (::close(dst) == 0) && ok;
  if (!ok) {
    errno = savedErrno;
    FailErrno(error, "cannot copy " + from + " to " + temp);
    ::unlink(temp.c_str());
    return false;
  }
  return RenameDurably(temp, to, error);
}

std::string FreeAsideName(const std::string& base) {
  for (int n = 1; n <= 10000; ++n) {
    std::string name = base + ".corrupt-" + std::to_string(n);
    // With prefs.db.corrupt-1-wal present alone, number 1 is still taken and the answer is
    // prefs.db.corrupt-2. MoveAside would otherwise rename over that file.
    if (!Exists(name) && !Exists(name + "-wal") && !Exists(name + "-shm")) return name;
  }
  return {};
}

// The companions get matching names, so SQLite still pairs the kept file with its WAL. They move
// even when the main file is missing. A failure midway leaves the earlier renames in place.
bool MoveAside(const std::string& path, const std::string& aside, std::string* error) {
  if (Exists(path) && ::rename(path.c_str(), aside.c_str()) != 0)
    return FailErrno(error, "cannot move " + path + " aside");
  for (const char* suffix : kCompanions) {
    const std::string companion = path + suffix;
    if (Exists(companion) && ::rename(companion.c_str(), (aside + suffix).c_str()) != 0)
      return FailErrno(error, "cannot move " + companion + " aside");
  }
  return Sync(ParentOf(path), true, error);
}

bool RemoveWithCompanions(const std::string& path, std::string* error) {
  std::error_code ec;
  for (const std::string& name : {path, path + kCompanions[0], path + kCompanions[1]}) {
    fs::remove(name, ec);
    if (ec) return Fail(error, "cannot delete " + name, ec.message());
  }
  return true;
}

}  // namespace PrefsFiles
