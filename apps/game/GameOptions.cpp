#include "game/GameOptions.h"

#include "game/SettingsLocation.h"

const char* const GameUsage = "usage: ivromel-game [--config PATH] [--scores PATH]\n"
                              "  --config PATH  read and save the settings in PATH instead of\n"
                              "                 $XDG_CONFIG_HOME/ivromel/config.xml (~/.config/ivromel/config.xml)\n"
                              "  --scores PATH  read and save the high scores in PATH instead of\n"
                              "                 $XDG_DATA_HOME/ivromel/scores.xml (~/.local/share/ivromel/scores.xml)\n"
                              "  --help         print this and exit\n";

namespace {

//! An option that names a file: "--name PATH" or "--name=PATH".
struct SPathOption {
  const char* Name;
  const char* Needs;
  std::filesystem::path SGameOptions::*Field;
};

const SPathOption pathOptions[] = {
    {"--config", "--config needs the path of a settings file", &SGameOptions::SettingsFile},
    {"--scores", "--scores needs the path of a high-score file", &SGameOptions::ScoresFile},
};

} // namespace

bool parseGameOptions(int argc, const char* const* argv, SGameOptions& options, std::string& error) {
  options = SGameOptions();
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      options.Help = true;
      continue;
    }
    const SPathOption* option = nullptr;
    std::string path;
    for (const SPathOption& candidate : pathOptions) {
      const std::string prefix = std::string(candidate.Name) + "=";
      if (argument == candidate.Name) {
        if (i + 1 >= argc) {
          error = candidate.Needs;
          return false;
        }
        path = argv[++i];
      } else if (argument.compare(0, prefix.size(), prefix) == 0) {
        path = argument.substr(prefix.size());
      } else {
        continue;
      }
      option = &candidate;
      break;
    }
    if (!option) {
      error = "unknown argument " + argument;
      return false;
    }
    if (path.empty()) {
      error = option->Needs;
      return false;
    }
    options.*(option->Field) = path;
  }
  if (options.SettingsFile.empty())
    options.SettingsFile = defaultSettingsFile();
  if (options.ScoresFile.empty())
    options.ScoresFile = defaultScoresFile();
  return true;
}
