// The game's settings file ("config.xml") as a user may leave it after editing
// it by hand: read entry by entry, and what is read must write and read back
// as the same settings.
#include "game/GameStartup.h"
#include "game/SettingsFile.h"
#include "InputNames.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::silenceLog();
  static const bool filled = [] {
    fillKeyNames();
    fillInputTypeNames();
    registerGameDriverNames();
    return true;
  }();
  (void)filled;

  const SGameSettings read = settingsFromXml(std::string(reinterpret_cast<const char*>(data), size), "config.xml");
  const std::string written = settingsToXml(read);
  if (!(settingsFromXml(written, "config.xml") == read))
    std::abort();
  return 0;
}
