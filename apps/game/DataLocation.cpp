/*
 * Finds the folder the game reads its data from. findDataFolder() walks the ordered list
 * dataFolderCandidates() makes and stops at the first folder checkDataFolder() accepts, while
 * programFile() gives a program path of the kind that list is built from. A failed search returns
 * false and leaves folder untouched.
 */
#include "game/DataLocation.h"

#include <system_error>

namespace fs = std::filesystem;

// The closing null ends the loop in checkDataFolder(); a new entry goes before it.
const char* const RequiredDataFiles[] = {"images/hud.xml", "models/animated/yf19.b3d", "scripts/init_engine.lua",
                                         "levels/01_harbour.lua", nullptr};

bool checkDataFolder(const fs::path& folder, std::string& problem) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    problem = "the data folder " + folder.string() + " is not there";
    return false;
  }
  for (const char* const* file = RequiredDataFiles; *file; ++file)
    if (!fs::is_regular_file(folder / *file, error)) {
      problem = "the data folder " + folder.string() + " has no " + *file;
      return false;
    }
  return true;
}

std::vector<fs::path> dataFolderCandidates(const fs::path& option, const char* environment, const fs::path& program,
                                           const fs::path& working) {
  // An absolute option replaces working in the join: from /home/a, "data" gives /home/a/data but
  // /srv/data stays as it is.
  if (!option.empty())
    return {(working / option).lexically_normal()};
  if (environment && *environment)
    return {(working / environment).lexically_normal()};
  std::vector<fs::path> candidates;
  if (!program.empty()) {
    // /usr/bin/ivromel-game gives /usr, hence /usr/share/ivromel and /usr/data.
    const fs::path beside = program.parent_path().parent_path();
    candidates.push_back(beside / "share" / "ivromel");
    candidates.push_back(beside / "data");
  }
  candidates.push_back(working);
  return candidates;
}

bool findDataFolder(const fs::path& option, const char* environment, const fs::path& program, const fs::path& working,
                    fs::path& folder, std::string& problem) {
  const std::vector<fs::path> candidates = dataFolderCandidates(option, environment, program, working);
  const bool isExplicit = !option.empty() || (environment && *environment);
  std::string tried;
  for (const fs::path& candidate : candidates) {
    std::string why;
    if (checkDataFolder(candidate, why)) {
      folder = candidate;
      return true;
    }
    // An explicit folder is the only candidate, so its own problem is reported instead of a list
    // of places.
    if (isExplicit) {
      problem = why + (option.empty() ? " (IVROMEL_DATA_DIR)" : " (--data)");
      return false;
    }
    tried += (tried.empty() ? "" : ", ") + candidate.string();
  }
  problem = "no data folder of the game found: looked in " + tried + " (--data DIR or IVROMEL_DATA_DIR names one)";
  return false;
}

fs::path programFile() {
  std::error_code error;
  const fs::path file = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : file;
}
