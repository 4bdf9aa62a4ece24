#ifndef IVROMEL_GAME_INPUT_CGAMEPADKEYS_H
#define IVROMEL_GAME_INPUT_CGAMEPADKEYS_H

#include <IEventReceiver.h>
#include <irrTypes.h>
#include <Keycodes.h>

#include <map>
#include <vector>

//! What a gamepad does on the game's menus, as the keys that do the same: the press button is
//! Enter, the back button Escape, and the stick or the hat an arrow key each time it is pushed
//! into a new direction, and again and again while it is held there, as a held key repeats.
//! In a level the buttons and the stick are the level's own (its bindings, the pause input,
//! the steering).
class CGamepadKeys {
public:
  //! How far an axis must go to point the menus somewhere, and how far back it must come
  //! before it points again.
  static constexpr irr::s16 PushedAxis = 16384;
  static constexpr irr::s16 RestingAxis = 9830;
  //! A direction held this long (ms) repeats its key, then at every RepeatMs.
  static constexpr irr::u32 RepeatDelayMs = 400;
  static constexpr irr::u32 RepeatMs = 150;

  //! The keys one stock joystick event stands for, in order (none for a joystick
  //! notification or another event). inLevel: a level is being played; nowMs: the device's
  //! time, for the repeats.
  std::vector<irr::EKEY_CODE> keysOf(const irr::SEvent& event, bool inLevel, irr::u32 nowMs = 0);

  //! Forgets every joystick (a new device starts afresh).
  void clear() { _pads.clear(); }

private:
  struct SPad {
    irr::u32 Buttons = 0;
    irr::EKEY_CODE Direction = irr::KEY_KEY_CODES_COUNT;
    //! When the direction's key comes again.
    irr::u32 NextRepeatMs = 0;
  };
  std::map<irr::u8, SPad> _pads;
};

#endif
