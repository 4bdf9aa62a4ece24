// One console command through the engine's console path against a bare
// luaL_loadstring + lua_pcall of the same chunk, interleaved in one run.
//
// The console path: the entry line holds the command, its enter event goes
// up through the console to the engine, which stores the command in the
// history, runs it in the interpreter (as an expression first, then as a
// statement) and shows what it gives in the console and the log; the
// history is emptied outside the timing every thousand commands. The bare
// path compiles and calls the chunk that the console ends up running, on a
// state of its own. The engine runs on the null driver: no frame is drawn,
// so the lines shown wait in the output pane's ring and never reach its list
// box (a drawn frame adds at most the pane's last 300 lines there).
#include "CGameEngine.h"
#include "corvane/logging/ILogger.h"
#include "corvane/logging/Logger.h"
#include "corvane/lua/CLuaVM.h"
#include "gui/IGUIConsole.h"
#include "InputNames.h"
#include "script/ScriptBindings.h"
#include "SEngineConfig.h"

#include <benchmark/benchmark.h>
#include <IGUIEditBox.h>
#include <IGUIListBox.h>
#include <lua.hpp>
#include <SIrrCreationParameters.h>

#include <chrono>
#include <string>

namespace {

class CSilentLogger : public cvn::ILogger {
public:
  void write(const std::string&) override {}
  void beginRecord(const cvn::ELogLevel&) override {}
};

using Clock = std::chrono::steady_clock;

double secondsOf(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

CGameEngine& startedEngine() {
  static CGameEngine* engine = [] {
    cvn::Logger::addLogger(new CSilentLogger());
    fillKeyNames();
    fillInputTypeNames();
    CGameEngine& e = CGameEngine::getInstance();
    irr::SIrrlichtCreationParameters parameters = e.getCreationParameters();
    parameters.DriverType = irr::video::EDT_NULL;
    e.setCreationParameters(parameters);
    e.init(SEngineConfig());
    registerScriptBindings(e.getInterpreter());
    e.showConsole(true);
    e.toggleDebugFlag(0, true);
    return &e;
  }();
  return *engine;
}

void consoleCommand(irr::gui::IGUIConsole* console, const wchar_t* line) {
  console->setCommandText(line);
  irr::SEvent enter;
  enter.EventType = irr::EET_GUI_EVENT;
  enter.GUIEvent.EventType = irr::gui::EGET_EDITBOX_ENTER;
  enter.GUIEvent.Caller = console->getEditBox();
  enter.GUIEvent.Element = nullptr;
  console->OnEvent(enter);
}

void bareCommand(lua_State* state, const char* chunk) {
  if (luaL_loadstring(state, chunk) != LUA_OK || lua_pcall(state, 0, LUA_MULTRET, 0) != LUA_OK)
    std::abort();
  lua_settop(state, 0);
}

void consoleAgainstBare(benchmark::State& state, const wchar_t* line, const char* chunk) {
  irr::gui::IGUIConsole* console = startedEngine().getConsole();
  lua_State* bare = luaL_newstate();
  luaL_openlibs(bare);
  for (int i = 0; i < 1000; ++i) {
    consoleCommand(console, line);
    bareCommand(bare, chunk);
  }
  Clock::duration consoleTime{}, bareTime{};
  irr::gui::IGUIListBox* history = console->getHistoryList();
  for (auto _ : state) {
    // A long session's history rather than a hundred thousand commands:
    // Irrlicht's list copies every item each time it grows by a quarter.
    if (history->getItemCount() >= 1000) {
      history->clear();
      history->addItem(L"Test");
    }
    const Clock::time_point t0 = Clock::now();
    consoleCommand(console, line);
    const Clock::time_point t1 = Clock::now();
    bareCommand(bare, chunk);
    const Clock::time_point t2 = Clock::now();
    consoleTime += t1 - t0;
    bareTime += t2 - t1;
  }
  lua_close(bare);
  const double n = static_cast<double>(state.iterations());
  state.counters["console_us"] = secondsOf(consoleTime) * 1e6 / n;
  state.counters["bare_us"] = secondsOf(bareTime) * 1e6 / n;
  state.counters["ratio"] = secondsOf(consoleTime) / secondsOf(bareTime);
}

// A statement: the console first tries it as an expression, which does not compile.
void BM_ConsoleStatement(benchmark::State& state) {
  consoleAgainstBare(state, L"x = math.max(1, 2)", "x = math.max(1, 2)");
}
BENCHMARK(BM_ConsoleStatement)->Iterations(100000)->Repetitions(3)->Unit(benchmark::kMicrosecond);

// An expression: the console shows its value; bare Lua runs the same return chunk.
void BM_ConsoleExpression(benchmark::State& state) {
  consoleAgainstBare(state, L"math.max(1, 2)", "return math.max(1, 2)");
}
BENCHMARK(BM_ConsoleExpression)->Iterations(100000)->Repetitions(3)->Unit(benchmark::kMicrosecond);

// The engine's pattern functions (they count their steps, so that a budget
// can stop them) against the library's, on the same chunks, interleaved:
// words replaced, key = value pairs iterated, a short anchored match.
void BM_PatternFunctions(benchmark::State& state) {
  static const char* const chunks[] = {
      "local s = ('hello world '):rep(2000) s:gsub('%w+', '%0')",
      "local s = ('key = value\\n'):rep(2000) for k, v in s:gmatch('(%w+)%s*=%s*(%w+)') do end",
      "for i = 1, 2000 do ('x = 12'):match('^(%a+)%s*=%s*(%d+)$') end",
  };
  lua_State* library = luaL_newstate();
  luaL_openlibs(library);
  lua_State* engine = startedEngine().getInterpreter().getState();
  Clock::duration engineTime{}, libraryTime{};
  for (auto _ : state)
    for (const char* chunk : chunks) {
      const Clock::time_point t0 = Clock::now();
      bareCommand(engine, chunk);
      const Clock::time_point t1 = Clock::now();
      bareCommand(library, chunk);
      const Clock::time_point t2 = Clock::now();
      engineTime += t1 - t0;
      libraryTime += t2 - t1;
    }
  lua_close(library);
  const double n = static_cast<double>(state.iterations());
  state.counters["engine_us"] = secondsOf(engineTime) * 1e6 / n;
  state.counters["library_us"] = secondsOf(libraryTime) * 1e6 / n;
  state.counters["ratio"] = secondsOf(engineTime) / secondsOf(libraryTime);
}
BENCHMARK(BM_PatternFunctions)->Iterations(300)->Repetitions(3)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
