// Fuzz target: arbitrary bytes entered as one console command, through the
// engine's own console path (the entry line's text, its enter event, the
// engine running it in the interpreter and showing what it gives).
//
// Built with libFuzzer (make fuzz); the test suite feeds it the seed corpus
// and seeded random lines for a short run.
#include "CGameEngine.h"
#include "corvane/logging/ILogger.h"
#include "corvane/logging/Logger.h"
#include "gui/IGUIConsole.h"
#include "InputNames.h"
#include "script/CScriptConsole.h"
#include "script/ScriptBindings.h"
#include "SEngineConfig.h"

#include <IGUIEditBox.h>
#include <IGUIListBox.h>
#include <IGUITabControl.h>
#include <SIrrCreationParameters.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

class CSilentLogger : public cvn::ILogger {
public:
  void write(const std::string&) override {}
  void beginRecord(const cvn::ELogLevel&) override {}
};

// What a fuzzed line must not reach: the process and the file system.
const char* const Sandbox = "os.exit = nil os.execute = nil os.remove = nil os.rename = nil os.tmpname = nil "
                            "io.open = nil io.popen = nil io.output = nil io.input = nil io.lines = nil "
                            "io.close = nil dofile = nil loadfile = nil require = nil package = nil";

CGameEngine& fuzzedEngine() {
  static CGameEngine* started = [] {
    cvn::Logger::addLogger(new CSilentLogger());
    fillKeyNames();
    fillInputTypeNames();
    CGameEngine& engine = CGameEngine::getInstance();
    irr::SIrrlichtCreationParameters parameters = engine.getCreationParameters();
    parameters.DriverType = irr::video::EDT_NULL;
    engine.setCreationParameters(parameters);
    engine.init(SEngineConfig());
    registerScriptBindings(engine.getInterpreter());
    CScriptConsole& console = *engine.getScriptConsole();
    console.runLine(std::string(Sandbox));
    // Short enough for a million runs, long enough to run real code.
    console.setCommandBudget(std::chrono::milliseconds(20));
    console.getLimits().setMemoryLimit(std::size_t(64) << 20);
    return &engine;
  }();
  return *started;
}

//! The entry line's text for the bytes: one character per byte, except that
//! bytes from 0xF8 on stand for characters that are no code point at all.
std::wstring typedText(const std::uint8_t* data, std::size_t size) {
  std::wstring text;
  text.reserve(size);
  for (std::size_t i = 0; i < size; ++i)
    text += data[i] >= 0xF8 ? static_cast<wchar_t>(0xD800 + data[i]) : static_cast<wchar_t>(data[i]);
  return text;
}

//! Undoes what a line may leave that would stop the next one from running.
void tidy(CGameEngine& engine) {
  irr::gui::IGUIConsole* console = engine.getConsole();
  if (!engine.getDebugFlag(0) || !console->isVisible()) {
    engine.toggleDebugFlag(0, false);
    engine.switchDebugFlag(0);
  }
  irr::gui::IGUITab* layer = engine.getMessageLayer();
  while (!layer->getChildren().empty())
    (*layer->getChildren().begin())->remove();
  if (console->getHistoryList()->getItemCount() > 1000)
    console->getHistoryList()->clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CGameEngine& engine = fuzzedEngine();
  tidy(engine);
  irr::gui::IGUIConsole* console = engine.getConsole();
  // Half the lines go in as raw bytes (invalid UTF-8 included), half as typed text.
  if (size > 0 && data[0] % 2 == 0) {
    engine.getScriptConsole()->runLine(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    return 0;
  }
  const std::wstring text = size > 0 ? typedText(data + 1, size - 1) : std::wstring();
  console->setCommandText(text.c_str());
  irr::SEvent enter;
  enter.EventType = irr::EET_GUI_EVENT;
  enter.GUIEvent.EventType = irr::gui::EGET_EDITBOX_ENTER;
  enter.GUIEvent.Caller = console->getEditBox();
  enter.GUIEvent.Element = nullptr;
  console->OnEvent(enter);
  return 0;
}
