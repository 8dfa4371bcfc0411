// The record file on a POSIX file system: read without blocking, replaced whole through links, kept aside, locked against other copies.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "records/record_storage.h"

// Plain C++ and POSIX calls only. What it promises, beyond RecordStorage:
// - Links: a symbolic link is followed to the real file, and the temporary file
//   is written beside that file and renamed there, so the link stays a link. A
//   file with more than one hard link is rewritten in place (its bytes, then
//   its length, then a sync), so every name keeps seeing it.
// - Atomic: otherwise the new bytes go to an unnamed temporary file in the real
//   file's folder (O_TMPFILE where the file system has it, else a file named
//   <file>.new-<pid>-<n>), which is synced, named and renamed over the file;
//   the folder is synced after.
// - Leftovers: named temporaries of processes that no longer run are removed
//   whenever the file is read.
// - Lock: an exclusive flock on the real file's folder (the file itself is
//   replaced by every write, so it cannot carry the lock), polled for at most
//   lockWait; where the file system has no flock the file is used unlocked.
// - Never blocks on a named pipe, a device or a folder at the path: anything but
//   a plain file is reported as one that cannot be opened, and left alone.
class PosixFiles : public RecordStorage {
public:
  static constexpr std::chrono::milliseconds kLockWait{200};

  explicit PosixFiles(std::chrono::milliseconds lockWait = kLockWait) : lockWait_(lockWait) {}

  std::unique_ptr<Lock> lock(const std::string& path, std::string& reason) override;
  Reading read(const std::string& path, std::size_t maxBytes) override;
  Outcome replace(const std::string& path, const std::string& text) override;
  Outcome keepAside(const std::string& path) override;

  // Where a chain of symbolic links starting at path ends (path itself when
  // it is no link); the end may not exist yet.
  static std::string followLinks(const std::string& path);

private:
  std::chrono::milliseconds lockWait_;
};
