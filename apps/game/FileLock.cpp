/*
 * Takes an exclusive flock in the constructor by trying every 5 ms until the deadline, and gives
 * it up in the destructor by closing the descriptor.
 */
#include "game/FileLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

CFileLock::CFileLock(const std::filesystem::path& lockFile, std::chrono::milliseconds wait) {
  // O_CLOEXEC keeps a program started by exec from inheriting the descriptor and with it the lock.
  const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    _error = "cannot open the lock file " + lockFile.string() + ": " + std::strerror(errno);
    return;
  }
  const std::chrono::steady_clock::time_point until = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      _fd = fd;
      return;
    }
    // Copied at once, since later calls may change errno.
    const int code = errno;
    if ((code != EWOULDBLOCK && code != EINTR) || std::chrono::steady_clock::now() >= until) {
      _error = code == EWOULDBLOCK ? lockFile.string() + " is held by another copy of the game"
                                   : "cannot lock " + lockFile.string() + ": " + std::strerror(code);
      ::close(fd);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

CFileLock::~CFileLock() {
  if (_fd >= 0)
    ::close(_fd);
}
