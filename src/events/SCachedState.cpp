/*
 * Folds successive poll results into the flags of one action, tracking auto-repeat and runs of
 * quick changes.
 */
#include "events/SCachedState.h"

#include "events/CBindDescriptor.h"

#include <irrTypes.h>

#include <cassert>

irr::u32 SCachedState::QuickChangeDelay = 60;

SCachedState::SCachedState()
    : NextRepeatTime(0), LastStateDuration(0), TimeOfLastStateChange(0), Flags(0), QuickChangeCount(0) {}

void SCachedState::update(irr::u32 currentTime, const CBindDescriptor& desc, bool down) {
  assert((TimeOfLastStateChange <= currentTime) && "Current time should be bigger than last time");
  irr::u32 flags = 0;
  if (down) {
    flags |= Down;
    if (desc.hasRepeatInterval() && currentTime > NextRepeatTime) {
      NextRepeatTime += desc.getRepeatInterval();
      flags |= Changed;
    }
  }
  // isDown() still reads the previous update's Flags, so Flags must not be written before this
  // test.
  if (down != isDown()) {
    flags |= Changed;
    const irr::u32 interval = currentTime - TimeOfLastStateChange;
    TimeOfLastStateChange = currentTime;
    // Both of the last two intervals must be short. From a fresh state, changes at 1000, 1040 and
    // 1080 give intervals 1000, 40 and 40, so with a delay of 60 only the third is quick.
    if (interval < QuickChangeDelay && LastStateDuration < QuickChangeDelay) {
      flags |= QuickChange;
      ++QuickChangeCount;
    } else {
      QuickChangeCount = 0;
    }
    LastStateDuration = interval;
  }
  Flags = flags;
}
