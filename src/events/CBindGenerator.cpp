/*
 * Captures one input in two steps driven by the caller's clock; an Unknown _captured means that
 * nothing was caught yet.
 */
#include "events/CBindGenerator.h"

#include <IEventReceiver.h>

CBindGenerator::CBindGenerator() : _deadline(0) {}

bool CBindGenerator::processEvent(irr::u32 now, const irr::SEvent& event) {
  CBindDescriptor desc;
  bool down = false;
  if (!descriptorFromEvent(event, desc, down))
    return false;
  if (_captured.isUnknown()) {
    _captured = desc;
    _deadline = now + CaptureDuration;
    return true;
  }
  return desc == _captured;
}

bool CBindGenerator::takeResult(irr::u32 now, CBindDescriptor& out) const {
  // A capture at 1000 sets the deadline to 1200: 1200 still fails, 1201 succeeds.
  if (_captured.isUnknown() || !(now > _deadline))
    return false;
  out = _captured;
  return true;
}
