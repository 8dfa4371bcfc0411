// The record storage on POSIX calls: a lock on the file itself, whole-file or in-place writes, kept copies, no blocking opens.
#include "platform/files/posix_files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

std::string folderOf(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The full path, for telling the player where.
std::string fullPath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) return path;
  std::string relative = path;
  while (relative.rfind("./", 0) == 0) relative.erase(0, 2);
  return std::string(cwd) + (cwd[1] ? "/" : "") + relative;
}

std::string because(const std::string& path, const std::string& what) {
  return fullPath(path) + " (" + what + ")";
}
std::string because(const std::string& path, int error) { return because(path, std::strerror(error)); }

bool writeAll(int fd, const std::string& bytes, off_t at) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The file's first bytes, at most `most`, from its start.
bool readStart(int fd, std::size_t most, std::string& bytes) {
  bytes.assign(most, '\0');
  std::size_t got = 0;
  while (got < most) {
    const ssize_t n = pread(fd, bytes.data() + got, most - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return true;
}

// Makes a rename or a new name durable; a folder that cannot be synced changes nothing.
void syncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

enum class Got { Lock, Busy, NoLocks };

// An exclusive flock on fd, polled for until the deadline.
Got flockUntil(int fd, Clock::time_point deadline) {
  for (;;) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return Got::Lock;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return Got::NoLocks;
    if (Clock::now() >= deadline) return Got::Busy;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Opens the plain file at path (flags: O_RDONLY, or O_WRONLY | O_CREAT) and
// takes its flock. Once locked it must still be the file at path: a copy that
// held the lock meanwhile may have put another file there, whose lock is the
// one that counts. -1 with errno when it cannot be opened, or EWOULDBLOCK and
// got Busy when the lock stays taken until the deadline.
int lockedOpen(const std::string& path, int flags, Clock::time_point deadline, Got& got) {
  for (;;) {
    const int fd = open(path.c_str(), flags | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    struct stat mine;
    if (fstat(fd, &mine) != 0 || !S_ISREG(mine.st_mode)) {
      close(fd);
      errno = EINVAL;
      return -1;
    }
    got = flockUntil(fd, deadline);
    struct stat there;
    if (got == Got::NoLocks || (got == Got::Lock && lstat(path.c_str(), &there) == 0 &&
                                there.st_dev == mine.st_dev && there.st_ino == mine.st_ino))
      return fd;
    close(fd);
    if (got == Got::Busy || Clock::now() >= deadline) {
      got = Got::Busy;
      errno = EWOULDBLOCK;
      return -1;
    }
  }
}

// The file's bytes over the old ones. When they do not all go in, the old
// ones are put back, so that no mixture is left (not done). Once they are in,
// the write is done; a failure to cut or sync the file after that is the reason.
RecordStorage::Outcome rewriteInPlace(const std::string& real, const std::string& text) {
  const int fd = open(real.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {false, because(real, errno)};
  struct stat st;
  std::string old;
  int error = 0;
  if (fstat(fd, &st) != 0) {
    error = errno;
  } else if (!S_ISREG(st.st_mode)) {
    error = EINVAL;
  } else if (!readStart(fd, text.size(), old)) {
    error = errno;
  } else if (!writeAll(fd, text, 0)) {
    error = errno;
    writeAll(fd, old, 0);
    ftruncate(fd, st.st_size);
  }
  if (error) {
    close(fd);
    return {false, because(real, error)};
  }
  int doubt = 0;
  if (ftruncate(fd, static_cast<off_t>(text.size())) != 0 || fsync(fd) != 0) doubt = errno;
  if (close(fd) != 0 && !doubt) doubt = errno;
  return {true, doubt ? because(real, doubt) : std::string()};
}

// Whether the plain file at path holds exactly the bytes of fd.
bool holdsSameBytes(const std::string& path, int fd) {
  const int other = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (other < 0) return false;
  struct stat a, b;
  bool same = fstat(fd, &a) == 0 && fstat(other, &b) == 0 && S_ISREG(b.st_mode) && a.st_size == b.st_size;
  char mine[65536], theirs[65536];
  for (off_t at = 0; same && at < a.st_size;) {
    const ssize_t n = pread(fd, mine, sizeof mine, at);
    same = n > 0 && pread(other, theirs, static_cast<std::size_t>(n), at) == n &&
           std::memcmp(mine, theirs, static_cast<std::size_t>(n)) == 0;
    at += n;
  }
  close(other);
  return same;
}

// A new file at keptPath with the bytes of fd; false with errno when it cannot be made.
bool copyTo(int fd, const std::string& keptPath) {
  const int out = open(keptPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (out < 0) return false;
  bool ok = true;
  char buffer[65536];
  for (off_t at = 0;;) {
    const ssize_t n = pread(fd, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (!writeAll(out, std::string(buffer, static_cast<std::size_t>(n)), at)) {
      ok = false;
      break;
    }
    at += n;
  }
  ok = ok && fsync(out) == 0;
  int error = errno;
  if (close(out) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    unlink(keptPath.c_str());
    errno = error;
  }
  return ok;
}

}  // namespace

// The lock's file: the record file, or while there is none its temporary.
class PosixFiles::FileLock : public RecordStorage::Lock {
public:
  FileLock(PosixFiles& files, int fd, bool onTemporary) : files_(files), fd(fd), onTemporary(onTemporary) {
    files_.held_ = this;
  }
  ~FileLock() override {
    if (fd >= 0) close(fd);  // closing lets the flock go
    if (files_.held_ == this) files_.held_ = nullptr;
  }

private:
  PosixFiles& files_;

public:
  int fd;  // -1: nothing to lock (whatever follows fails on its own)
  bool onTemporary;
};

std::string PosixFiles::followLinks(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st;
    if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    char target[PATH_MAX];
    const ssize_t n = readlink(current.c_str(), target, sizeof target - 1);
    if (n <= 0) return current;
    const std::string to(target, static_cast<std::size_t>(n));
    current = to[0] == '/' ? to : folderOf(current) + "/" + to;
  }
  return current;  // a loop: every call on it fails with ELOOP
}

std::unique_ptr<RecordStorage::Lock> PosixFiles::lock(const std::string& path, Wait wait,
                                                      std::string& reason) {
  const std::string real = followLinks(path);
  const std::string temporary = real + ".new";
  const Clock::time_point deadline =
      Clock::now() + (wait == Wait::BeforeExit ? exitLockWait_ : lockWait_);
  for (;;) {
    struct stat st;
    const bool missing = lstat(real.c_str(), &st) != 0;
    if ((missing && errno != ENOENT) || (!missing && !S_ISREG(st.st_mode)))
      return std::make_unique<FileLock>(*this, -1, false);  // the read says what is wrong
    Got got = Got::Lock;
    const int fd = lockedOpen(missing ? temporary : real, missing ? O_WRONLY | O_CREAT : O_RDONLY,
                              deadline, got);
    if (fd < 0 && got == Got::Busy) {
      reason = because(real, "another copy of the game keeps it locked");
      return nullptr;
    }
    if (fd < 0) return std::make_unique<FileLock>(*this, -1, false);
    if (missing && lstat(real.c_str(), &st) == 0) {
      // Made by another copy while this one waited: its lock is the file's now.
      if (got == Got::Lock) unlink(temporary.c_str());
      close(fd);
      continue;
    }
    if (got == Got::NoLocks)
      reason = because(real, "its file system keeps no locks, so copies of the game sharing it may lose results");
    return std::make_unique<FileLock>(*this, fd, missing);
  }
}

RecordStorage::Reading PosixFiles::read(const std::string& path, std::size_t maxBytes) {
  const std::string real = followLinks(path);
  Reading reading;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return reading;  // Missing
    reading.found = Found::CannotOpen;
    reading.reason = because(real, errno);
    return reading;
  }
  // Checked before opening: opening a named pipe for reading would wait for a writer.
  if (!S_ISREG(st.st_mode)) {
    reading.found = Found::CannotOpen;
    reading.reason = because(real, S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a plain file");
    return reading;
  }
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return reading;
    reading.found = Found::CannotOpen;
    reading.reason = because(real, errno);
    return reading;
  }
  reading.found = Found::CannotOpen;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {  // swapped since the check
    reading.reason = because(real, "not a plain file");
    close(fd);
    return reading;
  }
  // Read until two readings agree: a copy may be rewriting it in place.
  std::string text;
  std::string again;
  bool ok = readStart(fd, maxBytes + 1, text);
  for (int round = 0; ok && round < 20; ++round) {
    ok = readStart(fd, maxBytes + 1, again);
    if (!ok || again == text) break;
    text.swap(again);
  }
  const int error = errno;
  close(fd);
  if (!ok) {
    reading.reason = because(real, error);
    return reading;
  }
  reading.found = Found::Text;
  reading.whole = text.size() <= maxBytes;
  text.resize(std::min(text.size(), maxBytes));
  reading.text = std::move(text);
  return reading;
}

RecordStorage::Outcome PosixFiles::replace(const std::string& path, const std::string& text) {
  const std::string real = followLinks(path);
  struct stat old;
  if (lstat(real.c_str(), &old) != 0) {
    if (errno != ENOENT) return {false, because(real, errno)};
    return replaceWhole(real, -1, text);
  }
  if (!S_ISREG(old.st_mode)) return {false, because(real, "not a plain file")};
  // A file the player has made read-only stays as it is.
  if (faccessat(AT_FDCWD, real.c_str(), W_OK, AT_EACCESS) != 0) return {false, because(real, errno)};
  if (old.st_nlink == 1) {
    const Outcome whole = replaceWhole(real, static_cast<int>(old.st_mode & 07777), text);
    if (whole.done) return whole;
  }
  // Other names share the file, or no new file can be written beside it.
  return rewriteInPlace(real, text);
}

RecordStorage::Outcome PosixFiles::replaceWhole(const std::string& real, int mode, const std::string& text) {
  const std::string temporary = real + ".new";
  const bool lockedAlready = held_ && held_->fd >= 0 && held_->onTemporary;
  Got got = Got::Lock;
  const int fd = lockedAlready ? held_->fd
                               : lockedOpen(temporary, O_WRONLY | O_CREAT, Clock::now() + lockWait_, got);
  if (fd < 0) return {false, because(real, errno)};
  bool ok = (mode < 0 || fchmod(fd, static_cast<mode_t>(mode)) == 0) && writeAll(fd, text, 0) &&
            ftruncate(fd, static_cast<off_t>(text.size())) == 0 && fsync(fd) == 0;
  ok = ok && rename(temporary.c_str(), real.c_str()) == 0;
  if (!ok) {
    const int error = errno;
    unlink(temporary.c_str());
    if (!lockedAlready) close(fd);
    return {false, because(real, error)};
  }
  syncFolder(folderOf(real));
  // The new file keeps the lock: it was locked before it took the name.
  if (held_) {
    if (held_->fd >= 0 && held_->fd != fd) close(held_->fd);
    held_->fd = fd;
    held_->onTemporary = false;
  } else {
    close(fd);
  }
  return {true, {}};
}

RecordStorage::Outcome PosixFiles::keepAside(const std::string& path) {
  const std::string real = followLinks(path);
  const int fd = open(real.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return {true, {}};
    return {false, because(real, errno)};
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return {false, because(real, "not a plain file")};
  }
  Outcome outcome{false, because(real, "every name for a kept copy is taken")};
  for (int n = 0; n < 1000; ++n) {
    const std::string keptPath = real + ".bad" + (n == 0 ? "" : "." + std::to_string(n));
    if (copyTo(fd, keptPath)) {
      outcome = {true, {}};
      break;
    }
    if (errno != EEXIST) {
      outcome.reason = because(real, errno);
      break;
    }
    if (holdsSameBytes(keptPath, fd)) {  // kept already
      outcome = {true, {}};
      break;
    }
  }
  close(fd);
  return outcome;
}
