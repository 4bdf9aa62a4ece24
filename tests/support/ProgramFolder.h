#ifndef IVROMEL_TESTS_SUPPORT_PROGRAMFOLDER_H
#define IVROMEL_TESTS_SUPPORT_PROGRAMFOLDER_H

#include "support/ProcessRun.h"
#include "support/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace test {

//! Where one run of a program (the game, the built-in suite, the example game)
//! keeps everything it reads and writes besides its own files: data/, its
//! working directory, with every folder of the build's data folder linked in
//! (the build puts only folders there: what lies loose beside them, a
//! screenshot or a settings file, was left by a program and is not taken), and
//! folders of its own for HOME and the XDG homes. So a screenshot left in the
//! build's data folder, or a config.xml in the user's ~/.config, changes
//! nothing, and what the run writes stays here.
class CProgramFolder {
public:
  CProgramFolder() : _scratch(CScratchFolder::NotWorkingDirectory, "ivromel-program") {
    namespace fs = std::filesystem;
    for (const fs::path& folder : {data(), configHome(), dataHome(), stateHome(), home(), pictures()})
      fs::create_directories(folder);
    for (const fs::directory_entry& entry : fs::directory_iterator(IVROMEL_DATA_DIR))
      if (entry.is_directory())
        fs::create_directory_symlink(entry.path(), data() / entry.path().filename());
  }

  const std::filesystem::path& root() const { return _scratch.path(); }
  std::filesystem::path data() const { return root() / "data"; }
  std::filesystem::path configHome() const { return root() / "config"; }
  std::filesystem::path dataHome() const { return root() / "share"; }
  std::filesystem::path stateHome() const { return root() / "state"; }
  std::filesystem::path home() const { return root() / "home"; }
  //! XDG_PICTURES_DIR: the game's screenshots go to its ivromel/.
  std::filesystem::path pictures() const { return root() / "pictures"; }

  //! Makes that folder of data/ ("sounds") a copy of its own instead of a
  //! link, so that the test can change the files in it.
  void copyData(const std::string& folder) const {
    std::filesystem::remove(data() / folder);
    std::filesystem::copy(std::filesystem::path(IVROMEL_DATA_DIR) / folder, data() / folder,
                          std::filesystem::copy_options::recursive);
  }

  //! The environment entries ("NAME=value") a run here gets over the test's
  //! own. The graphics driver's shader cache is not the program's: it stays
  //! where the test's user has it, warm.
  std::vector<std::string> environment() const {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* userHome = std::getenv("HOME");
    const std::string cacheHome = cache && *cache ? cache : std::string(userHome ? userHome : "/tmp") + "/.cache";
    return {"XDG_CONFIG_HOME=" + configHome().string(),
            "XDG_DATA_HOME=" + dataHome().string(),
            "XDG_STATE_HOME=" + stateHome().string(),
            "HOME=" + home().string(),
            "XDG_CACHE_HOME=" + cacheHome,
            "XDG_PICTURES_DIR=" + pictures().string(),
            "IVROMEL_DATA_DIR=" + data().string()};
  }

  //! Runs a shell command line in data/ with this folder's environment.
  SProcessResult run(const std::string& command) const {
    std::string line = "cd '" + data().string() + "' && env";
    for (const std::string& entry : environment())
      line += " '" + entry + "'";
    return runCommand(line + " " + command);
  }

private:
  CScratchFolder _scratch;
};

} // namespace test

#endif
