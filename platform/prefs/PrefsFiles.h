#pragma once

#include <string>

// File operations the preferences store needs to keep its files whole across crashes.
// Every function reports failure through its return value and a message in *error; none throws.
namespace PrefsFiles {

// True when path names an existing file (of any kind).
bool Exists(const std::string& path);

// True when path names a directory.
bool IsDirectory(const std::string& path);

// Size of a regular file in bytes, or -1 when it cannot be read.
long long Size(const std::string& path);

// Creates dir and its parents when missing; fails when dir is not a writable directory.
bool MakeWritableDir(const std::string& dir, std::string* error);

// Flushes the file (or directory) at path to the disk.
bool Sync(const std::string& path, bool isDirectory, std::string* error);

// Renames from to to, then flushes the directory that holds them (both live in one directory).
bool RenameDurably(const std::string& from, const std::string& to, std::string* error);

// Writes a copy of from at to that is either absent or whole after a crash: the bytes go to a
// temporary file that is flushed, renamed over to, and the directory flushed.
bool CopyDurably(const std::string& from, const std::string& to, std::string* error);

// The first of base.corrupt-1, base.corrupt-2, ... that exists neither alone nor with its
// -wal or -shm companion. Empty when none of the first ten thousand is free.
std::string FreeAsideName(const std::string& base);

// Moves the database file path and its -wal and -shm companions (those that exist) to aside,
// aside-wal and aside-shm. Nothing is deleted.
bool MoveAside(const std::string& path, const std::string& aside, std::string* error);

// Deletes path and its -wal and -shm companions; missing files are not an error.
bool RemoveWithCompanions(const std::string& path, std::string* error);

}  // namespace PrefsFiles
