/*
 * Runs Lua lines that call the engine table and checks both what the console shows and what
 * changed in the engine. Lines go straight to the script console's runLine, so no typing or focus
 * is involved, and results are read back as the text of the output pane. The parameterised half
 * covers calls that must fail without side effects; the other tests cover calls that succeed and
 * the limits on them.
 */
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "DebugFlags.h"
#include "support/ConsoleFixture.h"

#include <gmock/gmock.h>
#include <IGUIStaticText.h>
#include <IGUITabControl.h>

#include <vector>

using testing::HasSubstr;

namespace {

class EngineApiTest : public test::ConsoleEngineTest {
protected:
  //! Runs a line and gives the last line it showed.
  std::wstring run(const std::string& line) {
    _engine->getScriptConsole()->runLine(line);
    // back() needs at least one output line, so this suits commands that show something.
    return outputTexts().back();
  }
};

// One failing call: the test's name, the Lua line and a part of the output that must appear.
struct SBadCall {
  const char* Name;
  const char* Line;
  const wchar_t* Shown;
};

class EngineApiErrorTest : public EngineApiTest, public testing::WithParamInterface<SBadCall> {};

TEST_P(EngineApiErrorTest, WrongArgumentsAreLuaErrors) {
  // The flags are copied first, so that a refused call which still switched one of them is
  // noticed, whichever flag it was.
  std::vector<bool> flags;
  for (int i = 0; i < static_cast<int>(NDebugFlag::Count); ++i)
    flags.push_back(_engine->getDebugFlag(i));
  EXPECT_FALSE(_engine->getScriptConsole()->runLine(std::string(GetParam().Line)));
  for (int i = 0; i < static_cast<int>(NDebugFlag::Count); ++i)
    EXPECT_EQ(_engine->getDebugFlag(i), flags[i]) << "flag " << i;
  std::wstring shown;
  // Each line gets its newline back, so an expected text that ends in \n also proves that nothing
  // follows the message on its line.
  for (const std::wstring& line : outputTexts())
    shown += line + L"\n";
  EXPECT_THAT(shown, HasSubstr(GetParam().Shown));
  EXPECT_EQ(lua_gettop(lua()), 0);
  EXPECT_TRUE(_engine->isRunning());
  EXPECT_EQ(_engine->getMode(), IGameEngine::Running);
}

// The number cases are picked for what a plain conversion would make of them. 2^40 has zeros in
// its low 32 bits and would turn into flag 0, 2^32 + 7 = 4294967303 would turn into flag 7, and
// 0.9 would be cut to 0. The doubled backslash in '\\255' leaves the escape to Lua, which makes it
// the single byte 0xFF, a byte that UTF-8 does not use.
INSTANTIATE_TEST_SUITE_P(
    Calls, EngineApiErrorTest,
    testing::Values(SBadCall{"FlagPastTheEnd", "engine.toggle_debug_flag(11)",
                             L"[string \"engine.toggle_debug_flag(11)\"]:1: no debug flag 11 (0 to 10)\n"},
                    SBadCall{"NegativeFlag", "engine.toggle_debug_flag(-1)", L"no debug flag -1"},
                    SBadCall{"FlagNotANumber", "engine.toggle_debug_flag('x')",
                             L"engine.toggle_debug_flag: a flag number from 0 to 10 expected, got string"},
                    SBadCall{"NoFlag", "engine.toggle_debug_flag()", L"No matching overload found"},
                    // Checked before any conversion: none of these is flag 0 or 7.
                    SBadCall{"HugeFlag", "engine.toggle_debug_flag(2^40)", L"no debug flag 1099511627776 (0 to 10)"},
                    SBadCall{"FlagPastTheIntegers", "engine.toggle_debug_flag(2^32 + 7)", L"no debug flag 4294967303"},
                    SBadCall{"NotANumberFlag", "engine.toggle_debug_flag(0/0)", L"nan (0 to 10)"},
                    SBadCall{"FractionalFlag", "engine.toggle_debug_flag(0.9)", L"no debug flag 0.9 (0 to 10)"},
                    SBadCall{"UnknownLogLevel", "engine.set_log_level('Loud')",
                             L"unknown log level 'Loud' (Debug, Notice, Warning, Error or None)"},
                    SBadCall{"LogLevelNumber", "engine.set_log_level(3)", L"No matching overload found"},
                    SBadCall{"MessageWithoutText", "engine.message()", L"No matching overload found"},
                    SBadCall{"MessageTable", "engine.message({})", L"No matching overload found"},
                    SBadCall{"MessageInvalidUtf8", "engine.message('\\255')", L"engine.message: the text is not UTF-8"},
                    SBadCall{"FpsWithArgument", "engine.fps(1)", L"No matching overload found"},
                    SBadCall{"StateWithArgument", "engine.state(1, 2)", L"No matching overload found"},
                    SBadCall{"QuitWithArgument", "engine.quit(true)", L"No matching overload found"}),
    [](const testing::TestParamInfo<SBadCall>& info) { return info.param.Name; });

TEST_F(EngineApiTest, ReportsWhatTheEngineIsDoing) {
  EXPECT_EQ(run("engine.state()"), L"Probe");
  EXPECT_EQ(run("type(engine.fps())"), L"number");
  // No frame is drawn between the two readings, so they can be compared for equality.
  EXPECT_EQ(run("engine.fps()"), std::to_wstring(_engine->getVideoDriver()->getFPS()));
}

TEST_F(EngineApiTest, DebugFlagsSwitchAsTheirKeysDo) {
  EXPECT_EQ(run("engine.toggle_debug_flag(2)"), L"true");
  EXPECT_TRUE(_engine->getDebugPanel()->isVisible());
  EXPECT_EQ(run("engine.toggle_debug_flag(2)"), L"false");
  EXPECT_FALSE(_engine->getDebugPanel()->isVisible());
  EXPECT_EQ(run("engine.toggle_debug_flag(9)"), L"true");
  EXPECT_TRUE(_engine->getDebugFlag(9));

  // With the console shown and flag 0 on, the script's toggle gives false and hides the console,
  // although the command came through that console's own runner.
  _engine->showConsole(true);
  _engine->toggleDebugFlag(0, true);
  EXPECT_EQ(run("engine.toggle_debug_flag(0)"), L"false");
  EXPECT_FALSE(console()->isVisible());
}

TEST_F(EngineApiTest, SetsTheLogLevel) {
  run("engine.set_log_level('Warning')");
  EXPECT_EQ(cvn::Logger::threshold(), cvn::Warning);
  run("engine.set_log_level('Debug')");
  // Going from Warning to Debug shows that the level can be lowered again as well as raised.
  EXPECT_EQ(cvn::Logger::threshold(), cvn::Debug);
}

TEST_F(EngineApiTest, ShowsAMessageBoxThatFreezesTheGame) {
  // Lua's decimal escapes 195 and 169 are the bytes C3 A9, the UTF-8 form of U+00E9. The box must
  // show that as one character, not two.
  run("engine.message('h\\195\\169llo')");
  irr::gui::IGUITab* layer = _engine->getMessageLayer();
  ASSERT_EQ(layer->getChildren().size(), 1u);
  EXPECT_STREQ(test::findChild(*layer->getChildren().begin(), irr::gui::EGUIET_STATIC_TEXT)->getText(), L"h\u00e9llo");
  EXPECT_EQ(_engine->getMode(), IGameEngine::Modal);
}

TEST_F(EngineApiTest, AMessageShowsItsUtf8TextWhole) {
  // Characters of one, two and three bytes are mixed: 226 156 147 is U+2713, and 208 159, 209 128
  // and 208 184 are U+041F, U+0440 and U+0438.
  run("engine.message('caf\\195\\169 \\226\\156\\147 \\208\\159\\209\\128\\208\\184')");
  irr::gui::IGUITab* layer = _engine->getMessageLayer();
  ASSERT_EQ(layer->getChildren().size(), 1u);
  EXPECT_STREQ(test::findChild(*layer->getChildren().begin(), irr::gui::EGUIET_STATIC_TEXT)->getText(),
               L"caf\u00e9 \u2713 \u041f\u0440\u0438");
}

TEST_F(EngineApiTest, ACommandHasAFewScreenshotsAndMessageBoxesAtMost) {
  CScriptConsole& runner = *_engine->getScriptConsole();
  // The sixth call raises the error that ends the loop, so five boxes stay open out of the 100000
  // asked for.
  EXPECT_FALSE(runner.runLine(std::string("for i = 1, 1e5 do engine.message('box ' .. i) end")));
  EXPECT_THAT(outputTexts().back(), testing::EndsWith(L"]:1: engine.message: at most 5 per command"));
  EXPECT_EQ(_engine->getMessageLayer()->getChildren().size(), 5u);
  EXPECT_FALSE(runner.runLine(std::string("for i = 1, 1e5 do engine.screenshot() end")));
  EXPECT_THAT(outputTexts().back(), testing::EndsWith(L"]:1: engine.screenshot: at most 5 per command"));
  // The count starts again with the next command.
  EXPECT_TRUE(runner.runLine(std::string("engine.message('one more')")));
  // The five earlier boxes are still open and the new one joins them: the limit counts calls in a
  // command, not open boxes.
  EXPECT_EQ(_engine->getMessageLayer()->getChildren().size(), 6u);
}

TEST_F(EngineApiTest, QuitEndsTheLoop) {
  run("engine.quit()");
  EXPECT_FALSE(_engine->isRunning());
  EXPECT_TRUE(logged(cvn::Warning, "User asked to leave game"));
}

TEST_F(EngineApiTest, WithNoStateThereIsNoStateName) {
  _engine->popState();
  // popState only queues the change; it takes effect when the pending changes are processed.
  _engine->processPending();
  // The comparison is made in Lua, so a real nil is told apart from a state whose name is the text
  // "nil".
  EXPECT_EQ(run("engine.state() == nil"), L"true");
}

} // namespace
