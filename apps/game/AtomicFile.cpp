#include "game/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

//! Writes every byte; false with errno set when a write fails.
bool writeAll(int fd, const std::string& contents) {
  const char* next = contents.data();
  std::size_t left = contents.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, next, left);
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    next += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

//! The old file's permissions, or those a new file gets under the process's umask.
mode_t modeFor(const std::filesystem::path& file) {
  struct stat old;
  if (::stat(file.c_str(), &old) == 0)
    return old.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

//! Makes the rename itself last: the folder's entry is written to the disk too.
void syncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0)
    return;
  ::fsync(fd);
  ::close(fd);
}

} // namespace

bool writeFileAtomically(const std::filesystem::path& file, const std::string& contents, std::string& error) {
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  if (made) {
    error = "cannot create the folder " + folder.string() + ": " + made.message();
    return false;
  }

  const std::string pattern = (folder / (file.filename().string() + ".tmp-XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    const int code = errno;
    error = "cannot create a temporary file in " + folder.string() + ": " + std::strerror(code);
    return false;
  }
  const std::string temporary(name.data());

  // The first step that fails names itself here, with errno as it left it.
  const char* failed = nullptr;
  if (::fchmod(fd, modeFor(file)) != 0)
    failed = "cannot set the permissions of ";
  else if (!writeAll(fd, contents))
    failed = "cannot write ";
  else if (::fsync(fd) != 0)
    failed = "cannot flush ";
  int code = errno;
  if (::close(fd) != 0 && !failed) {
    failed = "cannot close ";
    code = errno;
  }
  if (!failed && ::rename(temporary.c_str(), file.c_str()) != 0) {
    failed = "cannot rename over the old file ";
    code = errno;
  }
  if (failed) {
    error = std::string(failed) + temporary + ": " + std::strerror(code);
    ::unlink(temporary.c_str());
    return false;
  }
  syncFolder(folder);
  return true;
}
