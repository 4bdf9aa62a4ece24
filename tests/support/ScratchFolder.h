#ifndef IVROMEL_TESTS_SUPPORT_SCRATCHFOLDER_H
#define IVROMEL_TESTS_SUPPORT_SCRATCHFOLDER_H

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace test {

//! A fresh folder of its own under the system's temporary folder, a name no
//! other instance has (in this process or another), removed with all it holds
//! at the end. By default it is also made the working directory, so that files
//! the engine writes there (screenshots, "Test.png") cannot meet those of tests
//! running beside it; back in the previous folder afterwards. With
//! IVROMEL_KEEP_SCRATCH set the folder stays, to look at after a failure.
class CScratchFolder {
public:
  enum EWorkingDirectory { MadeWorkingDirectory, NotWorkingDirectory };

  explicit CScratchFolder(EWorkingDirectory use = MadeWorkingDirectory, const std::string& stem = "ivromel")
      : _previous(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
      throw std::runtime_error("cannot make a scratch folder like " + pattern);
    _folder = pattern;
    if (use == MadeWorkingDirectory) {
      std::filesystem::current_path(_folder);
      _changedFolder = true;
    }
  }
  ~CScratchFolder() {
    std::error_code ignored;
    if (_changedFolder)
      std::filesystem::current_path(_previous, ignored);
    if (!std::getenv("IVROMEL_KEEP_SCRATCH"))
      std::filesystem::remove_all(_folder, ignored);
  }
  CScratchFolder(const CScratchFolder&) = delete;
  CScratchFolder& operator=(const CScratchFolder&) = delete;

  const std::filesystem::path& path() const { return _folder; }
  std::filesystem::path operator/(const std::filesystem::path& entry) const { return _folder / entry; }

private:
  std::filesystem::path _previous;
  std::filesystem::path _folder;
  bool _changedFolder = false;
};

//! Where the tests leave pictures for a person to look at (kept after the
//! test): the folder of that name under ivromel-pictures in the system's
//! temporary folder.
inline std::filesystem::path pictureFolder(const std::string& name) {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "ivromel-pictures" / name;
  std::filesystem::create_directories(folder);
  return folder;
}

} // namespace test

#endif
