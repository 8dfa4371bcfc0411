// The record storage on POSIX calls: links followed, atomic or in-place replacement, a folder lock, no blocking opens.
#include "platform/files/posix_files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

std::string folderOf(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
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

// Makes a rename or a new name durable; a folder that cannot be synced changes nothing.
void syncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// "<file>.new-<pid>-<n>": the name of a temporary file of process pid.
std::string temporaryName(const std::string& real, unsigned serial) {
  return real + ".new-" + std::to_string(getpid()) + "-" + std::to_string(serial);
}

// The pid in a temporary file's name after its "<file>.new-" prefix; 0 when the
// rest is not "<digits>-<digits>".
pid_t pidOfTemporary(const std::string& rest) {
  const std::string::size_type dash = rest.find('-');
  if (dash == 0 || dash == std::string::npos || dash + 1 == rest.size()) return 0;
  if (rest.find_first_not_of("0123456789-") != std::string::npos) return 0;
  if (rest.find('-', dash + 1) != std::string::npos) return 0;
  if (dash > 9) return 0;
  return static_cast<pid_t>(std::stol(rest.substr(0, dash)));
}

// Temporaries left beside the file by processes that were killed before they
// renamed them; those of processes still running are theirs to finish.
void removeLeftovers(const std::string& real) {
  const std::string folder = folderOf(real);
  const std::string prefix = nameOf(real) + ".new-";
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.rfind(prefix, 0) != 0) continue;
    const pid_t pid = pidOfTemporary(name.substr(prefix.size()));
    if (pid <= 0 || pid == getpid()) continue;
    if (kill(pid, 0) == 0 || errno != ESRCH) continue;
    unlinkat(dirfd(dir), name.c_str(), 0);
  }
  closedir(dir);
}

// A file with other hard links: its bytes are overwritten, then it is cut to
// their length, so every name keeps the same file.
RecordStorage::Outcome rewriteInPlace(const std::string& real, const struct stat& seen,
                                      const std::string& text) {
  const int fd = open(real.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {false, because(real, errno)};
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_ino == seen.st_ino &&
            st.st_dev == seen.st_dev;
  int error = ok ? 0 : EAGAIN;
  if (ok && !(writeAll(fd, text, 0) && ftruncate(fd, static_cast<off_t>(text.size())) == 0 &&
              fsync(fd) == 0)) {
    ok = false;
    error = errno;
  }
  if (close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) return {false, because(real, error)};
  return {true, {}};
}

// The bytes in a new file with no name yet; it gets one only once they are all
// on disk. -1 where the file system has no unnamed files.
int unnamedFile(const std::string& folder) {
  return open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

// Gives the unnamed file fd a temporary name beside real; false when it cannot.
bool nameUnnamed(int fd, const std::string& real, std::string& temporaryPath) {
  static unsigned serial = 0;
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporaryPath = temporaryName(real, serial++);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporaryPath.c_str(), AT_SYMLINK_FOLLOW) == 0)
      return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

// A new, empty named file beside real that no one else is using; -1 when the
// folder takes no new file.
int namedTemporary(const std::string& real, std::string& temporaryPath) {
  static unsigned serial = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporaryPath = temporaryName(real, serial++);
    const int fd = open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The bytes into a file (mode kept from the old file when there was one),
// synced; then renamed over real.
RecordStorage::Outcome replaceBeside(const std::string& real, const struct stat* old,
                                     const std::string& text) {
  const std::string folder = folderOf(real);
  std::string temporaryPath;
  bool named = false;
  int fd = unnamedFile(folder);
  if (fd < 0) {
    fd = namedTemporary(real, temporaryPath);
    named = fd >= 0;
  }
  if (fd < 0) return {false, because(real, errno)};

  bool ok = true;
  int error = 0;
  if (old) ok = fchmod(fd, old->st_mode & 07777) == 0;
  ok = ok && writeAll(fd, text, 0) && fsync(fd) == 0;
  if (ok && !named) {
    named = nameUnnamed(fd, real, temporaryPath);
    if (!named) {
      // No /proc to name it by: the same once more with a named file.
      close(fd);
      fd = namedTemporary(real, temporaryPath);
      if (fd < 0) return {false, because(real, errno)};
      named = true;
      if (old) ok = fchmod(fd, old->st_mode & 07777) == 0;
      ok = ok && writeAll(fd, text, 0) && fsync(fd) == 0;
    }
  }
  if (!ok) error = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && rename(temporaryPath.c_str(), real.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    if (named) unlink(temporaryPath.c_str());
    return {false, because(real, error)};
  }
  syncFolder(folder);
  return {true, {}};
}

// Copies the file's bytes to a new file at keptPath; for a file that other
// names share, which must stay where it is.
bool copyTo(const std::string& real, const std::string& keptPath, int& error) {
  const int in = open(real.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) {
    error = errno;
    return false;
  }
  const int out = open(keptPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (out < 0) {
    error = errno;
    close(in);
    return false;
  }
  bool ok = true;
  char buffer[65536];
  off_t at = 0;
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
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
  if (!ok) error = errno;
  close(in);
  if (close(out) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) unlink(keptPath.c_str());
  return ok;
}

class FolderLock : public RecordStorage::Lock {
public:
  explicit FolderLock(int fd) : fd_(fd) {}
  ~FolderLock() override {
    if (fd_ >= 0) close(fd_);  // closing lets the flock go
  }

private:
  int fd_;
};

}  // namespace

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

std::unique_ptr<RecordStorage::Lock> PosixFiles::lock(const std::string& path,
                                                      std::string& reason) {
  const std::string real = followLinks(path);
  const int fd = open(folderOf(real).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::make_unique<Lock>();  // nothing to lock: whatever follows fails alone
  const auto deadline = std::chrono::steady_clock::now() + lockWait_;
  for (;;) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return std::make_unique<FolderLock>(fd);
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      close(fd);
      return std::make_unique<Lock>();  // no locks on this file system
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  close(fd);
  reason = because(real, "another copy of the game keeps it locked");
  return nullptr;
}

RecordStorage::Reading PosixFiles::read(const std::string& path, std::size_t maxBytes) {
  const std::string real = followLinks(path);
  removeLeftovers(real);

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
  std::string text(maxBytes + 1, '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reading.reason = because(real, errno);
      close(fd);
      return reading;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  close(fd);
  reading.found = Found::Text;
  reading.whole = got <= maxBytes;
  text.resize(std::min(got, maxBytes));
  reading.text = std::move(text);
  return reading;
}

RecordStorage::Outcome PosixFiles::replace(const std::string& path, const std::string& text) {
  const std::string real = followLinks(path);
  struct stat old;
  if (lstat(real.c_str(), &old) != 0) {
    if (errno != ENOENT) return {false, because(real, errno)};
    return replaceBeside(real, nullptr, text);
  }
  if (!S_ISREG(old.st_mode)) return {false, because(real, "not a plain file")};
  // A file the player has made read-only stays as it is.
  if (faccessat(AT_FDCWD, real.c_str(), W_OK, AT_EACCESS) != 0) return {false, because(real, errno)};
  if (old.st_nlink > 1) return rewriteInPlace(real, old, text);
  return replaceBeside(real, &old, text);
}

RecordStorage::Outcome PosixFiles::keepAside(const std::string& path) {
  const std::string real = followLinks(path);
  struct stat st;
  if (lstat(real.c_str(), &st) != 0) {
    if (errno == ENOENT) return {true, {}};
    return {false, because(real, errno)};
  }
  int error = EEXIST;
  for (int n = 0; n < 1000; ++n) {
    const std::string keptPath = real + ".bad" + (n == 0 ? "" : "." + std::to_string(n));
    if (S_ISREG(st.st_mode) && st.st_nlink > 1) {
      // Shared with other names: a copy goes aside and the file stays.
      if (copyTo(real, keptPath, error)) return {true, {}};
      if (error == EEXIST) continue;
      return {false, because(real, error)};
    }
    if (link(real.c_str(), keptPath.c_str()) == 0) {
      unlink(real.c_str());  // if this fails the bytes are kept all the same
      return {true, {}};
    }
    error = errno;
    if (errno == EEXIST) continue;
    if (errno == ENOENT && access(real.c_str(), F_OK) != 0) return {true, {}};
    // No hard link here (a file system without them): rename, taking care
    // not to land on an earlier kept copy.
    struct stat taken;
    if (lstat(keptPath.c_str(), &taken) == 0) continue;
    if (rename(real.c_str(), keptPath.c_str()) == 0) return {true, {}};
    return {false, because(real, errno)};
  }
  return {false, because(real, "every name for a kept copy is taken")};
}
