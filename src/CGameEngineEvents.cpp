// Event routing, message boxes and the debug hot keys of the engine.
#include "CGameEngine.h"
#include "DebugFlags.h"

#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "corvane/text/WideText.h"
#include "gui/IGUIConsole.h"
#include "GuiIds.h"
#include "platform/KeyState.h"
#include "platform/PasteGuard.h"
#include "script/CScriptConsole.h"
#include "states/IGameState.h"

#include <IGUIEnvironment.h>
#include <IGUIListBox.h>
#include <IGUIStaticText.h>
#include <IGUITabControl.h>
#include <IGUIWindow.h>

#include <cwchar>

namespace {

// Levels without a case of their own end up as Notice, so the result is a valid logger level for
// any input.
cvn::ELogLevel toLogLevel(irr::ELOG_LEVEL level) {
  switch (level) {
  case irr::ELL_DEBUG:
    return cvn::Debug;
  case irr::ELL_INFORMATION:
    return cvn::Notice;
  case irr::ELL_WARNING:
    return cvn::Warning;
  case irr::ELL_ERROR:
    return cvn::Error;
  case irr::ELL_NONE:
    return cvn::None;
  default:
    return cvn::Notice;
  }
}

//! The engine's debug keys, which a shipped game turns off (setDebugKeysEnabled).
bool isDebugKey(irr::EKEY_CODE key) {
  switch (key) {
  case irr::KEY_F2:
  case irr::KEY_F3:
  case irr::KEY_F6:
  case irr::KEY_F7:
  case irr::KEY_F8:
  case irr::KEY_F9:
    return true;
  default:
    return false;
  }
}

} // namespace

// Entry point for Irrlicht's events; returning true tells the device that the event is used up.
// The key state is fed before anything can return, so it also learns of keys that a later step
// swallows.
bool CGameEngine::OnEvent(const irr::SEvent& event) {
  irr::feedKeyState(event);
  if (irr::isUnconvertiblePaste(_device, event))
    return true;
  // Irrlicht's own log lines move to the game's logger and stop here. The true result also keeps
  // Irrlicht from printing them itself.
  if (event.EventType == irr::EET_LOG_TEXT_EVENT) {
    cvn::Logger::log(toLogLevel(event.LogEvent.Level)) << event.LogEvent.Text;
    return true;
  }
  // One joystick event may yield several button events. They are routed before the event they came
  // from, and only that event's own result is returned.
  std::vector<irr::SEvent> buttons;
  if (_joystickButtons.process(event, buttons))
    for (const irr::SEvent& button : buttons)
      routeEvent(button);
  return routeEvent(event);
}

// Offers an event to the engine first, then to a focused console, then to the top state alone.
// States further down the stack get nothing from here.
bool CGameEngine::routeEvent(const irr::SEvent& event) {
  if (handleEvent(event)) {
    cvn::Logger::log(cvn::Notice) << "Event processed by main handler";
    return true;
  }
  // Keys typed into the console are for the console only. Its entry line
  // would take Page Up and Page Down, which scroll the console's output.
  if (event.EventType == irr::EET_KEY_INPUT_EVENT && event.KeyInput.PressedDown && _console && _console->isVisible() &&
      _console->hasFocus()) {
    // False leaves the key to the GUI, whose entry line takes the typing, while the return itself
    // keeps it from the state. Key releases do not enter this branch and still reach the state.
    if (event.KeyInput.Key != irr::KEY_PRIOR && event.KeyInput.Key != irr::KEY_NEXT)
      return false;
    _console->scrollOutputPages(event.KeyInput.Key == irr::KEY_PRIOR ? -1 : 1);
    return true;
  }
  IGameState* top = getTopState();
  if (top && top->OnEvent(event)) {
    cvn::Logger::log(cvn::Notice) << "Event processed by state";
    return true;
  }
  return false;
}

// Only GUI events and key presses concern the engine; key releases, mouse and joystick events go
// on to the next receiver.
bool CGameEngine::handleEvent(const irr::SEvent& event) {
  if (event.EventType == irr::EET_GUI_EVENT)
    return handleGuiEvent(event.GUIEvent);
  if (event.EventType == irr::EET_KEY_INPUT_EVENT && event.KeyInput.PressedDown)
    return handleKeyPress(event.KeyInput.Key);
  return false;
}

// Focus and Enter are only observed: false lets them travel on. A closed message box is used up,
// but only if it hangs directly under _messageLayer; boxes with another parent are left to the
// state.
bool CGameEngine::handleGuiEvent(const irr::SEvent::SGUIEvent& event) {
  irr::gui::IGUIElement* caller = event.Caller;
  switch (event.EventType) {
  case irr::gui::EGET_ELEMENT_FOCUSED:
    cvn::Logger::log(cvn::Notice) << "caller text" << cvn::toUtf8(caller->getText());
    cvn::Logger::log(cvn::Notice) << "caller ID" << caller->getID();
    caller->setVisible(true);
    cvn::Logger::log(cvn::Notice) << caller->getTypeName();
    return false;
  case irr::gui::EGET_EDITBOX_ENTER:
    cvn::Logger::log(cvn::Notice) << "EVENT EGET_EDITBOX_ENTER RECEIVED";
    // A hidden console runs nothing that reaches it.
    if (caller->getID() == NGuiId::Console && caller->isVisible())
      runConsoleCommand(caller->getText());
    return false;
  case irr::gui::EGET_MESSAGEBOX_OK:
    cvn::Logger::log(cvn::Notice) << "Message box ok detected !";
    if (caller->getParent() != _messageLayer)
      return false;
    // The box is still the caller of the event in progress, and remove() gives up its parent's
    // reference. This extra one keeps it alive until releaseClosedMessageBoxes drops it.
    caller->grab();
    _closedMessageBoxes.push_back(caller);
    caller->remove();
    // With two boxes open, the first OK leaves the mode as it is; the game resumes with the last
    // one.
    if (_messageLayer->getChildren().empty()) {
      cvn::Logger::log(cvn::Notice) << "MessageBox has no children left, setting it to invisible";
      _mode = Running;
      _messageLayer->setVisible(false);
    }
    return true;
  default:
    return false;
  }
}

// A key that is switched off returns false and so may still reach the top state. F5, F10 and F12
// are under neither switch and work at all times.
bool CGameEngine::handleKeyPress(irr::EKEY_CODE key) {
  if ((key == irr::KEY_F1 && !_consoleEnabled) || (isDebugKey(key) && !_debugKeysEnabled))
    return false;
  switch (key) {
  case irr::KEY_F1:
    cvn::Logger::log(cvn::Notice) << "Switch console";
    switchDebugFlag(NDebugFlag::Console);
    return true;
  case irr::KEY_F2:
    cvn::Logger::log(cvn::Notice) << "Switch debug infos";
    switchDebugFlag(NDebugFlag::DebugPanel);
    return true;
  case irr::KEY_F3:
    cvn::Logger::log(cvn::Notice) << "Switch bullet time";
    toggleDebugFlag(NDebugFlag::BulletTime);
    return true;
  case irr::KEY_F5:
    cvn::Logger::log(cvn::Notice) << "switchin' to fullscreen mode (disabled)";
    toggleDebugFlag(NDebugFlag::Fullscreen);
    return true;
  case irr::KEY_F6:
  case irr::KEY_F7:
    toggleDebugFlag(NDebugFlag::DebugPanel);
    return true;
  case irr::KEY_F8:
    cvn::Logger::log(cvn::Notice) << "switching between wireframe mode etC.. ";
    return true;
  case irr::KEY_F9:
    cvn::Logger::log(cvn::Notice) << "switching display of hitboxes";
    toggleDebugFlag(NDebugFlag::Hitboxes);
    return true;
  // Used up without an effect, so neither the state nor the GUI sees it.
  case irr::KEY_F10:
    return true;
  case irr::KEY_F12:
    takeScreenshot();
    return true;
  default:
    return false;
  }
}

// Sets the flag to value if one is given, otherwise flips it, and returns the new setting. It
// changes the flag alone; switchDebugFlag also shows or hides what belongs to it.
bool CGameEngine::toggleDebugFlag(const int& index, std::optional<bool> value) {
  if (value)
    _debugFlags.set(index, *value);
  else
    _debugFlags.flip(index);
  return _debugFlags.test(index);
}

// Flips the flag and makes the console or panel follow it. While the console is disabled its flag
// is forced to false instead of flipped, so no call can open it.
bool CGameEngine::switchDebugFlag(int index) {
  const bool value = toggleDebugFlag(
      index, index == NDebugFlag::Console && !_consoleEnabled ? std::optional<bool>(false) : std::nullopt);
  if (index == NDebugFlag::Console)
    showConsole(value);
  else if (index == NDebugFlag::DebugPanel && _debugText)
    _debugText->setVisible(value);
  return value;
}

// The field is written before the switch, which reads it: an open console is then forced shut.
// Enabling does not open the console, it only permits F1 again.
void CGameEngine::setConsoleEnabled(bool enabled) {
  _consoleEnabled = enabled;
  if (!enabled && getDebugFlag(NDebugFlag::Console))
    switchDebugFlag(NDebugFlag::Console);
}

void CGameEngine::setDebugKeysEnabled(bool enabled) {
  _debugKeysEnabled = enabled;
  // switchDebugFlag flips this flag, so the test that it is set is what makes the call hide the
  // panel and not show it.
  if (!enabled && getDebugFlag(NDebugFlag::DebugPanel))
    switchDebugFlag(NDebugFlag::DebugPanel);
}

// Focus goes along with visibility, since routeEvent holds keys back from the states while the
// console has both.
void CGameEngine::showConsole(bool shown) {
  if (!_console)
    return;
  _console->setVisible(shown);
  if (shown) {
    _gui->getRootGUIElement()->bringToFront(_console);
    _console->takeFocus();
  } else {
    _console->releaseFocus();
  }
}

// Gives back the references taken when the boxes were closed. Both callers, update and dropDevice,
// run it outside the handling of a box's own event; dropDevice does so while the GUI still exists.
void CGameEngine::releaseClosedMessageBoxes() {
  for (irr::gui::IGUIElement* box : _closedMessageBoxes)
    box->drop();
  _closedMessageBoxes.clear();
}

// Modal mode makes update() skip the states until the last box is closed. Further boxes may be
// added meanwhile; they share the layer.
void CGameEngine::showMessageBox(const wchar_t* caption, const wchar_t* text) {
  _mode = Modal;
  irr::gui::IGUIWindow* box = _gui->addMessageBox(caption, text, true, irr::gui::EMBF_OK, _messageLayer, -1, nullptr);
  // Irrlicht puts a modal box inside a modal screen of its own. Moving the box directly under the
  // layer is what lets handleGuiEvent recognise it by its parent.
  _messageLayer->addChild(box);
  _messageLayer->setVisible(true);
  if (!_gui->getRootGUIElement()->bringToFront(_messageLayer))
    cvn::Logger::log(cvn::Warning) << "Could not bring element to front";
  setCursorVisible(true);
}

void CGameEngine::showMessageBox(const wchar_t* caption, const std::string& text) {
  showMessageBox(caption, cvn::toWide(text).c_str());
}

// Does nothing for null or empty text. The typed pointer serves only for that test, because
// pushing to the history empties the line it came from.
void CGameEngine::runConsoleCommand(const wchar_t* typed) {
  if (!typed || !*typed || !_scriptConsole)
    return;
  _console->pushCommandToHistory();
  // The entry line is empty now: the command runs from its history entry.
  irr::gui::IGUIListBox* history = _console->getHistoryList();
  // The newest command is the last item: with three in the list, index 2.
  const wchar_t* command = history->getListItem(history->getItemCount() - 1);
  _scriptConsole->runLine(command, std::wcslen(command));
}
