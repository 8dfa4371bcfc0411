// The record file on a POSIX file system: one lock per file whatever its name, whole-file replacement or an in-place rewrite, kept copies, no blocking opens.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "records/record_storage.h"

// Plain C++ and POSIX calls only. How it keeps its promises:
// - Lock: an exclusive flock on the record file itself, so every copy that
//   reaches the file, by whatever name or folder (hard links, symbolic links,
//   a folder it may enter but not list), asks for the same lock. Since a write
//   puts a new file in place of the old one, a copy that waited on the old file
//   finds on waking that the name leads elsewhere and asks again; the writer
//   locks the new file before it takes the name, so the lock never lapses.
//   While the file is missing its temporary "<file>.new" (below) is locked in
//   its place: whoever makes the file holds that lock until it is in place.
//   Waited for at most lockWait, or exitLockWait for the last write.
// - Whole-file write: the bytes go to "<file>.new" beside the real file (a
//   link is followed, so it stays a link), which is synced and renamed over the
//   file; the folder is synced after. Only a copy holding the lock uses
//   "<file>.new", so a program ended at the wrong moment leaves at most that
//   one file, which the next write takes over.
// - In place: a file with other hard links, or one beside which no new file
//   can be written (a folder the player may not add to), gets the new bytes
//   over its old ones in one write, then is cut to their length and synced.
//   When the write fails halfway the old bytes are put back. Once the new bytes
//   are in, the write counts as done, even if the sync then fails (told).
// - Reading: a copy without the lock may read a file mid-way through an
//   in-place rewrite, so every file is read until two readings agree.
// - Never blocks on a named pipe, a device or a folder at the path: anything but
//   a plain file is reported as one that cannot be opened, and left alone.
class PosixFiles : public RecordStorage {
public:
  static constexpr std::chrono::milliseconds kLockWait{200};
  static constexpr std::chrono::milliseconds kExitLockWait{5000};

  explicit PosixFiles(std::chrono::milliseconds lockWait = kLockWait,
                      std::chrono::milliseconds exitLockWait = kExitLockWait)
      : lockWait_(lockWait), exitLockWait_(exitLockWait) {}

  std::unique_ptr<Lock> lock(const std::string& path, Wait wait, std::string& reason) override;
  Reading read(const std::string& path, std::size_t maxBytes) override;
  Outcome replace(const std::string& path, const std::string& text) override;
  Outcome keepAside(const std::string& path) override;

  // Where a chain of symbolic links starting at path ends (path itself when
  // it is no link); the end may not exist yet.
  static std::string followLinks(const std::string& path);

private:
  class FileLock;
  // mode: the old file's, or -1 when there is none.
  Outcome replaceWhole(const std::string& real, int mode, const std::string& text);

  std::chrono::milliseconds lockWait_;
  std::chrono::milliseconds exitLockWait_;
  FileLock* held_ = nullptr;  // the lock while one lives
};
