/*
 * Looks for one relative script name under two roots, the working directory and the user's
 * settings folder, and runs what it finds through the console in that order.
 */
#include "script/StartupScripts.h"

#include "script/CScriptConsole.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

const char* const StartupScriptName = "scripts/init_engine.lua";

namespace {

//! The user's settings folder for the game, or empty without a home.
std::filesystem::path settingsFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // An empty value is not absolute either, so it falls through to HOME.
  if (config && std::filesystem::path(config).is_absolute())
    return std::filesystem::path(config) / "ivromel";
  const char* home = std::getenv("HOME");
  if (home && *home)
    return std::filesystem::path(home) / ".config" / "ivromel";
  return std::filesystem::path();
}

bool isFile(const std::filesystem::path& path) {
  // With an error_code the test gives false instead of throwing when the path cannot be examined.
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

} // namespace

std::vector<std::string> findStartupScripts() {
  std::vector<std::string> found;
  if (isFile(StartupScriptName))
    found.push_back(StartupScriptName);
  const std::filesystem::path settings = settingsFolder();
  // An empty folder would join to the bare relative name, and the working directory's script would
  // be found twice.
  if (!settings.empty() && isFile(settings / StartupScriptName))
    found.push_back((settings / StartupScriptName).string());
  return found;
}

void runStartupScripts(CScriptConsole& console) {
  for (const std::string& path : findStartupScripts())
    console.runFile(path);
}
