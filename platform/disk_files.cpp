// File access through POSIX calls, so that a write can be flushed to disk before the rename
// that makes it visible.
#include "platform/disk_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace platform {
namespace {

// A temporary file is its target's name, this, and six letters or digits.
constexpr std::string_view kTempInfix = ".tmp.";
constexpr std::size_t kTempSuffix = 6;
constexpr int kTempAttempts = 64;

// Reads and replaces whole files, reporting failure by an empty result or false. A write fills a
// temporary file beside the target, flushes it and renames it over the target, so a reader finds
// the old content or the new, not a part. The methods use paths as given and do not prepend
// directory_.
void makeDirectories(const std::string& path) {
  // Starting at 1 skips a leading slash: "/a/b" makes "/a", then "/a/b". A directory that already
  // exists just makes mkdir fail, which is ignored.
  for (std::size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      const std::string prefix = path.substr(0, i);
      ::mkdir(prefix.c_str(), 0755);
    }
  }
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    // write() may take fewer bytes than asked, so the loop goes on with the rest; EINTR means none
    // were taken.
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string directoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  // "/x/a" gives "/x", "/a" gives "/" and "a" gives ".".
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

bool isTemporaryName(std::string_view name) {
  const auto at = name.rfind(kTempInfix);
  if (at == std::string_view::npos || at == 0) return false;
  const std::string_view suffix = name.substr(at + kTempInfix.size());
  return suffix.size() == kTempSuffix &&
         std::all_of(suffix.begin(), suffix.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
         });
}

// Renames without replacing: where the file system cannot, a hard link and an unlink.
bool renameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

}  // namespace

DiskFiles::DiskFiles(std::string directory)
    : directory_(std::move(directory)), names_(std::random_device{}()) {
  while (directory_.size() > 1 && directory_.back() == '/') directory_.pop_back();
  makeDirectories(directory_);
}

DiskFiles::~DiskFiles() {
  if (lockFd_ >= 0) ::close(lockFd_);
}

DiskFiles::Lock DiskFiles::lock() {
  if (takeLock()) {
    removeLeftovers();
    return Lock::Held;
  }
  return lockedOut_ ? Lock::InUse : Lock::Unavailable;
}

bool DiskFiles::takeLock() {
  if (lockFd_ >= 0) ::close(lockFd_);
  lockFd_ = -1;
  const std::string path = directory_ + "/" + kLockFile;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    lockedOut_ = errno == EWOULDBLOCK;
    ::close(fd);
    return false;
  }
  lockFd_ = fd;
  locked_ = true;
  return true;
}

void DiskFiles::removeLeftovers() const {
  DIR* dir = ::opendir(directory_.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    if (!isTemporaryName(entry->d_name)) continue;
    const std::string path = directory_ + "/" + entry->d_name;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(path.c_str());
  }
  ::closedir(dir);
}

bool DiskFiles::exists(const std::string& path) const {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

FileRead DiskFiles::read(const std::string& path, std::size_t limit) const {
  using Status = FileRead::Status;
  FileRead result;
  const auto unreadable = [&] {
    unreadable_.insert(path);
    if (events_.unreadable) events_.unreadable();
    result.status = Status::Unreadable;
    result.bytes.clear();
    return result;
  };
  // Not blocking: a pipe in the file's place must not stop the game before its type is seen.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      unreadable_.erase(path);
      result.status = Status::Absent;
      return result;
    }
    if (errno == ENXIO) {  // a socket
      result.status = Status::NotAFile;
      return result;
    }
    return unreadable();
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    ::close(fd);
    return unreadable();
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    result.status = Status::NotAFile;
    return result;
  }
  // Never more than the limit and one byte, which tells a file over the limit.
  const std::size_t cap = limit == SIZE_MAX ? limit : limit + 1;
  result.bytes.resize(std::min(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)), cap));
  std::size_t filled = 0;
  for (;;) {
    if (filled == result.bytes.size()) {
      // The file may have grown since fstat: look on, a little at a time, up to the cap.
      if (filled >= cap) break;
      result.bytes.resize(std::min(cap, filled + 4096));
    }
    const ssize_t n = ::read(fd, result.bytes.data() + filled, result.bytes.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return unreadable();
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  ::close(fd);
  result.bytes.resize(filled);
  if (filled > limit) {
    result.bytes.resize(limit);
    result.status = Status::TooLarge;
    return result;
  }
  unreadable_.erase(path);
  result.status = Status::Read;
  return result;
}

void DiskFiles::recreateDirectory() {
  struct stat info {};
  if (::stat(directory_.c_str(), &info) == 0 || errno != ENOENT) return;
  makeDirectories(directory_);
  // The old lock went with the old directory: another game may have taken the new one.
  if (locked_) takeLock();
}

bool DiskFiles::write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  if (lockedOut_ || unreadable_.count(path) != 0) return false;
  recreateDirectory();
  if (lockedOut_) return false;
  const bool written = (!faultHook_ || faultHook_(path)) && replace(path, bytes);
  if (events_.written) events_.written(written);
  return written;
}

bool DiskFiles::replace(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < kTempAttempts && fd < 0; ++attempt) {
    temp = path + std::string(kTempInfix);
    for (std::size_t i = 0; i < kTempSuffix; ++i) temp += kLetters[names_() % (sizeof kLetters - 1)];
    // A new file only: a name taken by anything, a planted link included, is passed over.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  const bool written = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable.
  const int dir = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool DiskFiles::move(const std::string& from, const std::string& to) {
  if (lockedOut_ || (faultHook_ && !faultHook_(from))) return false;
  if (!renameNoReplace(from, to)) return false;
  unreadable_.erase(from);
  if (events_.copyKept) events_.copyKept();
  return true;
}

}  // namespace platform
