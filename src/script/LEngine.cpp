#include "script/LEngine.h"

#include "CGameEngine.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/lua/CLuaLimits.h"
#include "corvane/text/WideText.h"
#include "DebugFlags.h"
#include "states/IGameState.h"

#include <IVideoDriver.h>
#include <luabind/luabind.hpp>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

// Bound functions report wrong arguments by throwing: luabind turns the
// exception into a Lua error with its text.

//! The engine, once it has a device.
CGameEngine& startedEngine() {
  CGameEngine& engine = CGameEngine::getInstance();
  if (!engine.getDevice())
    throw std::runtime_error("the engine has not been started");
  return engine;
}

// engine.quit()
void quit() { CGameEngine::getInstance().quit(); }

// What one command (or start-up script) may ask of the engine: each
// screenshot keeps a copy of the frame until it is written, each message box
// stays until it is closed.
enum EEffect : unsigned { ScreenshotEffect, MessageEffect };
const unsigned MaxScreenshots = 5;
const unsigned MaxMessages = 5;

void spend(lua_State* lua, EEffect effect, unsigned cap, const char* what) {
  if (!cvn::CLuaLimits::allowEffect(lua, effect, cap))
    throw std::runtime_error(std::string(what) + ": at most " + std::to_string(cap) + " per command");
}

// engine.screenshot()
void screenshot(lua_State* lua) {
  CGameEngine& engine = startedEngine();
  spend(lua, ScreenshotEffect, MaxScreenshots, "engine.screenshot");
  engine.takeScreenshot();
}

// engine.set_log_level(name: "Debug" | "Notice" | "Warning" | "Error" | "None")
void setLogLevel(const std::string& name) {
  static const struct {
    const char* Name;
    cvn::ELogLevel Level;
  } levels[] = {{"Debug", cvn::Debug},
                {"Notice", cvn::Notice},
                {"Warning", cvn::Warning},
                {"Error", cvn::Error},
                {"None", cvn::None}};
  for (const auto& level : levels)
    if (name == level.Name) {
      CGameEngine::getInstance().setLogLevel(level.Level);
      return;
    }
  throw std::invalid_argument("unknown log level '" + name + "' (Debug, Notice, Warning, Error or None)");
}

// engine.toggle_debug_flag(n: integer 0..10) -> boolean
bool toggleDebugFlag(const luabind::object& flag) {
  const int last = static_cast<int>(NDebugFlag::Count) - 1;
  if (luabind::type(flag) != LUA_TNUMBER)
    throw std::invalid_argument("engine.toggle_debug_flag: a flag number from 0 to " + std::to_string(last) +
                                " expected, got " + lua_typename(flag.interpreter(), luabind::type(flag)));
  // Checked as the number it is, before any conversion truncates it.
  const double value = luabind::object_cast<double>(flag);
  if (!(value >= 0 && value <= last) || value != std::floor(value)) {
    char text[32];
    std::snprintf(text, sizeof text, LUA_NUMBER_FMT, value);
    throw std::out_of_range(std::string("no debug flag ") + text + " (0 to " + std::to_string(last) + ")");
  }
  return startedEngine().switchDebugFlag(static_cast<int>(value));
}

// engine.message(text: string)
void message(lua_State* lua, const std::string& text) {
  // The engine would drop text that is not UTF-8: the script hears of it instead.
  if (!cvn::isUtf8(text))
    throw std::invalid_argument("engine.message: the text is not UTF-8");
  CGameEngine& engine = startedEngine();
  spend(lua, MessageEffect, MaxMessages, "engine.message");
  engine.showMessageBox(L"Lua", text);
}

// engine.fps() -> integer
int fps() { return startedEngine().getVideoDriver()->getFPS(); }

// engine.state() -> string | nil
luabind::object state(lua_State* lua) {
  IGameState* top = CGameEngine::getInstance().getTopState();
  return top ? luabind::object(lua, top->getName()) : luabind::object();
}

} // namespace

luabind::scope engineBindings() {
  return luabind::namespace_(
      "engine")[luabind::def("quit", &quit), luabind::def("screenshot", &screenshot),
                luabind::def("set_log_level", &setLogLevel), luabind::def("toggle_debug_flag", &toggleDebugFlag),
                luabind::def("message", &message), luabind::def("fps", &fps), luabind::def("state", &state)];
}
