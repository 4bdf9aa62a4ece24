/*
 * Saves pictures under names that are still free. One function scans a folder for the highest
 * number in use, from which a caller can derive the next name. The other has the driver encode the
 * picture into memory and then creates the file itself, so a name taken in the meantime comes back
 * as Exists instead of being overwritten.
 */
#include "corvane/video/ImageFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <IVideoDriver.h>
#include <IWriteFile.h>
#include <unistd.h>
#include <vector>

namespace cvn {

namespace {

//! A file of the 3D library that keeps what is written in memory.
class CBytesWriteFile : public irr::io::IWriteFile {
public:
  explicit CBytesWriteFile(const irr::io::path& name) : _name(name) {}

  irr::s32 write(const void* buffer, irr::u32 sizeToWrite) override {
    const std::uint8_t* bytes = static_cast<const std::uint8_t*>(buffer);
    // Grows only when the write passes the end: with 10 bytes held and _pos at 4, writing 8 gives
    // 12. A gap left by seeking past the end is filled with zeros.
    if (_pos + sizeToWrite > _bytes.size())
      _bytes.resize(_pos + sizeToWrite);
    std::memcpy(_bytes.data() + _pos, bytes, sizeToWrite);
    _pos += sizeToWrite;
    return static_cast<irr::s32>(sizeToWrite);
  }
  bool seek(long finalPos, bool relativeMovement) override {
    const long target = relativeMovement ? static_cast<long>(_pos) + finalPos : finalPos;
    if (target < 0)
      return false;
    _pos = static_cast<std::size_t>(target);
    return true;
  }
  long getPos() const override { return static_cast<long>(_pos); }
  const irr::io::path& getFileName() const override { return _name; }

  const std::vector<std::uint8_t>& bytes() const { return _bytes; }

private:
  irr::io::path _name;
  std::vector<std::uint8_t> _bytes;
  std::size_t _pos = 0;
};

} // namespace

unsigned highestNumberedFile(const std::string& stem, const std::string& extension) {
  namespace fs = std::filesystem;
  const fs::path stemPath(stem);
  const fs::path folder = stemPath.has_parent_path() ? stemPath.parent_path() : fs::path(".");
  const std::string prefix = stemPath.filename().string();
  unsigned highest = 0;
  std::error_code error;
  // The error_code overloads don't throw for a missing or unreadable folder: the loop ends and the
  // highest number found so far stands.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    // The length test comes first: it demands at least one character between prefix and extension,
    // and keeps the subtractions below from wrapping around.
    if (name.size() <= prefix.size() + extension.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
      continue;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - extension.size());
    // Nine digits, at most 999999999, fit an unsigned, so std::stoul cannot throw here. Leading
    // zeros are accepted: "007" counts as 7.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
      continue;
    highest = std::max(highest, static_cast<unsigned>(std::stoul(digits)));
  }
  return highest;
}

EWriteResult writeNewImageFile(irr::video::IVideoDriver* driver, irr::video::IImage* image, const std::string& path,
                               std::string& problem) {
  // Encoding into memory first means that a failure there leaves no file behind.
  CBytesWriteFile encoded(path.c_str());
  if (!driver->writeImageToFile(image, &encoded, 0) || encoded.bytes().empty()) {
    problem = "the driver could not encode the picture";
    return EWriteResult::Failed;
  }
  // O_EXCL makes the check for an existing file and the creation one step, so no other process can
  // slip in between.
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (file < 0) {
    if (errno == EEXIST)
      return EWriteResult::Exists;
    problem = std::strerror(errno);
    return EWriteResult::Failed;
  }
  const std::vector<std::uint8_t>& bytes = encoded.bytes();
  std::size_t written = 0;
  // A single write may take only part of the bytes; the loop goes on from where it stopped.
  while (written < bytes.size()) {
    const ssize_t count = ::write(file, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR)
      continue;
    if (count <= 0) {
      // The reason is copied before close and unlink, which may change errno. Removing the partial
      // file frees the name again.
      problem = std::strerror(errno);
      ::close(file);
      ::unlink(path.c_str());
      return EWriteResult::Failed;
    }
    written += static_cast<std::size_t>(count);
  }
  // Some file systems report a failed write only on close, so the file counts as written only
  // after this succeeds.
  if (::close(file) != 0) {
    problem = std::strerror(errno);
    ::unlink(path.c_str());
    return EWriteResult::Failed;
  }
  return EWriteResult::Written;
}

} // namespace cvn
