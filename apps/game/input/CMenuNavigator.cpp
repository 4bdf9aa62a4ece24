#include "game/input/CMenuNavigator.h"

#include "CGameEngine.h"
#include "game/input/CFocusFrame.h"
#include "game/screens/CGameOptionsState.h"
#include "gui/IGUIConsole.h"
#include "GuiIds.h"
#include "platform/KeyState.h"
#include "states/IPlayableState.h"

#include <IGUICheckBox.h>
#include <IGUIEnvironment.h>
#include <IGUITabControl.h>
#include <IrrlichtDevice.h>
#include <ITimer.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

using irr::gui::IGUIElement;

namespace {

bool isWalkable(IGUIElement* e) {
  const irr::gui::EGUI_ELEMENT_TYPE type = e->getType();
  return (type == irr::gui::EGUIET_BUTTON || type == irr::gui::EGUIET_CHECK_BOX) && e->isEnabled();
}

//! Depth first, each element's children in their tab order; what is hidden is skipped whole,
//! and so are the parts of an element that Tab does not stop at (a window's close button, a
//! scroll bar's arrows); a message box's own buttons are Tab's.
void collect(IGUIElement* e, const std::vector<IGUIElement*>& skip, std::vector<IGUIElement*>& out) {
  if (!e->isVisible() || std::find(skip.begin(), skip.end(), e) != skip.end())
    return;
  if (isWalkable(e)) {
    out.push_back(e);
    return;
  }
  std::vector<IGUIElement*> children;
  for (IGUIElement* child : e->getChildren())
    if (!child->isSubElement() || child->isTabStop())
      children.push_back(child);
  std::stable_sort(children.begin(), children.end(),
                   [](IGUIElement* a, IGUIElement* b) { return a->getTabOrder() < b->getTabOrder(); });
  for (IGUIElement* child : children)
    collect(child, skip, out);
}

irr::core::position2di centre(IGUIElement* e) { return e->getAbsolutePosition().getCenter(); }

//! The element nearest to from in the arrow's direction: along it first, across it twice as
//! much. Without one, Up and Down come round to the far end; Left and Right stay.
IGUIElement* nearest(const std::vector<IGUIElement*>& elements, IGUIElement* from, irr::EKEY_CODE arrow) {
  const bool vertical = arrow == irr::KEY_UP || arrow == irr::KEY_DOWN;
  const int sign = arrow == irr::KEY_UP || arrow == irr::KEY_LEFT ? -1 : 1;
  const irr::core::position2di at = centre(from);
  IGUIElement* best = nullptr;
  long bestScore = std::numeric_limits<long>::max();
  for (IGUIElement* e : elements) {
    const irr::core::position2di d = centre(e) - at;
    const long along = sign * (vertical ? d.Y : d.X);
    const long across = std::labs(vertical ? d.X : d.Y);
    if (e == from || along <= 0)
      continue;
    if (along + 2 * across < bestScore) {
      bestScore = along + 2 * across;
      best = e;
    }
  }
  if (best || !vertical)
    return best ? best : from;
  // Round to the far end: the element furthest the other way, the nearest across among those.
  for (IGUIElement* e : elements) {
    const irr::core::position2di d = centre(e) - at;
    const long score = sign * d.Y * 4 + std::labs(d.X);
    if (!best || score < bestScore) {
      bestScore = score;
      best = e;
    }
  }
  return best;
}

} // namespace

CMenuNavigator::CMenuNavigator(CGameEngine& engine, irr::IEventReceiver& next) : _engine(engine), _next(next) {}

CMenuNavigator::~CMenuNavigator() {
  if (_frame) {
    _frame->frame(nullptr);
    _frame->drop();
  }
}

bool CMenuNavigator::inLevel() const { return dynamic_cast<IPlayableState*>(_engine.getTopState()) != nullptr; }

bool CMenuNavigator::optionsWaitForInput() const {
  const CGameOptionsState* options = dynamic_cast<CGameOptionsState*>(_engine.getTopState());
  return options && options->isCapturing();
}

std::vector<IGUIElement*> CMenuNavigator::walkable() const {
  std::vector<IGUIElement*> out;
  irr::gui::IGUIEnvironment* gui = _engine.getGUIEnvironment();
  if (!gui)
    return out;
  IGUIElement* boxes = _engine.getMessageLayer();
  if (boxes && boxes->isVisible() && !boxes->getChildren().empty()) {
    collect(boxes, {}, out);
    return out;
  }
  IGUIElement* root = gui->getRootGUIElement();
  std::vector<IGUIElement*> skip = {boxes, _engine.getConsole(), root->getElementFromId(NGuiId::DebugPanel)};
  collect(root, skip, out);
  return out;
}

bool CMenuNavigator::OnEvent(const irr::SEvent& event) {
  if (event.EventType == irr::EET_KEY_INPUT_EVENT && takeKey(event.KeyInput)) {
    // Taken here, the key is still held as far as the engine's table knows.
    irr::feedKeyState(event);
    return true;
  }
  if (event.EventType != irr::EET_JOYSTICK_INPUT_EVENT || optionsWaitForInput())
    return _next.OnEvent(event);
  const bool taken = _next.OnEvent(event);
  irr::IrrlichtDevice* device = _engine.getDevice();
  const irr::u32 now = device ? device->getTimer()->getTime() : 0;
  for (irr::EKEY_CODE key : _gamepad.keysOf(event, inLevel(), now))
    sendKey(key);
  return taken;
}

void CMenuNavigator::sendKey(irr::EKEY_CODE code) {
  irr::IrrlichtDevice* device = _engine.getDevice();
  if (!device)
    return;
  irr::SEvent key;
  key.EventType = irr::EET_KEY_INPUT_EVENT;
  key.KeyInput.Key = code;
  key.KeyInput.Char = code == irr::KEY_RETURN ? L'\r' : 0;
  key.KeyInput.Shift = false;
  key.KeyInput.Control = false;
  // As a keyboard's: through the whole chain, then to the focused element.
  for (bool down : {true, false}) {
    key.KeyInput.PressedDown = down;
    device->postEventFromUser(key);
  }
}

bool CMenuNavigator::takeKey(const irr::SEvent::SKeyInput& key) {
  // Releases go on: what this pressed has nothing to let go, and the screens and the
  // engine's table of held keys see every key come up.
  if (!key.PressedDown)
    return false;
  const bool arrow =
      key.Key == irr::KEY_UP || key.Key == irr::KEY_DOWN || key.Key == irr::KEY_LEFT || key.Key == irr::KEY_RIGHT;
  const bool enter = key.Key == irr::KEY_RETURN || key.Key == irr::KEY_SPACE;
  if ((!arrow && !enter && key.Key != irr::KEY_TAB) || inLevel())
    return false;
  irr::gui::IGUIEnvironment* gui = _engine.getGUIEnvironment();
  IGUIElement* focused = gui->getFocus();
  if (focused && focused->getType() == irr::gui::EGUIET_EDIT_BOX)
    return false;
  IGUIElement* boxes = _engine.getMessageLayer();
  const bool boxOpen = boxes && boxes->isVisible() && !boxes->getChildren().empty();
  CGameOptionsState* options = dynamic_cast<CGameOptionsState*>(_engine.getTopState());
  if (options && !boxOpen) {
    if ((key.Key != irr::KEY_UP && key.Key != irr::KEY_DOWN) || options->isCapturing())
      return false;
    // The options walk their own list, sliders and lists included.
    irr::SEvent tab;
    tab.EventType = irr::EET_KEY_INPUT_EVENT;
    tab.KeyInput = key;
    tab.KeyInput.Key = irr::KEY_TAB;
    tab.KeyInput.Char = L'\t';
    tab.KeyInput.Shift = key.Key == irr::KEY_UP;
    _next.OnEvent(tab);
    return true;
  }

  const std::vector<IGUIElement*> elements = walkable();
  const bool onOne = std::find(elements.begin(), elements.end(), focused) != elements.end();
  if (elements.empty() || (enter && !onOne))
    return false;
  if (enter) {
    // A held key repeats its press: one press a stroke.
    if (!irr::isKeyPressed(key.Key))
      press(focused);
    return true;
  }
  const bool backwards = key.Key == irr::KEY_UP || key.Key == irr::KEY_LEFT || (key.Key == irr::KEY_TAB && key.Shift);
  if (!onOne) {
    // Back on a screen (from the one it opened), the element framed last is framed again.
    IGUIElement* last = _frame ? _frame->framed() : nullptr;
    const bool lastShown = std::find(elements.begin(), elements.end(), last) != elements.end();
    focus(lastShown ? last : backwards ? elements.back() : elements.front());
    return true;
  }
  if (key.Key == irr::KEY_TAB) {
    const std::size_t at =
        static_cast<std::size_t>(std::find(elements.begin(), elements.end(), focused) - elements.begin());
    const std::size_t count = elements.size();
    focus(elements[backwards ? (at + count - 1) % count : (at + 1) % count]);
    return true;
  }
  focus(nearest(elements, focused, key.Key));
  return true;
}

void CMenuNavigator::focus(IGUIElement* element) {
  irr::gui::IGUIEnvironment* gui = _engine.getGUIEnvironment();
  gui->setFocus(element);
  if (_frame && _frameGui != gui) {
    // A new device: the frame of the last one's environment cannot serve.
    _frame->frame(nullptr);
    _frame->drop();
    _frame = nullptr;
  }
  if (!_frame) {
    _frame = new CFocusFrame(gui);
    _frameGui = gui;
  }
  _frame->frame(element);
  // Screens that sound a button under the mouse sound it under the focus too.
  irr::SEvent hovered;
  hovered.EventType = irr::EET_GUI_EVENT;
  hovered.GUIEvent.Caller = element;
  hovered.GUIEvent.Element = nullptr;
  hovered.GUIEvent.EventType = irr::gui::EGET_ELEMENT_HOVERED;
  if (element->getParent())
    element->getParent()->OnEvent(hovered);
}

void CMenuNavigator::press(IGUIElement* element) {
  irr::SEvent pressed;
  pressed.EventType = irr::EET_GUI_EVENT;
  pressed.GUIEvent.Caller = element;
  pressed.GUIEvent.Element = nullptr;
  pressed.GUIEvent.EventType = irr::gui::EGET_BUTTON_CLICKED;
  if (element->getType() == irr::gui::EGUIET_CHECK_BOX) {
    irr::gui::IGUICheckBox* box = static_cast<irr::gui::IGUICheckBox*>(element);
    box->setChecked(!box->isChecked());
    pressed.GUIEvent.EventType = irr::gui::EGET_CHECKBOX_CHANGED;
  }
  // As the element itself tells it: to its parent, up to the environment and the game's receivers.
  if (element->getParent())
    element->getParent()->OnEvent(pressed);
}
