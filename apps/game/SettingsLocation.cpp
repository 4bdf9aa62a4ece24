#include "game/SettingsLocation.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {

std::filesystem::path homeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home)
    return home;
  if (const passwd* user = ::getpwuid(::getuid()))
    if (user->pw_dir && *user->pw_dir)
      return user->pw_dir;
  // Nowhere better: beside the program's data.
  return ".";
}

//! The folder an XDG variable names when it is an absolute path, else fallback under the home folder.
std::filesystem::path xdgFolder(const char* variable, const std::filesystem::path& fallback) {
  const char* folder = std::getenv(variable);
  if (folder && *folder && std::filesystem::path(folder).is_absolute())
    return folder;
  return homeFolder() / fallback;
}

} // namespace

std::filesystem::path defaultSettingsFile() {
  return xdgFolder("XDG_CONFIG_HOME", ".config") / "ivromel" / "config.xml";
}

std::filesystem::path defaultScoresFile() {
  return xdgFolder("XDG_DATA_HOME", std::filesystem::path(".local") / "share") / "ivromel" / "scores.xml";
}

std::filesystem::path defaultScreenshotFolder() { return xdgFolder("XDG_PICTURES_DIR", "Pictures") / "ivromel"; }

std::filesystem::path defaultLogFolder() {
  return xdgFolder("XDG_STATE_HOME", std::filesystem::path(".local") / "state") / "ivromel";
}
