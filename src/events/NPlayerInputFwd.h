#ifndef IVROMEL_EVENTS_NPLAYERINPUTFWD_H
#define IVROMEL_EVENTS_NPLAYERINPUTFWD_H

#include <utility>

// The player's actions without their table (events/NPlayerInput.h), for the
// headers that only hold or pass them.

namespace NPlayerInput {

enum EId : int;

//! A binding slot: (action, slot), slot 0 primary and 1 secondary. Orders by action, then slot.
typedef std::pair<EId, int> TBindId;

} // namespace NPlayerInput

#endif
