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

} // namespace

std::filesystem::path defaultSettingsFile() {
  std::filesystem::path base;
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  if (configHome && *configHome && std::filesystem::path(configHome).is_absolute())
    base = configHome;
  else
    base = homeFolder() / ".config";
  return base / "ivromel" / "config.xml";
}
