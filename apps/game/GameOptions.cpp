#include "game/GameOptions.h"

#include "game/SettingsLocation.h"

const char* const GameUsage = "usage: ivromel-game [--config PATH] [--levels PATH] [--play]\n"
                              "  --config PATH  read and save the settings in PATH instead of\n"
                              "                 $XDG_CONFIG_HOME/ivromel/config.xml (~/.config/ivromel/config.xml)\n"
                              "  --levels PATH  play the level files of the folder PATH instead of the game's own\n"
                              "  --play         start the first level at once, without the main menu\n"
                              "  --help         print this and exit\n";

namespace {

//! "--name VALUE" or "--name=VALUE" at argument i (which moves past VALUE): true with the value
//! in value when the argument is that option, false otherwise; an empty or missing value is an error.
bool optionValue(const std::string& name, int argc, const char* const* argv, int& i, std::string& value, bool& failed) {
  const std::string argument = argv[i];
  const std::string prefix = name + "=";
  if (argument != name && argument.compare(0, prefix.size(), prefix) != 0)
    return false;
  if (argument == name)
    value = i + 1 < argc ? argv[++i] : "";
  else
    value = argument.substr(prefix.size());
  failed = value.empty();
  return true;
}

} // namespace

bool parseGameOptions(int argc, const char* const* argv, SGameOptions& options, std::string& error) {
  options = SGameOptions();
  bool configGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    std::string value;
    bool failed = false;
    if (argument == "--help" || argument == "-h") {
      options.Help = true;
    } else if (argument == "--play") {
      options.Play = true;
    } else if (optionValue("--config", argc, argv, i, value, failed)) {
      if (failed) {
        error = "--config needs the path of a settings file";
        return false;
      }
      options.SettingsFile = value;
      configGiven = true;
    } else if (optionValue("--levels", argc, argv, i, value, failed)) {
      if (failed) {
        error = "--levels needs the path of a folder of level files";
        return false;
      }
      options.LevelFolder = value;
    } else {
      error = "unknown argument " + argument;
      return false;
    }
  }
  if (!configGiven)
    options.SettingsFile = defaultSettingsFile();
  return true;
}
