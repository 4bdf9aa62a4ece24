#include "script/LPlayer.h"

#include "CGameEngine.h"
#include "entities/IWalkyrie.h"
#include "script/IScriptPlayer.h"
#include "states/IPlayableState.h"

#include <luabind/luabind.hpp>
#include <vector3d.h>

#include <stdexcept>
#include <string>

namespace {

// As in LEngine.cpp, failures are thrown and reach Lua as errors.

//! The topmost level on the stack: a paused level is still the one in play.
IPlayableState& levelInPlay() {
  const std::vector<IGameState*>& states = CGameEngine::getInstance().getStates();
  for (auto state = states.rbegin(); state != states.rend(); ++state)
    if (IPlayableState* level = dynamic_cast<IPlayableState*>(*state))
      return *level;
  throw std::runtime_error("no level in play");
}

IWalkyrie& craftOf(IPlayableState& level) {
  IWalkyrie* craft = level.getPlayer().getWalkyrie();
  if (!craft)
    throw std::runtime_error("the level has no craft");
  return *craft;
}

// Runs in protected mode, so that running out of memory is a Lua error
// instead of a long jump past the caller's objects.
int pushPositionTable(lua_State* lua) {
  const irr::core::vector3df* at = static_cast<const irr::core::vector3df*>(lua_touserdata(lua, 1));
  lua_createtable(lua, 0, 3);
  lua_pushnumber(lua, at->X);
  lua_setfield(lua, -2, "x");
  lua_pushnumber(lua, at->Y);
  lua_setfield(lua, -2, "y");
  lua_pushnumber(lua, at->Z);
  lua_setfield(lua, -2, "z");
  return 1;
}

// player.position() -> {x = number, y = number, z = number}
luabind::object position(lua_State* lua) {
  irr::core::vector3df at = levelInPlay().getPlayer().getPlayerPosition();
  lua_pushcfunction(lua, &pushPositionTable);
  lua_pushlightuserdata(lua, &at);
  if (lua_pcall(lua, 1, 1, 0) != LUA_OK) {
    const char* message = lua_tostring(lua, -1);
    const std::string text = message ? message : "player.position: the table could not be made";
    lua_pop(lua, 1);
    throw std::runtime_error(text);
  }
  luabind::object table(luabind::from_stack(lua, -1));
  lua_pop(lua, 1);
  return table;
}

// player.life() -> integer
int life() { return levelInPlay().getPlayer().getLife(); }

// player.mode() -> integer
int mode() {
  IPlayableState& level = levelInPlay();
  return static_cast<int>(craftOf(level).currentMode());
}

// player.respawn()
void respawn() {
  IPlayableState& level = levelInPlay();
  craftOf(level);
  if (IScriptPlayer* flown = dynamic_cast<IScriptPlayer*>(&level))
    flown->respawnFromScript();
  else
    level.respawnPlayer();
}

} // namespace

luabind::scope playerBindings() {
  return luabind::namespace_("player")[luabind::def("position", &position), luabind::def("life", &life),
                                       luabind::def("mode", &mode), luabind::def("respawn", &respawn)];
}
