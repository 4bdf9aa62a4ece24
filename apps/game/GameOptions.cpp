#include "game/GameOptions.h"

#include "game/SettingsLocation.h"

const char* const GameUsage = "usage: ivromel-game [--config PATH]\n"
                              "  --config PATH  read and save the settings in PATH instead of\n"
                              "                 $XDG_CONFIG_HOME/ivromel/config.xml (~/.config/ivromel/config.xml)\n"
                              "  --help         print this and exit\n";

bool parseGameOptions(int argc, const char* const* argv, SGameOptions& options, std::string& error) {
  options = SGameOptions();
  bool configGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const std::string prefix = "--config=";
    if (argument == "--help" || argument == "-h") {
      options.Help = true;
    } else if (argument == "--config" || argument.compare(0, prefix.size(), prefix) == 0) {
      std::string path;
      if (argument == "--config") {
        if (i + 1 >= argc) {
          error = "--config needs the path of a settings file";
          return false;
        }
        path = argv[++i];
      } else {
        path = argument.substr(prefix.size());
      }
      if (path.empty()) {
        error = "--config needs the path of a settings file";
        return false;
      }
      options.SettingsFile = path;
      configGiven = true;
    } else {
      error = "unknown argument " + argument;
      return false;
    }
  }
  if (!configGiven)
    options.SettingsFile = defaultSettingsFile();
  return true;
}
