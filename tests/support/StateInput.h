#ifndef IVROMEL_TESTS_SUPPORT_STATEINPUT_H
#define IVROMEL_TESTS_SUPPORT_STATEINPUT_H

// For the test folders that link the engine core (ivromel_core): user input
// posted through a device to the state on top of the engine's stack.

#include "CGameEngine.h"
#include "states/IGameState.h"

#include <IGUIElement.h>
#include <IGUIEnvironment.h>
#include <IrrlichtDevice.h>

#include <vector>

namespace test {

//! One GUI event the top state was offered, and whether it took it.
struct SGuiEventSeen {
  irr::gui::EGUI_EVENT_TYPE Type;
  irr::s32 CallerId;
  bool Consumed;
};

//! Offers every event to the engine's top state, as the engine's own routing
//! does after its handler, and notes what the state answered.
class CTopStateReceiver : public irr::IEventReceiver {
public:
  bool OnEvent(const irr::SEvent& event) override {
    if (event.EventType == irr::EET_LOG_TEXT_EVENT)
      return true;
    IGameState* top = CGameEngine::getInstance().getTopState();
    const bool consumed = top && top->OnEvent(event);
    if (event.EventType == irr::EET_GUI_EVENT)
      GuiEvents.push_back(
          {event.GUIEvent.EventType, event.GUIEvent.Caller ? event.GUIEvent.Caller->getID() : -1, consumed});
    else
      OtherResults.push_back(consumed);
    return consumed;
  }

  //! The GUI events of one type, in arrival order.
  std::vector<SGuiEventSeen> guiEvents(irr::gui::EGUI_EVENT_TYPE type) const {
    std::vector<SGuiEventSeen> seen;
    for (const SGuiEventSeen& event : GuiEvents)
      if (event.Type == type)
        seen.push_back(event);
    return seen;
  }

  std::vector<SGuiEventSeen> GuiEvents;
  //! What the state answered to every mouse and key event.
  std::vector<bool> OtherResults;
};

//! Posts what a mouse and a keyboard send to a device.
class CUserInput {
public:
  explicit CUserInput(irr::IrrlichtDevice* device) : _device(device) {}

  void moveTo(const irr::core::position2di& at) { mouse(irr::EMIE_MOUSE_MOVED, at, _buttons); }

  void click(const irr::core::position2di& at) {
    moveTo(at);
    _buttons = irr::EMBSM_LEFT;
    mouse(irr::EMIE_LMOUSE_PRESSED_DOWN, at, _buttons);
    _buttons = 0;
    mouse(irr::EMIE_LMOUSE_LEFT_UP, at, _buttons);
  }

  //! Presses the left button at from, moves to to and releases it there.
  void drag(const irr::core::position2di& from, const irr::core::position2di& to) {
    moveTo(from);
    _buttons = irr::EMBSM_LEFT;
    mouse(irr::EMIE_LMOUSE_PRESSED_DOWN, from, _buttons);
    mouse(irr::EMIE_MOUSE_MOVED, to, _buttons);
    _buttons = 0;
    mouse(irr::EMIE_LMOUSE_LEFT_UP, to, _buttons);
  }

  //! Clicks the middle of the GUI element with that id.
  void clickElement(irr::gui::IGUIEnvironment* gui, irr::s32 id) {
    irr::gui::IGUIElement* element = gui->getRootGUIElement()->getElementFromId(id, true);
    if (element)
      click(element->getAbsolutePosition().getCenter());
  }

  void key(irr::EKEY_CODE code, wchar_t character, bool pressedDown) {
    irr::SEvent event;
    event.EventType = irr::EET_KEY_INPUT_EVENT;
    event.KeyInput.Char = character;
    event.KeyInput.Key = code;
    event.KeyInput.PressedDown = pressedDown;
    event.KeyInput.Shift = false;
    event.KeyInput.Control = false;
    _device->postEventFromUser(event);
  }

  //! A press and its release.
  void tap(irr::EKEY_CODE code, wchar_t character) {
    key(code, character, true);
    key(code, character, false);
  }

private:
  void mouse(irr::EMOUSE_INPUT_EVENT type, const irr::core::position2di& at, irr::u32 buttons) {
    irr::SEvent event;
    event.EventType = irr::EET_MOUSE_INPUT_EVENT;
    event.MouseInput.Event = type;
    event.MouseInput.X = at.X;
    event.MouseInput.Y = at.Y;
    event.MouseInput.Wheel = 0.f;
    event.MouseInput.Shift = false;
    event.MouseInput.Control = false;
    event.MouseInput.ButtonStates = buttons;
    _device->postEventFromUser(event);
  }

  irr::IrrlichtDevice* _device;
  irr::u32 _buttons = 0;
};

} // namespace test

#endif
