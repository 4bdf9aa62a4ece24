/*
 * Turns the command line into an SGameOptions. parseGameOptions() goes through the arguments once,
 * trying the plain flags, then the number options, then the path options, and stops at the first
 * error with a message for the user. The number and path options come from tables, so a new one of
 * either kind needs an entry there and a line in GameUsage. An option that takes its value from
 * the next argument moves the index past it, which keeps the loop from seeing the value as an
 * option.
 */
#include "game/GameOptions.h"

#include "game/SettingsLocation.h"

const char* const GameUsage = "usage: ivromel-game [--config PATH] [--scores PATH] [--levels PATH] [--data DIR]\n"
                              "                    [--play] [--fps N] [--frames N] [--verbose]\n"
                              "  --config PATH  read and save the settings in PATH instead of\n"
                              "                 $XDG_CONFIG_HOME/ivromel/config.xml (~/.config/ivromel/config.xml)\n"
                              "  --scores PATH  read and save the high scores in PATH instead of\n"
                              "                 $XDG_DATA_HOME/ivromel/scores.xml (~/.local/share/ivromel/scores.xml)\n"
                              "  --levels PATH  play the level files of the folder PATH instead of the game's own\n"
                              "  --data DIR     read the game's data from DIR (also IVROMEL_DATA_DIR=DIR); without\n"
                              "                 either, from ../share/ivromel beside the program, else ../data,\n"
                              "                 else the working folder\n"
                              "  --play         start the first level at once, without the main menu\n"
                              "  --fps N        draw at most N frames a second (0: no limit; without it 60,\n"
                              "                 or the display's refresh when vsync is on)\n"
                              "  --frames N     end the game after N frames\n"
                              "  --verbose      print every log record, not only warnings and errors; every\n"
                              "                 record also goes to $XDG_STATE_HOME/ivromel/ivromel-game.log\n"
                              "                 (~/.local/state/ivromel/), the last three runs kept\n"
                              "  --help         print this and exit\n"
                              "Screenshots (F12) go to $XDG_PICTURES_DIR/ivromel/ (~/Pictures/ivromel/).\n";

namespace {

//! An option that names a file: "--name PATH" or "--name=PATH".
struct SPathOption {
  const char* Name;
  const char* Needs;
  // A pointer to member, so that one loop can fill whichever field the entry names.
  std::filesystem::path SGameOptions::*Field;
};

const SPathOption pathOptions[] = {
    {"--config", "--config needs the path of a settings file", &SGameOptions::SettingsFile},
    {"--scores", "--scores needs the path of a high-score file", &SGameOptions::ScoresFile},
    {"--levels", "--levels needs the path of a folder of level files", &SGameOptions::LevelFolder},
    {"--data", "--data needs the path of the game's data folder", &SGameOptions::DataFolder},
};

//! An option that takes a whole number: "--name N" or "--name=N".
struct SNumberOption {
  const char* Name;
  void (*Store)(SGameOptions&, unsigned);
};

const SNumberOption numberOptions[] = {
    {"--fps", [](SGameOptions& o, unsigned n) { o.FrameRate = n; }},
    {"--frames", [](SGameOptions& o, unsigned n) { o.Frames = n; }},
};

//! A whole number of at most nine digits.
bool wholeNumber(const std::string& text, unsigned& value) {
  // Nine digits reach 999999999, which fits a 32-bit unsigned, so stoul cannot overflow. Signs and
  // blanks, which stoul would take, are refused here.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  value = static_cast<unsigned>(std::stoul(text));
  return true;
}

//! Reads argument (and maybe the next one) as a number option; false when it is none of them.
bool readNumberOption(int argc, const char* const* argv, int& i, SGameOptions& options, std::string& error,
                      bool& failed) {
  const std::string argument = argv[i];
  for (const SNumberOption& option : numberOptions) {
    // The = is part of the prefix, so --fpsx=3 is not taken for --fps.
    const std::string prefix = std::string(option.Name) + "=";
    std::string value;
    if (argument == option.Name) {
      // With nothing after the name, value stays empty and the check below refuses it. After
      // "--fps --verbose" the value is "--verbose", refused as well.
      if (i + 1 < argc)
        value = argv[++i];
    } else if (argument.compare(0, prefix.size(), prefix) == 0) {
      value = argument.substr(prefix.size());
    } else {
      continue;
    }
    unsigned number = 0;
    failed = !wholeNumber(value, number);
    if (failed)
      error =
          std::string(option.Name) + " needs a whole number, not " + (value.empty() ? "nothing" : "\"" + value + "\"");
    else
      option.Store(options, number);
    // True even when the value was bad: the argument was one of these options, and failed carries
    // the rest.
    return true;
  }
  return false;
}

} // namespace

unsigned frameRateLimit(const SGameOptions& options, bool vsyncOn, unsigned settingsRate) {
  // An explicit --fps 0 is a set value too and returns 0, no limit. Without --fps, a settings rate
  // of 60 gives 0 with vsync on and 60 with it off.
  if (options.FrameRate)
    return *options.FrameRate;
  return vsyncOn ? 0 : settingsRate;
}

bool parseGameOptions(int argc, const char* const* argv, SGameOptions& options, std::string& error) {
  // Clears whatever the caller had in options; after an error it holds what was read up to there.
  options = SGameOptions();
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      options.Help = true;
      continue;
    }
    if (argument == "--play") {
      options.Play = true;
      continue;
    }
    if (argument == "--verbose") {
      options.Verbose = true;
      continue;
    }
    bool failed = false;
    if (readNumberOption(argc, argv, i, options, error, failed)) {
      if (failed)
        return false;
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
    // Reached by a stray word and by a flag given a value, such as --play=1.
    if (!option) {
      error = "unknown argument " + argument;
      return false;
    }
    // Catches "--config=" and an empty argument after --config.
    if (path.empty()) {
      error = option->Needs;
      return false;
    }
    // A repeated option overwrites the earlier one: the last wins.
    options.*(option->Field) = path;
  }
  // Filled in last, so the defaults are looked up only for paths the user did not give; the level
  // and data folders stay empty when not given.
  if (options.SettingsFile.empty())
    options.SettingsFile = defaultSettingsFile();
  if (options.ScoresFile.empty())
    options.ScoresFile = defaultScoresFile();
  return true;
}
