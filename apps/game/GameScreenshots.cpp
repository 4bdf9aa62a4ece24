/*
 * Sits in front of the device's event receiver and prepares the folder when the engine is about to
 * take a screenshot. install() hooks both in, OnEvent() marks an F12 press while it is passed on,
 * and the preparer reads that mark to decide whether to log.
 */
#include "game/GameScreenshots.h"

#include "CGameEngine.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"

#include <IrrlichtDevice.h>

#include <system_error>

namespace fs = std::filesystem;

CGameScreenshots::CGameScreenshots(CGameEngine& engine, const fs::path& folder, const fs::path& fallback)
    : _engine(engine), _folder(folder), _fallback(fallback) {}

CGameScreenshots::~CGameScreenshots() {
  // The preparer captures this, so it must not outlive the object.
  _engine.setScreenshotPreparer(nullptr);
  irr::IrrlichtDevice* device = _engine.getDevice();
  // Undone only while this object is still the receiver; one set later stays in place.
  if (device && device->getEventReceiver() == this)
    device->setEventReceiver(_next);
}

void CGameScreenshots::install() {
  _engine.setScreenshotBaseName((_folder / "screenshot").wstring());
  _engine.setScreenshotPreparer([this] {
    const fs::path folder = prepare();
    if (_keyHeading && !folder.empty())
      cvn::Logger::log(cvn::Notice) << "Screenshot (F12) into [" << folder.string() << "]";
  });
  if (irr::IrrlichtDevice* device = _engine.getDevice()) {
    _next = device->getEventReceiver();
    if (!_next)
      _next = &_engine;
    device->setEventReceiver(this);
  }
}

fs::path CGameScreenshots::prepare() {
  std::error_code error;
  // The first folder that exists or can be made wins; when both fail, the base name stays as it
  // was.
  for (const fs::path& folder : {_folder, _fallback}) {
    fs::create_directories(folder, error);
    if (!error) {
      _engine.setScreenshotBaseName((folder / "screenshot").wstring());
      return folder;
    }
    cvn::Logger::log(cvn::Warning) << "Could not make the screenshot folder [" << folder.string()
                                   << "]: " << error.message();
  }
  return fs::path();
}

bool CGameScreenshots::OnEvent(const irr::SEvent& event) {
  _keyHeading =
      event.EventType == irr::EET_KEY_INPUT_EVENT && event.KeyInput.PressedDown && event.KeyInput.Key == irr::KEY_F12;
  const bool used = _next ? _next->OnEvent(event) : _engine.OnEvent(event);
  _keyHeading = false;
  return used;
}
