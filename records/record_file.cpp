// Reading, atomically replacing and setting aside the record file with the C library's file calls.
#include "records/record_file.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "records/record_format.h"

namespace {

bool exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

std::string folderOf(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A new, empty file next to path that no one else is using; -1 when the folder
// takes no new file.
int createTemporary(const std::string& path, std::string& temporaryPath) {
  static unsigned serial = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporaryPath = path + ".new-" + std::to_string(getpid()) + "-" + std::to_string(serial++);
    const int fd = open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Makes the rename itself durable; a folder that cannot be synced changes nothing.
void syncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

RecordFileRead readRecordFile(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0)
    return {errno == ENOENT ? RecordFileState::Missing : RecordFileState::Unreadable, {}};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {RecordFileState::Unreadable, {}};
  const std::optional<RecordCounters> counters = parseRecordText(in);
  if (!counters) return {RecordFileState::Unreadable, {}};
  return {RecordFileState::Read, *counters};
}

bool writeRecordFile(const std::string& path, const RecordCounters& counters) {
  struct stat old;
  const bool hadFile = stat(path.c_str(), &old) == 0;
  if (hadFile && access(path.c_str(), W_OK) != 0) return false;

  std::string temporaryPath;
  const int fd = createTemporary(path, temporaryPath);
  if (fd < 0) return false;

  bool ok = true;
  if (hadFile && S_ISREG(old.st_mode)) ok = fchmod(fd, old.st_mode & 07777) == 0;
  ok = ok && writeAll(fd, formatRecordLine(counters));
  ok = ok && fsync(fd) == 0;
  ok = (close(fd) == 0) && ok;
  ok = ok && rename(temporaryPath.c_str(), path.c_str()) == 0;
  if (!ok) {
    unlink(temporaryPath.c_str());
    return false;
  }
  syncFolder(folderOf(path));
  return true;
}

bool keepRecordFileAside(const std::string& path) {
  for (int n = 0; n < 1000; ++n) {
    const std::string keptPath = path + ".bad" + (n == 0 ? "" : "." + std::to_string(n));
    if (link(path.c_str(), keptPath.c_str()) == 0) {
      unlink(path.c_str());  // if this fails the bytes are kept all the same
      return true;
    }
    if (errno == EEXIST) continue;
    if (errno == ENOENT) return !exists(path);
    // No hard link here (a folder, or a file system without them): rename,
    // taking care not to land on an earlier kept copy.
    if (exists(keptPath)) continue;
    return rename(path.c_str(), keptPath.c_str()) == 0;
  }
  return false;
}
