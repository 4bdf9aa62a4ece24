#include "game/SettingsKeeper.h"

#include "CGameEngine.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "corvane/text/WideText.h"
#include "game/AtomicFile.h"

#include <ctime>
#include <string>
#include <vector>

CSettingsKeeper::CSettingsKeeper(const std::filesystem::path& file, const SGameSettings& settings)
    : _file(file), _settings(settings) {}

bool CSettingsKeeper::save(const SGameSettings& settings) {
  _settings = settings;
  // What the file holds now may have been edited by hand since the start: a
  // copy of it is kept when this write would lose part of it, and without
  // that copy it is not written over.
  std::string error;
  std::error_code status;
  if (!readSettingsFile(_file).Warnings.empty() && std::filesystem::is_regular_file(_file, status)) {
    std::vector<std::string> kept;
    if (keepDamagedAside(_file, std::time(nullptr), kept, true).empty())
      error = "no copy of the damaged file could be kept aside";
    for (const std::string& warning : kept)
      cvn::Logger::log(cvn::Warning) << warning;
  }
  if (error.empty() && writeSettings(_file, _settings, error)) {
    cvn::Logger::log(cvn::Notice) << "Settings written to " << _file.string();
    return true;
  }
  cvn::Logger::log(cvn::Error) << "Could not write the settings to " << _file.string() << ": " << error;
  // The reason names the file, whose path need not be UTF-8.
  CGameEngine::getInstance().showMessageBox(L"Settings not saved",
                                            cvn::toWideReplacing("They stay for this game only: " + error).c_str());
  return false;
}
