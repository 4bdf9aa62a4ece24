#ifndef IVROMEL_SCRIPT_LPLAYER_H
#define IVROMEL_SCRIPT_LPLAYER_H

#include <luabind/scope.hpp>

//! The "player" table: the player of the level in play, which is the topmost
//! level on the state stack, also while the pause screen covers it.
luabind::scope playerBindings();

#endif
