#ifndef IVROMEL_DEBUGFLAGS_H
#define IVROMEL_DEBUGFLAGS_H

#include "DebugFlagCount.h"

//! The engine's debug switches: indices into its flag set, toggled by the function keys.
namespace NDebugFlag {

enum EFlag {
  //! F1: the console is shown while set.
  Console = 0,
  //! F2 shows the debug panel while set; F6 and F7 flip it without touching the panel.
  DebugPanel = 2,
  //! F5.
  Fullscreen = 4,
  //! F9.
  Hitboxes = 7,
  //! F3.
  BulletTime = 9,
};

} // namespace NDebugFlag

#endif
