/*
 * Describes one physical input as a variant whose active alternative is its kind, next to an
 * optional repeat interval that the input setters leave alone. A setter swaps the whole
 * alternative, so no data of a former kind survives, and the data getters go through held, which
 * asserts the kind. descriptorFromEvent fills a descriptor from an input event, while poll asks
 * the platform layer for the present state and toString builds the text for display.
 */
#include "events/CBindDescriptor.h"

#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "events/EInputType.h"
#include "InputNames.h"
#include "platform/CJoystickButtons.h"
#include "platform/KeyState.h"

#include <cassert>
#include <IEventReceiver.h>
#include <stdexcept>

CBindDescriptor::CBindDescriptor() : _input(SUnknown()) {}

CBindDescriptor::CBindDescriptor(const wchar_t* keyName) : _input(SUnknown()) { setKeyName(keyName); }

void CBindDescriptor::setKey(irr::EKEY_CODE code) { _input = SKey{code}; }

// A failed lookup also discards the input held before, so a caller that wants to keep it must work
// on a copy.
bool CBindDescriptor::setKeyName(const wchar_t* name) {
  irr::EKEY_CODE code;
  if (!findKeyCode(name, code)) {
    setUnknown();
    return false;
  }
  setKey(code);
  return true;
}

bool CBindDescriptor::setJoystickButton(irr::u16 button) {
  assert(button < irr::SEvent::SJoystickEvent::NUMBER_OF_BUTTONS);
  _input = SJoyButton{button};
  return true;
}

bool CBindDescriptor::setJoystickAxis(irr::s32 axis, irr::s32 direction) {
  _input = SJoyAxis{std::make_pair(axis, direction)};
  return true;
}

void CBindDescriptor::setJoystickPov(irr::u32 value) { _input = SJoyPov{value}; }

void CBindDescriptor::setMouseWheel(irr::u8 value) { _input = SMouseWheel{value}; }

void CBindDescriptor::setMouseButton(irr::u32 button) { _input = SMouseButton{button}; }

void CBindDescriptor::setUnknown() { _input = SUnknown(); }

void CBindDescriptor::setRepeatInterval(irr::u32 milliseconds) { _repeatInterval = milliseconds; }

void CBindDescriptor::clearRepeatInterval() { _repeatInterval = std::nullopt; }

bool CBindDescriptor::hasRepeatInterval() const { return static_cast<bool>(_repeatInterval); }

irr::u32 CBindDescriptor::getRepeatInterval() const {
  assert(_repeatInterval);
  return *_repeatInterval;
}

// Holds only while TInput lists its alternatives in the order of EInputType: SJoyAxis sits at
// index 3 and JoyAxis is 3. Inserting a kind in one and not in the other would shift the later
// ones.
EInputType CBindDescriptor::getType() const { return static_cast<EInputType>(_input.index()); }

bool CBindDescriptor::isUnknown() const { return getType() == Unknown; }

namespace {

//! The alternative a getter reads; asserts that the descriptor holds it.
template <class TAlternative, class TVariant> const TAlternative& held(const TVariant& input) {
  // get_if yields null for another kind instead of throwing, which lets the assert report it.
  const TAlternative* alternative = std::get_if<TAlternative>(&input);
  assert(alternative && "the descriptor holds another kind of input");
  return *alternative;
}

} // namespace

irr::EKEY_CODE CBindDescriptor::getKey() const { return held<SKey>(_input).Code; }

irr::u32 CBindDescriptor::getJoystickButton() const { return held<SJoyButton>(_input).Button; }

std::pair<irr::s32, irr::s32> CBindDescriptor::getJoystickAxis() const { return held<SJoyAxis>(_input).Axis; }

irr::u32 CBindDescriptor::getJoystickPov() const { return held<SJoyPov>(_input).Value; }

irr::u8 CBindDescriptor::getMouseWheel() const { return held<SMouseWheel>(_input).Value; }

irr::u32 CBindDescriptor::getMouseButton() const { return held<SMouseButton>(_input).Button; }

// Variants with different alternatives are unequal whatever their data, so joystick button 5 never
// matches mouse button 5.
bool CBindDescriptor::operator==(const CBindDescriptor& other) const { return _input == other._input; }

bool CBindDescriptor::poll(bool& down) const {
  if (const SJoyButton* button = std::get_if<SJoyButton>(&_input)) {
    // Narrowing loses nothing: setJoystickButton, which stores the number, takes a u16.
    down = irr::isJoystickButtonPressed(static_cast<irr::u16>(button->Button));
    return true;
  }
  const SKey* key = std::get_if<SKey>(&_input);
  if (!key)
    return false;
  down = irr::isKeyPressed(key->Code);
  return true;
}

bool CBindDescriptor::toString(std::wstring& out) const {
  out.clear();
  const std::wstring* kind = findInputTypeName(getType());
  if (!kind) {
    out += L"Unknown";
    return false;
  }
  out += *kind;
  out += L" ";
  // Kinds other than Key end after the kind name and the blank, so two different joystick buttons
  // give the same text.
  if (const SKey* key = std::get_if<SKey>(&_input)) {
    const std::wstring* name = findKeyName(key->Code);
    if (!name) {
      out += L"Unknown";
      return false;
    }
    out += *name;
  }
  return true;
}

bool descriptorFromEvent(const irr::SEvent& event, CBindDescriptor& desc, bool& down) {
  switch (event.EventType) {
  case irr::EET_KEY_INPUT_EVENT:
    desc.setKey(event.KeyInput.Key);
    down = event.KeyInput.PressedDown;
    return true;
  case irr::EET_JOYSTICK_INPUT_EVENT: {
    irr::s32 kind = 0;
    irr::u16 button = 0;
    if (!irr::getJoystickButtonEvent(event, kind, button))
      return false;
    if (kind != irr::EJEK_BUTTON_PRESSED && kind != irr::EJEK_BUTTON_RELEASED)
      return false;
    // Checked before setJoystickButton, which asserts this range; desc and down are still
    // untouched here.
    if (button >= irr::SEvent::SJoystickEvent::NUMBER_OF_BUTTONS) {
      cvn::Logger::log(cvn::Warning) << "Joystick button " << button << " cannot be bound, event ignored";
      return false;
    }
    desc.setJoystickButton(button);
    down = kind != irr::EJEK_BUTTON_RELEASED;
    return true;
  }
  default:
    return false;
  }
}
