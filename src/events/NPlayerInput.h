#ifndef IVROMEL_EVENTS_NPLAYERINPUT_H
#define IVROMEL_EVENTS_NPLAYERINPUT_H

#include <utility>

namespace NPlayerInput {

//! The player's actions.
enum EId { Left = 0, Right = 1, Forward = 2, Backward = 3, Shoot = 4, Shoot2 = 5, ModeUp = 6, ModeDown = 7 };

//! Number of actions; the values run from 0 to ActionCount - 1.
const int ActionCount = 8;

//! Display names of the actions, indexed by action value.
extern const wchar_t* const actionNames[ActionCount];

//! A binding slot: (action, slot), slot 0 primary and 1 secondary. Orders by action, then slot.
typedef std::pair<EId, int> TBindId;

} // namespace NPlayerInput

#endif
