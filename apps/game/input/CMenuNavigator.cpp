#include "game/input/CMenuNavigator.h"

#include "CGameEngine.h"
#include "game/input/CFocusFrame.h"
#include "game/screens/CGameOptionsState.h"
#include "gui/IGUIConsole.h"
#include "GuiIds.h"
#include "platform/KeyState.h"
#include "states/IPlayableState.h"

#include <IGUICheckBox.h>
#include <IGUIComboBox.h>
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
  return (type == irr::gui::EGUIET_BUTTON || type == irr::gui::EGUIET_CHECK_BOX ||
          type == irr::gui::EGUIET_COMBO_BOX) &&
         e->isEnabled();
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

//! The element nearest to from in the arrow's direction: first among those level with it (a
//! column's buttons for Up and Down, a row's for Left and Right), the nearest along; else among
//! all that way, along it first and across it twice as much. Without one, Up and Down come round
//! to the far end; Left and Right stay.
IGUIElement* nearest(const std::vector<IGUIElement*>& elements, IGUIElement* from, irr::EKEY_CODE arrow) {
  const bool vertical = arrow == irr::KEY_UP || arrow == irr::KEY_DOWN;
  const int sign = arrow == irr::KEY_UP || arrow == irr::KEY_LEFT ? -1 : 1;
  const irr::core::recti source = from->getAbsolutePosition();
  const irr::core::position2di at = source.getCenter();
  const auto level = [&](IGUIElement* e) {
    const irr::core::recti r = e->getAbsolutePosition();
    return vertical
               ? r.UpperLeftCorner.X < source.LowerRightCorner.X && source.UpperLeftCorner.X < r.LowerRightCorner.X
               : r.UpperLeftCorner.Y < source.LowerRightCorner.Y && source.UpperLeftCorner.Y < r.LowerRightCorner.Y;
  };
  IGUIElement* best = nullptr;
  long bestScore = std::numeric_limits<long>::max();
  for (bool levelOnly : {true, false}) {
    for (IGUIElement* e : elements) {
      const irr::core::position2di d = centre(e) - at;
      const long along = sign * (vertical ? d.Y : d.X);
      const long across = std::labs(vertical ? d.X : d.Y);
      if (e == from || along <= 0 || (levelOnly && !level(e)))
        continue;
      const long score = levelOnly ? along * 1000 + across : along + 2 * across;
      if (score < bestScore) {
        bestScore = score;
        best = e;
      }
    }
    if (best)
      break;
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
    // Taken here, the key is still held or let go as far as the engine's table knows.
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
  // The release of a key whose press was taken here is taken too: the element would take it
  // for a stroke of its own (a button clicks on it, a list opens).
  if (!key.PressedDown)
    return _taken.erase(key.Key) > 0;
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
    _taken.insert(key.Key);
    return true;
  }

  const std::vector<IGUIElement*> elements = walkable();
  const bool onOne = std::find(elements.begin(), elements.end(), focused) != elements.end();
  if (elements.empty())
    return false;
  _taken.insert(key.Key);
  if (enter) {
    // A held key repeats its press: one press a stroke. With nothing framed yet (a screen just
    // shown), Enter presses the first element, or the one framed when the screen was last left:
    // "Play" on a new menu.
    if (!irr::isKeyPressed(key.Key)) {
      if (!onOne) {
        IGUIElement* last = _frame ? _frame->framed() : nullptr;
        focus(std::find(elements.begin(), elements.end(), last) != elements.end() ? last : elements.front());
        focused = gui->getFocus();
      }
      press(focused);
    }
    return true;
  }
  if (onOne && focused->getType() == irr::gui::EGUIET_COMBO_BOX &&
      (key.Key == irr::KEY_LEFT || key.Key == irr::KEY_RIGHT)) {
    choose(static_cast<irr::gui::IGUIComboBox*>(focused), key.Key == irr::KEY_LEFT ? -1 : 1);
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

void CMenuNavigator::choose(irr::gui::IGUIComboBox* list, int step) {
  const irr::s32 count = static_cast<irr::s32>(list->getItemCount());
  const irr::s32 next = std::clamp(list->getSelected() + step, 0, count - 1);
  if (count == 0 || next == list->getSelected())
    return;
  list->setSelected(next);
  irr::SEvent changed;
  changed.EventType = irr::EET_GUI_EVENT;
  changed.GUIEvent.Caller = list;
  changed.GUIEvent.Element = nullptr;
  changed.GUIEvent.EventType = irr::gui::EGET_COMBO_BOX_CHANGED;
  if (list->getParent())
    list->getParent()->OnEvent(changed);
}

void CMenuNavigator::press(IGUIElement* element) {
  irr::SEvent pressed;
  pressed.EventType = irr::EET_GUI_EVENT;
  pressed.GUIEvent.Caller = element;
  pressed.GUIEvent.Element = nullptr;
  pressed.GUIEvent.EventType = irr::gui::EGET_BUTTON_CLICKED;
  if (element->getType() == irr::gui::EGUIET_COMBO_BOX) {
    // A list chooses with Left and Right; Enter moves on through its choices.
    irr::gui::IGUIComboBox* list = static_cast<irr::gui::IGUIComboBox*>(element);
    const irr::s32 count = static_cast<irr::s32>(list->getItemCount());
    if (count > 1)
      choose(list, list->getSelected() + 1 < count ? 1 : -list->getSelected());
    return;
  }
  if (element->getType() == irr::gui::EGUIET_CHECK_BOX) {
    irr::gui::IGUICheckBox* box = static_cast<irr::gui::IGUICheckBox*>(element);
    box->setChecked(!box->isChecked());
    pressed.GUIEvent.EventType = irr::gui::EGET_CHECKBOX_CHANGED;
  }
  // As the element itself tells it: to its parent, up to the environment and the game's receivers.
  if (element->getParent())
    element->getParent()->OnEvent(pressed);
}
