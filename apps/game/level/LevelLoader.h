#ifndef IVROMEL_GAME_LEVEL_LEVELLOADER_H
#define IVROMEL_GAME_LEVEL_LEVELLOADER_H

#include "game/level/SLevel.h"

#include <string>

namespace cvn {
class CLuaVM;
}

//! Reads a level file: a Lua chunk that returns the level's table. It runs in protected mode
//! on the interpreter's state, in an environment of its own (the safe parts of the standard
//! library, no file or system access) and within an instruction and a memory budget, so that
//! no file can harm the game or hang it. On failure out is left as it was and error says what
//! is wrong, starting with the file's path: Lua's message with its line for a syntax or a
//! run-time error, the field for a wrong one (missing, of the wrong type, out of the arena,
//! unknown). The interpreter's stack is left as it was.
bool loadLevel(cvn::CLuaVM& vm, const std::string& path, SLevel& out, std::string& error);

//! The same from the text of a level file; fileName names it in the messages.
bool loadLevelText(cvn::CLuaVM& vm, const std::string& text, const std::string& fileName, SLevel& out,
                   std::string& error);

#endif
