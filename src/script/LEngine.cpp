#include "script/LEngine.h"

#include "CGameEngine.h"
#include "corvane/text/WideText.h"
#include "DebugFlags.h"
#include "states/IGameState.h"

#include <luabind/luabind.hpp>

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

// engine.screenshot()
void screenshot() {
  CGameEngine& engine = startedEngine();
  engine.takeScreenshot(engine.getScreenshotBaseName());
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
bool toggleDebugFlag(int index) {
  if (index < 0 || index >= static_cast<int>(NDebugFlag::Count))
    throw std::out_of_range("no debug flag " + std::to_string(index) + " (0 to " +
                            std::to_string(static_cast<int>(NDebugFlag::Count) - 1) + ")");
  return startedEngine().switchDebugFlag(index);
}

// engine.message(text: string)
void message(const std::string& text) {
  // The engine would drop text that is not UTF-8: the script hears of it instead.
  if (!cvn::isUtf8(text))
    throw std::invalid_argument("engine.message: the text is not UTF-8");
  startedEngine().showMessageBox(L"Lua", text);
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
