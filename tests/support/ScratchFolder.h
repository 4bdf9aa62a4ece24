#ifndef TESTS_SUPPORT_SCRATCHFOLDER_H
#define TESTS_SUPPORT_SCRATCHFOLDER_H

#include <filesystem>
#include <string>
#include <unistd.h>

namespace test {

//! Makes a fresh folder of the test process's own the working directory, so
//! that files the engine writes there (screenshots, "Test.png") cannot meet
//! those of tests running beside it; back in the previous folder afterwards.
class CScratchFolder {
public:
  CScratchFolder()
      : _previous(std::filesystem::current_path()),
        _folder(std::filesystem::temp_directory_path() / ("ivromel-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(_folder);
    std::filesystem::current_path(_folder);
  }
  ~CScratchFolder() {
    std::filesystem::current_path(_previous);
    std::filesystem::remove_all(_folder);
  }
  CScratchFolder(const CScratchFolder&) = delete;
  CScratchFolder& operator=(const CScratchFolder&) = delete;

  const std::filesystem::path& path() const { return _folder; }

private:
  std::filesystem::path _previous;
  std::filesystem::path _folder;
};

} // namespace test

#endif
