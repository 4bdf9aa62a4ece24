/*
 * Turns the command line into frame settings and a help flag, stopping at the first bad argument.
 * Asking for help does not end the reading, so later arguments are still checked.
 */
#include "SGameOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

const char* const GameUsage = "usage: ivromel-game [--fps N] [--frames N]\n"
                              "  --fps N     draw at most N frames a second (default 60; 0: no limit)\n"
                              "  --frames N  end the game after N frames\n";

namespace {

bool wholeNumber(const char* text, unsigned& value) {
  // strtoul would skip leading blanks and accept a sign, so the first character must be a digit.
  if (!text || !*text || *text < '0' || *text > '9')
    return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long number = std::strtoul(text, &end, 10);
  // "60x" stops at the x and is refused. The limit check matters where unsigned long is wider than
  // unsigned.
  if (errno != 0 || *end != '\0' || number > std::numeric_limits<unsigned>::max())
    return false;
  value = static_cast<unsigned>(number);
  return true;
}

} // namespace

bool parseGameOptions(int argc, const char* const* argv, SGameOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const char* option = argv[i];
    if (std::strcmp(option, "--help") == 0 || std::strcmp(option, "-h") == 0) {
      options.Help = true;
      continue;
    }
    unsigned* target = nullptr;
    if (std::strcmp(option, "--fps") == 0)
      target = &options.FrameRate;
    else if (std::strcmp(option, "--frames") == 0)
      target = &options.Frames;
    if (!target) {
      error = std::string("unknown option ") + option;
      return false;
    }
    // Takes the next argument whatever it looks like: "--fps --frames" complains about the value
    // "--frames".
    const char* value = i + 1 < argc ? argv[++i] : nullptr;
    if (!wholeNumber(value, *target)) {
      error =
          std::string(option) + " needs a whole number, not " + (value ? "\"" + std::string(value) + "\"" : "nothing");
      return false;
    }
  }
  return true;
}
