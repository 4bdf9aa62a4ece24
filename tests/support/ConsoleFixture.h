#ifndef IVROMEL_TESTS_SUPPORT_CONSOLEFIXTURE_H
#define IVROMEL_TESTS_SUPPORT_CONSOLEFIXTURE_H

// For the test folders that link the engine core (ivromel_core): a started
// engine with its Lua bindings, a probe state on top, and the console driven
// through the device as a user types into it.

#include "corvane/lua/CLuaVM.h"
#include "gui/IGUIConsole.h"
#include "script/CScriptConsole.h"
#include "script/ScriptBindings.h"
#include "SEngineConfig.h"
#include "support/EngineProbe.h"

#include <IGUIListBox.h>

#include <string>
#include <vector>

namespace test {

//! One line of the console's output pane.
struct SOutputLine {
  std::wstring Text;
  irr::video::SColor Colour;
};

class ConsoleEngineTest : public EngineLoggedTest {
protected:
  //! The driver the engine opens; the null driver needs no display.
  virtual irr::video::E_DRIVER_TYPE driver() const { return irr::video::EDT_NULL; }

  void SetUp() override {
    EngineLoggedTest::SetUp();
    _engine = &CGameEngine::getInstance();
    irr::SIrrlichtCreationParameters parameters = _engine->getCreationParameters();
    parameters.DriverType = driver();
    _engine->setCreationParameters(parameters);
    ASSERT_TRUE(_engine->init(SEngineConfig()));
    registerScriptBindings(_engine->getInterpreter());
    _probe = new CProbeState();
    _engine->pushState(_probe);
    runFrame(*_engine);
    clearLog();
  }

  irr::gui::IGUIConsole* console() const { return _engine->getConsole(); }
  CUserInput input() const { return CUserInput(_engine->getDevice()); }
  lua_State* lua() { return _engine->getInterpreter().getState(); }

  //! Types text as key presses and releases, one per character.
  void type(const std::wstring& text) {
    for (wchar_t c : text)
      input().tap(irr::KEY_KEY_A, c);
  }
  //! Types a command and presses Enter.
  void enter(const std::wstring& command) {
    type(command);
    input().tap(irr::KEY_RETURN, L'\r');
  }
  //! Shows the console with F1 and enters a command.
  void runTyped(const std::wstring& command) {
    if (!console()->isVisible())
      input().tap(irr::KEY_F1, 0);
    enter(command);
  }

  std::vector<SOutputLine> output() const {
    std::vector<SOutputLine> lines;
    if (irr::gui::IGUIListBox* list = console()->getOutputList())
      for (irr::u32 i = 0; i < list->getItemCount(); ++i)
        lines.push_back({list->getListItem(i), list->getItemOverrideColor(i, irr::gui::EGUI_LBC_TEXT)});
    return lines;
  }
  std::vector<std::wstring> outputTexts() const {
    std::vector<std::wstring> texts;
    for (const SOutputLine& line : output())
      texts.push_back(line.Text);
    return texts;
  }
  std::vector<std::wstring> history() const {
    std::vector<std::wstring> entries;
    for (irr::u32 i = 0; i < console()->getHistoryList()->getItemCount(); ++i)
      entries.push_back(console()->getHistoryList()->getListItem(i));
    return entries;
  }

  CGameEngine* _engine = nullptr;
  CProbeState* _probe = nullptr;
};

} // namespace test

#endif
