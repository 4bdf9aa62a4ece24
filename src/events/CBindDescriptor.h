#ifndef IVROMEL_EVENTS_CBINDDESCRIPTOR_H
#define IVROMEL_EVENTS_CBINDDESCRIPTOR_H

#include <IEventReceiver.h>

#include <optional>
#include <string>
#include <utility>
#include <variant>

//! See events/EInputType.h.
enum EInputType : int;

//! Which physical input a binding means: a key, a joystick button, ...
class CBindDescriptor {
public:
  //! Kind Unknown, no repeat interval.
  CBindDescriptor();
  //! Kind Key for a known key name, Unknown otherwise.
  explicit CBindDescriptor(const wchar_t* keyName);

  void setKey(irr::EKEY_CODE code);
  //! Looks the name up in the key-name table; an unknown name leaves the kind Unknown and returns false.
  bool setKeyName(const wchar_t* name);
  //! button must be below irr::SEvent::SJoystickEvent::NUMBER_OF_BUTTONS (asserted).
  bool setJoystickButton(irr::u16 button);
  bool setJoystickAxis(irr::s32 axis, irr::s32 direction);
  void setJoystickPov(irr::u32 value);
  //! Mouse inputs come from no event; a settings file may hold them.
  void setMouseWheel(irr::u8 value);
  void setMouseButton(irr::u32 button);
  void setUnknown();

  void setRepeatInterval(irr::u32 milliseconds);
  void clearRepeatInterval();
  bool hasRepeatInterval() const;
  //! Precondition: hasRepeatInterval().
  irr::u32 getRepeatInterval() const;

  EInputType getType() const;
  bool isUnknown() const;

  //! The data of the input held; each asserts that the descriptor holds that kind.
  irr::EKEY_CODE getKey() const;
  irr::u32 getJoystickButton() const;
  std::pair<irr::s32, irr::s32> getJoystickAxis() const;
  irr::u32 getJoystickPov() const;
  irr::u8 getMouseWheel() const;
  irr::u32 getMouseButton() const;

  //! Same kind and same data; the repeat interval is not compared.
  bool operator==(const CBindDescriptor& other) const;
  bool operator!=(const CBindDescriptor& other) const { return !(*this == other); }

  //! For a key or a joystick button, writes whether it is held now and returns true; other
  //! kinds return false and leave down alone.
  bool poll(bool& down) const;

  //! The text shown for the binding: kind name, a blank, and the key name for keys.
  //! A missing name ends the text with "Unknown" and returns false.
  bool toString(std::wstring& out) const;

private:
  // One alternative per EInputType, in the enumeration's order, so index() is the kind.
  struct SUnknown {
    bool operator==(const SUnknown&) const { return true; }
  };
  struct SKey {
    irr::EKEY_CODE Code;
    bool operator==(const SKey& o) const { return Code == o.Code; }
  };
  struct SJoyButton {
    irr::u32 Button;
    bool operator==(const SJoyButton& o) const { return Button == o.Button; }
  };
  struct SJoyAxis {
    std::pair<irr::s32, irr::s32> Axis;
    bool operator==(const SJoyAxis& o) const { return Axis == o.Axis; }
  };
  struct SJoyPov {
    irr::u32 Value;
    bool operator==(const SJoyPov& o) const { return Value == o.Value; }
  };
  struct SMouseWheel {
    irr::u8 Value;
    bool operator==(const SMouseWheel& o) const { return Value == o.Value; }
  };
  struct SMouseButton {
    irr::u32 Button;
    bool operator==(const SMouseButton& o) const { return Button == o.Button; }
  };
  typedef std::variant<SUnknown, SKey, SJoyButton, SJoyAxis, SJoyPov, SMouseWheel, SMouseButton> TInput;

  std::optional<irr::u32> _repeatInterval;
  TInput _input;
  irr::core::stringc _label;
};

//! Turns a key event or a joystick button notification (see platform/CJoystickButtons.h) into a descriptor.
//! Returns false, leaving desc and down alone, for every other event. A joystick button numbered 32 or more
//! cannot be bound: it is logged and false is returned.
bool descriptorFromEvent(const irr::SEvent& event, CBindDescriptor& desc, bool& down);

#endif
