#include "game/SettingsKeeper.h"

#include "CGameEngine.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "corvane/text/WideText.h"

#include <string>

CSettingsKeeper::CSettingsKeeper(const std::filesystem::path& file, const SGameSettings& settings)
    : _file(file), _settings(settings) {}

bool CSettingsKeeper::save(const SGameSettings& settings) {
  _settings = settings;
  std::string error;
  if (writeSettings(_file, _settings, error)) {
    cvn::Logger::log(cvn::Notice) << "Settings written to " << _file.string();
    return true;
  }
  cvn::Logger::log(cvn::Error) << "Could not write the settings to " << _file.string() << ": " << error;
  // The reason names the file, whose path need not be UTF-8.
  CGameEngine::getInstance().showMessageBox(L"Settings not saved",
                                            cvn::toWideReplacing("They stay for this game only: " + error).c_str());
  return false;
}
