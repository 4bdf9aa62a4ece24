#ifndef IVROMEL_EVENTS_CBINDGENERATOR_H
#define IVROMEL_EVENTS_CBINDGENERATOR_H

#include "events/CBindDescriptor.h"

#include <IEventReceiver.h>

//! Captures the first key or joystick button event, swallows that same input for 200 ms,
//! then hands the descriptor over.
class CBindGenerator {
public:
  //! How long (ms) the captured input keeps being swallowed.
  static const irr::u32 CaptureDuration = 200;

  CBindGenerator();

  //! True when the event was used by the capture (the caller treats it as handled).
  bool processEvent(irr::u32 now, const irr::SEvent& event);

  //! Once now lies past the capture's deadline, writes the captured input to out and returns true.
  bool takeResult(irr::u32 now, CBindDescriptor& out) const;

private:
  CBindDescriptor _captured;
  irr::u32 _deadline;
};

#endif
