#ifndef IVROMEL_LEVELS_LEVELLOADER_H
#define IVROMEL_LEVELS_LEVELLOADER_H

#include "levels/LevelChild.h"
#include "levels/SLevel.h"

#include <cstddef>
#include <string>

namespace cvn {
class CLuaVM;
}
struct lua_State;

//! The most enemies a level may hold in one wave and in all its waves.
const std::size_t MaxEnemiesPerWave = 200;
const std::size_t MaxEnemiesPerLevel = 2000;

//! Reads a level file: a Lua chunk that returns the level's table. It runs in a child process
//! of its own, within the limits given (see runLevelChild), in a sandbox (the safe parts of the
//! standard library, no file or system access, an instruction and a memory budget), so that no
//! file can harm the game or hang it. The child hands back plain data only, which is rebuilt
//! as a plain table on the interpreter's state and checked field by field there. On failure
//! out is left as it was and error says what is wrong, starting with the file's path: Lua's
//! message with its line for a syntax or a run-time error, the field for a wrong one
//! (missing, of the wrong type, out of the arena, unknown), the limit the file overran, or
//! how its process failed. The interpreter's stack is left as it was.
bool loadLevel(cvn::CLuaVM& vm, const std::string& path, SLevel& out, std::string& error,
               const SLevelChildLimits& limits = SLevelChildLimits());

//! The same from the text of a level file; fileName names it in the messages.
bool loadLevelText(cvn::CLuaVM& vm, const std::string& text, const std::string& fileName, SLevel& out,
                   std::string& error, const SLevelChildLimits& limits = SLevelChildLimits());

//! What the loader makes of a child's reply (see evaluateLevel): any bytes at all give either
//! a checked level or an error that starts with fileName.
bool levelFromReply(cvn::CLuaVM& vm, const std::string& reply, const std::string& fileName, SLevel& out,
                    std::string& error);

//! Checks the level table at index field by field, with raw accesses only, and gives the
//! level with its waves in the order of their start times.
bool readLevelTable(lua_State* state, int index, const std::string& fileName, SLevel& out, std::string& error);

#endif
