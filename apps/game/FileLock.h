#ifndef IVROMEL_GAME_FILELOCK_H
#define IVROMEL_GAME_FILELOCK_H

#include <chrono>
#include <filesystem>
#include <string>

//! An exclusive lock (flock) on a lock file, held while the object lives, so
//! that copies of the game running at once take turns at a file they share.
//! The lock file is made when missing and stays: removing it would let two
//! copies lock two different files.
class CFileLock {
public:
  //! Waits at most wait for another holder to let go; held() tells whether it did.
  CFileLock(const std::filesystem::path& lockFile, std::chrono::milliseconds wait);
  ~CFileLock();
  CFileLock(const CFileLock&) = delete;
  CFileLock& operator=(const CFileLock&) = delete;

  bool held() const { return _fd >= 0; }
  //! Why the lock is not held.
  const std::string& error() const { return _error; }

private:
  int _fd = -1;
  std::string _error;
};

#endif
