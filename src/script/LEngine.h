#ifndef IVROMEL_SCRIPT_LENGINE_H
#define IVROMEL_SCRIPT_LENGINE_H

#include <luabind/scope.hpp>

//! The "engine" table: leaving, screenshots, the log level, debug flags,
//! message boxes and what the engine is doing.
luabind::scope engineBindings();

#endif
