/*
 * Replaces files whole, reads them with a size limit, and keeps copies of damaged ones. A write
 * first resolves symbolic links with writtenPath, then fills a locked temporary file beside the
 * target, flushes it, renames it over the target and flushes the folder. removeStaleTemporaries
 * later collects temporaries left by a run that was cut short, telling them by name, age and lock.
 * Damaged files go through keepDamagedAside to keepAside, which reuses an identical copy or makes
 * one with copyNew. The system-call helpers report through errno, so their callers save it before
 * making further calls.
 */
#include "game/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Set while the program's statics are initialised, on the clock that last_write_time uses, so the
// two can be compared directly.
const std::filesystem::file_time_type StartedAt = std::filesystem::file_time_type::clock::now();

// Shared by writeFileAtomically and removeStaleTemporaries: if the two used different infixes,
// leftovers would not be found.
const char* const TemporaryInfix = ".tmp-";
const char* const DamagedInfix = ".damaged-";

//! Writes every byte; false with errno set when a write fails.
bool writeAll(int fd, const std::string& contents) {
  // write may take fewer bytes than asked, so the rest is offered again: if 4 of 10 bytes go out,
  // next moves on by 4 and left becomes 6. Empty contents skip the loop and succeed.
  const char* next = contents.data();
  std::size_t left = contents.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, next, left);
    if (written < 0) {
      // A signal arrived before anything was written; the same bytes are simply tried again.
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
  // The mask drops the file-type bits of st_mode and keeps the permissions with the set-id and
  // sticky bits.
  if (::stat(file.c_str(), &old) == 0)
    return old.st_mode & 07777;
  // umask can be read only by setting it, so the second call puts the old value straight back.
  // With a mask of 022 the result is 0666 & ~022 = 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

//! Makes the rename itself last: the folder's entry is written to the disk too.
void syncFolder(const std::filesystem::path& folder) {
  // Failure here is not reported: the rename has already happened, and what is lost is just the
  // assurance that it outlasts a power cut.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0)
    return;
  ::fsync(fd);
  ::close(fd);
}

// A bare name such as "scores.txt" has an empty parent path, which cannot be opened or listed, so
// "." stands for it.
std::filesystem::path folderOf(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

//! Whether name is one mkstemp made from "prefix" + "XXXXXX".
bool isTemporaryName(const std::string& name, const std::string& prefix) {
  // The length must match exactly: for the prefix "a.tmp-", "a.tmp-Ab3xY9" passes while
  // "a.tmp-old" and "a.tmp-Ab3xY9.bak" do not.
  if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
    return false;
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
      return false;
  }
  return true;
}

} // namespace

bool makeFolderOf(const std::filesystem::path& file, std::string& error) {
  const std::filesystem::path folder = folderOf(file);
  // The error code decides, not the return value: create_directories also returns false when the
  // folder is already there.
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  if (made)
    error = "cannot create the folder " + folder.string() + ": " + made.message();
  return !made;
}

std::filesystem::path writtenPath(const std::filesystem::path& file) {
  std::filesystem::path current = file;
  // As many links as the system itself follows.
  for (int hops = 0; hops <= 40; ++hops) {
    std::error_code failed;
    // A path that does not exist is not a link either, so a new file, or the missing target of a
    // dangling link, is returned as the place to write.
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, failed)))
      return current;
    const std::filesystem::path target = std::filesystem::read_symlink(current, failed);
    if (failed)
      return current;
    // A relative target counts from the link's own folder: "saves/a" pointing to "../b" becomes
    // "saves/../b".
    current = target.is_absolute() ? target : folderOf(current) / target;
  }
  // Reached when the 41st path looked at is still a link; the empty path makes writeFileAtomically
  // report ELOOP.
  return std::filesystem::path();
}

bool writeFileAtomically(const std::filesystem::path& link, const std::string& contents, std::string& error) {
  const std::filesystem::path file = writtenPath(link);
  if (file.empty()) {
    error = "cannot write " + link.string() + ": " + std::strerror(ELOOP);
    return false;
  }
  const std::filesystem::path folder = folderOf(file);
  if (!makeFolderOf(file, error))
    return false;

  // The temporary shares the target's folder because rename cannot move a file from one file
  // system to another.
  const std::string pattern = (folder / (file.filename().string() + TemporaryInfix + "XXXXXX")).string();
  // mkstemp puts the chosen name into the buffer it is given, so it needs a writable,
  // null-terminated copy of the pattern.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    const int code = errno;
    error = "cannot create a temporary file in " + folder.string() + ": " + std::strerror(code);
    return false;
  }
  const std::string temporary(name.data());
  // Held until the file is closed: a later run sees that its writer is still at work.
  ::flock(fd, LOCK_EX);

  // The first step that fails names itself here, with errno as it left it.
  const char* failed = nullptr;
  // mkstemp creates the file readable by its owner alone; the target's permissions go on before
  // the rename so that the new file appears with them in place.
  if (::fchmod(fd, modeFor(file)) != 0)
    failed = "cannot set the permissions of ";
  else if (!writeAll(fd, contents))
    failed = "cannot write ";
  else if (::fsync(fd) != 0)
    failed = "cannot flush ";
  // Saved before close and unlink can change errno. The value means something only when failed is
  // set.
  int code = errno;
  // Comes after fsync: renaming first could leave the target's name on contents that had not
  // reached the disk.
  if (!failed && ::rename(temporary.c_str(), file.c_str()) != 0) {
    failed = "cannot rename over the old file ";
    code = errno;
  }
  // Flushed already: closing cannot lose what was written.
  ::close(fd);
  // The target has not been touched on this path, so removing the temporary restores the earlier
  // state.
  if (failed) {
    error = std::string(failed) + temporary + ": " + std::strerror(code);
    ::unlink(temporary.c_str());
    return false;
  }
  syncFolder(folder);
  return true;
}

SFileText readFileText(const std::filesystem::path& file, std::uintmax_t maxSize) {
  SFileText read;
  std::error_code status;
  // Missing is reported only when the check itself worked. If it failed, the code goes on to
  // file_size, whose error fills Problem.
  if (!std::filesystem::exists(file, status) && !status)
    return read;
  read.Size = std::filesystem::file_size(file, status);
  if (status) {
    read.State = SFileText::Unreadable;
    read.Problem = status.message();
    return read;
  }
  // The limit itself is allowed: with maxSize 100, 100 bytes are read and 101 are TooLarge. Size
  // stays set for the message.
  if (read.Size > maxSize) {
    read.State = SFileText::TooLarge;
    return read;
  }
  std::ifstream in(file, std::ios::binary);
  if (in)
    read.Text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // An empty file ends as Read with an empty Text. When opening fails Problem stays empty, which
  // unreadableProblem allows for.
  read.State = !in.is_open() || in.bad() ? SFileText::Unreadable : SFileText::Read;
  return read;
}

std::string unreadableProblem(const SFileText& read, const std::string& kind) {
  switch (read.State) {
  case SFileText::Unreadable:
    return read.Problem.empty() ? "cannot be read" : "cannot be read (" + read.Problem + ")";
  case SFileText::TooLarge:
    return std::to_string(read.Size) + " bytes is too large for a " + kind;
  case SFileText::Missing:
  case SFileText::Read:
    break;
  }
  return std::string();
}

namespace {

//! Whether the two files hold the same bytes.
bool sameBytes(const std::filesystem::path& one, const std::filesystem::path& other) {
  std::error_code failed;
  // A size that cannot be had comes back as the largest uintmax_t and so differs from a real one;
  // failed covers the case where both are missing and compare equal.
  if (std::filesystem::file_size(one, failed) != std::filesystem::file_size(other, failed) || failed)
    return false;
  std::ifstream a(one, std::ios::binary), b(other, std::ios::binary);
  if (!a || !b)
    return false;
  return std::equal(std::istreambuf_iterator<char>(a), std::istreambuf_iterator<char>(),
                    std::istreambuf_iterator<char>(b), std::istreambuf_iterator<char>());
}

//! Copies from into a new file copy; false with errno set when it cannot (EEXIST: the name is taken).
bool copyNew(int from, const std::filesystem::path& copy, mode_t mode) {
  // O_EXCL makes creation fail with EEXIST when the name is taken, so an existing file is not
  // overwritten. The rewind after it matters because keepAside passes the same descriptor on every
  // try.
  const int to = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL, mode);
  if (to < 0)
    return false;
  ::lseek(from, 0, SEEK_SET);
  char buffer[65536];
  bool copied = true;
  for (;;) {
    const ssize_t got = ::read(from, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0) {
      // Zero bytes is the end of the file and means success; a negative count is a read error.
      copied = got == 0;
      break;
    }
    if (!writeAll(to, std::string(buffer, static_cast<std::size_t>(got)))) {
      copied = false;
      break;
    }
  }
  copied = copied && ::fsync(to) == 0;
  // Kept across close and unlink, because keepAside chooses between another name and giving up by
  // errno.
  const int code = errno;
  ::close(to);
  if (!copied) {
    ::unlink(copy.c_str());
    errno = code;
  }
  return copied;
}

} // namespace

std::filesystem::path keepAside(const std::filesystem::path& file, std::time_t when, std::string& error, bool* made) {
  if (made)
    *made = false;
  const std::filesystem::path folder = folderOf(file);
  const std::string prefix = file.filename().string() + DamagedInfix;
  std::error_code listed;
  // Looks for an earlier copy first, so meeting the same damaged file again does not pile up
  // duplicates. A folder that cannot be listed just ends the search.
  for (std::filesystem::directory_iterator entry(folder, listed), end; !listed && entry != end; entry.increment(listed))
    if (entry->path().filename().string().rfind(prefix, 0) == 0 && entry->is_regular_file() &&
        sameBytes(entry->path(), file))
      return entry->path();

  const int from = ::open(file.c_str(), O_RDONLY);
  if (from < 0) {
    error = "cannot read " + file.string() + ": " + std::strerror(errno);
    return std::filesystem::path();
  }
  std::tm local{};
  localtime_r(&when, &local);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%dT%H-%M-%S", &local);
  const std::filesystem::path first = folder / (prefix + date);
  std::filesystem::path copy = first;
  // The first try has no number; later ones add "-2", "-3" and so on up to "-1000". An error other
  // than EEXIST stops at once, since another name would not help.
  for (int counter = 2; !copyNew(from, copy, modeFor(file)); ++counter) {
    if (errno != EEXIST || counter > 1000) {
      error = "cannot keep a copy as " + copy.string() + ": " + std::strerror(errno);
      ::close(from);
      return std::filesystem::path();
    }
    copy = first.string() + "-" + std::to_string(counter);
  }
  ::close(from);
  syncFolder(folder);
  if (made)
    *made = true;
  return copy;
}

std::filesystem::path keepDamagedAside(const std::filesystem::path& file, std::time_t now,
                                       std::vector<std::string>& warnings, bool onlyNew) {
  std::error_code status;
  if (!std::filesystem::is_regular_file(file, status))
    return std::filesystem::path();
  std::string error;
  bool made = false;
  std::filesystem::path copy = keepAside(file, now, error, &made);
  // A failed copy is reported whatever onlyNew says; onlyNew silences just the case where an
  // identical copy was already there.
  if (copy.empty())
    warnings.push_back(file.string() + ": the whole file: not all of it could be read; no copy could be kept (" +
                       error + ")");
  else if (made || !onlyNew)
    warnings.push_back(file.string() + ": the whole file: not all of it could be read; kept as it was in " +
                       copy.string());
  return copy;
}

std::filesystem::file_time_type runStart() { return StartedAt; }

std::vector<std::filesystem::path> removeStaleTemporaries(const std::filesystem::path& file,
                                                          std::filesystem::file_time_type startedBefore) {
  std::vector<std::filesystem::path> removed;
  std::vector<std::filesystem::path> places = {file};
  const std::filesystem::path target = writtenPath(file);
  if (!target.empty() && folderOf(target) != folderOf(file))
    places.push_back(target);
  for (const std::filesystem::path& place : places) {
    const std::string prefix = place.filename().string() + TemporaryInfix;
    std::error_code listed;
    for (std::filesystem::directory_iterator entry(folderOf(place), listed), end; !listed && entry != end;
         entry.increment(listed)) {
      std::error_code failed;
      // symlink_status does not follow links, so a link with a matching name is passed over. With
      // runStart() as the limit, files written since this run began are left alone.
      if (!isTemporaryName(entry->path().filename().string(), prefix) ||
          !std::filesystem::is_regular_file(entry->symlink_status(failed)) ||
          !(std::filesystem::last_write_time(entry->path(), failed) < startedBefore) || failed)
        continue;
      // The lock needs an open descriptor. LOCK_NB below makes a held lock fail at once instead of
      // waiting for the writer, and closing the descriptor releases the lock.
      const int fd = ::open(entry->path().c_str(), O_RDONLY | O_NOFOLLOW);
      if (fd < 0)
        continue;
      // A writer still at work holds its file locked.
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(entry->path().c_str()) == 0)
        removed.push_back(entry->path());
      ::close(fd);
    }
  }
  return removed;
}
