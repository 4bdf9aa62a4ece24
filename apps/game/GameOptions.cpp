#include "game/GameOptions.h"

#include "game/SettingsLocation.h"

const char* const GameUsage = "usage: ivromel-game [--config PATH] [--fps N] [--frames N]\n"
                              "  --config PATH  read and save the settings in PATH instead of\n"
                              "                 $XDG_CONFIG_HOME/ivromel/config.xml (~/.config/ivromel/config.xml)\n"
                              "  --fps N        draw at most N frames a second (0: no limit; without it 60,\n"
                              "                 or the display's refresh when vsync is on)\n"
                              "  --frames N     end the game after N frames\n"
                              "  --help         print this and exit\n";

namespace {

//! A whole number of at most nine digits.
bool wholeNumber(const std::string& text, unsigned& value) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  value = static_cast<unsigned>(std::stoul(text));
  return true;
}

} // namespace

unsigned frameRateLimit(const SGameOptions& options, bool vsyncOn) {
  if (options.FrameRate)
    return *options.FrameRate;
  return vsyncOn ? 0 : DefaultFrameRate;
}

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
    } else if (argument == "--fps" || argument == "--frames" || argument.rfind("--fps=", 0) == 0 ||
               argument.rfind("--frames=", 0) == 0) {
      const size_t equals = argument.find('=');
      const std::string name = argument.substr(0, equals);
      std::string value;
      if (equals != std::string::npos)
        value = argument.substr(equals + 1);
      else if (i + 1 < argc)
        value = argv[++i];
      unsigned number = 0;
      if (!wholeNumber(value, number)) {
        error = name + " needs a whole number, not " + (value.empty() ? "nothing" : "\"" + value + "\"");
        return false;
      }
      if (name == "--fps")
        options.FrameRate = number;
      else
        options.Frames = number;
    } else {
      error = "unknown argument " + argument;
      return false;
    }
  }
  if (!configGiven)
    options.SettingsFile = defaultSettingsFile();
  return true;
}
