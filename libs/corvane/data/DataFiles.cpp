/*
 * Reads data files whole into memory, runs the check for their kind on the bytes, then does the
 * same for the images they name. Failures travel upward as sentence fragments such as "is
 * missing", and loadCheckedData puts the path in front and logs them once. One list of candidate
 * paths serves both the checking of references and the listing of them, so the two agree on where
 * a named file may lie.
 */
#include "corvane/data/DataFiles.h"

#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace cvn {

namespace {

namespace fs = std::filesystem;

bool isImage(EDataKind kind) {
  return kind == EDataKind::PngImage || kind == EDataKind::JpegImage || kind == EDataKind::BmpImage;
}

//! Where the library looks for a file that data file names: as named, then
//! beside the data file (for a mesh, also by its bare name there).
std::vector<fs::path> candidatesFor(const std::string& dataPath, const std::string& name, EDataKind kind) {
  // For "media/a.b3d" naming "tex/b.png" this gives "tex/b.png", "media/tex/b.png" and
  // "media/b.png"; another kind of file gets the first two. An absolute name has itself as its
  // single candidate.
  const fs::path named(name);
  if (named.is_absolute())
    return {named};
  const fs::path folder = fs::path(dataPath).parent_path();
  std::vector<fs::path> candidates = {named, folder / named};
  if (kind == EDataKind::B3DMesh)
    candidates.push_back(folder / named.filename());
  return candidates;
}

//! Checks the images a data file names; empty when they are all sound.
std::string referencesProblem(const std::string& path, EDataKind kind, const std::vector<std::string>& references) {
  for (const std::string& name : references) {
    bool found = false;
    // Goes on after a match, so that every existing candidate must pass, not just the first.
    for (const fs::path& candidate : candidatesFor(path, name, kind)) {
      std::error_code error;
      if (!fs::exists(candidate, error))
        continue;
      found = true;
      const std::string file = candidate.lexically_normal().string();
      // The extension picks the check, so a PNG stored as ".jpg" is refused for lacking the JPEG
      // mark.
      const std::optional<EDataKind> referenced = dataKindOf(file);
      if (!referenced || !isImage(*referenced))
        return "names [" + file + "], which is not an image the engine reads (PNG, JPEG or BMP)";
      std::vector<std::uint8_t> bytes;
      std::string problem;
      if (!readDataFile(file, bytes, problem))
        return "names [" + file + "], which " + problem;
      const SDataCheck check = checkData(*referenced, bytes.data(), bytes.size());
      if (!check.sound())
        return "names [" + file + "], which is damaged: " + check.Problem;
    }
    // A mesh loads without a texture it cannot find; a font cannot.
    if (!found && kind != EDataKind::B3DMesh)
      return "names [" + name + "], which is missing";
  }
  return std::string();
}

} // namespace

// Writes problem only on failure; loadCheckedData relies on it staying empty after a good read.
bool readDataFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& problem) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (!fs::exists(status)) {
    problem = "is missing";
    return false;
  }
  if (!fs::is_regular_file(status)) {
    problem = "is not a regular file";
    return false;
  }
  const std::uintmax_t size = fs::file_size(path, error);
  if (error) {
    problem = "cannot be read: " + error.message();
    return false;
  }
  // Tested before the buffer is sized, so the limit also bounds the memory taken. A file of
  // exactly the limit passes.
  if (size > MaxDataFileSize) {
    problem = "is larger than " + std::to_string(MaxDataFileSize / (1024 * 1024)) + " MB";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  bytes.resize(static_cast<std::size_t>(size));
  // A file that shrank since its size was taken gives a short read, which fails here.
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    problem = std::string("cannot be read: ") + std::strerror(errno);
    return false;
  }
  return true;
}

bool loadCheckedData(const std::string& path, EDataKind kind, std::vector<std::uint8_t>& bytes) {
  std::string problem;
  if (readDataFile(path, bytes, problem)) {
    const SDataCheck check = checkData(kind, bytes.data(), bytes.size());
    // References are looked at only once the file itself is sound. An empty result from either
    // branch means success below.
    problem = check.sound() ? referencesProblem(path, kind, check.References) : "is damaged: " + check.Problem;
  }
  if (problem.empty())
    return true;
  Logger::log(Error) << "Data file [" << path << "] " << problem;
  return false;
}

std::vector<std::string> referencedFiles(const std::string& path, EDataKind kind,
                                         const std::vector<std::string>& references) {
  std::vector<std::string> files;
  // Can list one file twice: for a mesh naming a bare "b.png", the second and third candidates are
  // the same path.
  for (const std::string& name : references)
    for (const fs::path& candidate : candidatesFor(path, name, kind)) {
      std::error_code error;
      if (fs::exists(candidate, error))
        files.push_back(candidate.lexically_normal().string());
    }
  return files;
}

bool checkDataFile(const std::string& path) {
  const std::optional<EDataKind> kind = dataKindOf(path);
  if (!kind) {
    Logger::log(Error) << "Data file [" << path << "] is of a kind the engine does not read";
    return false;
  }
  std::vector<std::uint8_t> bytes;
  return loadCheckedData(path, *kind, bytes);
}

} // namespace cvn
