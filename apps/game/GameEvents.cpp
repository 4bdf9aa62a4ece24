/*
 * Stands between the device and the engine: each event is looked at for F5 and mouse presses, then
 * passed to the engine, whose answer is returned. Both fullscreen methods send their request
 * through requestWindowFullscreen() and log a warning when it fails; switchFullscreen() alone also
 * changes the settings.
 */
#include "game/GameEvents.h"

#include "CGameEngine.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "game/Fullscreen.h"
#include "game/GameFrontEnd.h"
#include "game/SettingsKeeper.h"
#include "platform/KeyState.h"

CGameEvents::CGameEvents(CGameEngine& engine, CSettingsKeeper& settings, CGameFrontEnd& frontEnd)
    : _engine(engine), _settings(settings), _frontEnd(frontEnd) {}

bool CGameEvents::OnEvent(const irr::SEvent& event) {
  // A key held down repeats its press: only the first one switches (the
  // engine's table of held keys is fed after this).
  if (event.EventType == irr::EET_KEY_INPUT_EVENT && event.KeyInput.PressedDown && event.KeyInput.Key == irr::KEY_F5 &&
      !irr::isKeyPressed(irr::KEY_F5))
    switchFullscreen();
  if (event.EventType == irr::EET_MOUSE_INPUT_EVENT && (event.MouseInput.Event == irr::EMIE_LMOUSE_PRESSED_DOWN ||
                                                        event.MouseInput.Event == irr::EMIE_RMOUSE_PRESSED_DOWN))
    _frontEnd.dismissMenuNotice();
  // Passed on even after F5 or a click was acted on here, so the engine misses no event and its
  // key table stays right.
  return _engine.OnEvent(event);
}

void CGameEvents::applyFullscreen() {
  // Only a fullscreen setting leads to a request; a windowed one leaves the window as it is.
  if (!_settings.settings().WindowFullscreen)
    return;
  std::string problem;
  if (!requestWindowFullscreen(_engine.getVideoDriver(), true, problem))
    cvn::Logger::log(cvn::Warning) << "The window cannot be shown fullscreen: " << problem;
}

void CGameEvents::switchFullscreen() {
  // A copy, so that a failed request leaves the kept settings as they were.
  SGameSettings settings = _settings.settings();
  settings.WindowFullscreen = !settings.WindowFullscreen;
  std::string problem;
  if (!requestWindowFullscreen(_engine.getVideoDriver(), settings.WindowFullscreen, problem)) {
    cvn::Logger::log(cvn::Warning) << "The window cannot be switched to "
                                   << (settings.WindowFullscreen ? "fullscreen" : "windowed") << ": " << problem;
    return;
  }
  // Kept first: the record says the switch is done, the settings file included.
  _settings.save(settings);
  cvn::Logger::log(cvn::Notice) << "Window " << (settings.WindowFullscreen ? "fullscreen" : "windowed");
}
