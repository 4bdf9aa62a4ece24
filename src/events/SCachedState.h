#ifndef IVROMEL_EVENTS_SCACHEDSTATE_H
#define IVROMEL_EVENTS_SCACHEDSTATE_H

#include <irrTypes.h>

class CBindDescriptor;

//! The input state of one action between frames. Zero-filled when default-constructed.
struct SCachedState {
  enum EFlag {
    //! Held.
    Down = 1,
    //! Pressed or released in the last update, or an auto-repeat fired.
    Changed = 2,
    //! The last change followed quickly on the one before.
    QuickChange = 4
  };

  //! Two changes closer than this (ms) count as a quick change.
  static irr::u32 QuickChangeDelay;

  SCachedState();

  //! Folds one poll result at currentTime (ms, never earlier than the last change) into the state.
  void update(irr::u32 currentTime, const CBindDescriptor& desc, bool down);

  bool hasFlags(irr::u32 mask) const { return (Flags & mask) == mask; }
  bool isDown() const { return hasFlags(Down); }
  //! Held and changed in the last update.
  bool isPressed() const { return hasFlags(Down | Changed); }
  bool hasQuickChanges(irr::s32 n) const { return QuickChangeCount >= n; }

  irr::u32 NextRepeatTime;
  irr::u32 LastStateDuration;
  irr::u32 TimeOfLastStateChange;
  irr::u32 Flags;
  irr::s32 QuickChangeCount;
};

#endif
