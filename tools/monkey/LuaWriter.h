#ifndef IVROMEL_TOOLS_MONKEY_LUAWRITER_H
#define IVROMEL_TOOLS_MONKEY_LUAWRITER_H

#include "Random.h"

#include <string>

namespace monkey {

//! One line of Lua from a small grammar, as a developer at the console
//! might type it: expressions, calls of the console's API (docs/lua-api.md)
//! and of the standard library with random arguments, loops with small
//! bounds, string functions with random patterns on short subjects,
//! tables, metatables, coroutines, pcall and error. What is known to stop
//! the interpreter beyond its budget (endless loops, looping finalisers and
//! message handlers, backtracking patterns over long subjects, binary
//! chunks) comes only with knownCases.
std::string randomLua(CRandom& random, bool knownCases);

//! Up to maxLength bytes of text: valid UTF-8 of every length, control
//! characters, and invalid sequences (stray continuation bytes, cut
//! sequences, overlong forms, surrogates, bytes above F4).
std::string randomUtf8(CRandom& random, std::size_t maxLength);

} // namespace monkey

#endif
