#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "support/ConsoleFixture.h"

#include <gmock/gmock.h>
#include <IGUIStaticText.h>
#include <IGUITabControl.h>

using testing::HasSubstr;

namespace {

class EngineApiTest : public test::ConsoleEngineTest {
protected:
  //! Runs a line and gives the last line it showed.
  std::wstring run(const std::string& line) {
    _engine->getScriptConsole()->runLine(line);
    return outputTexts().back();
  }
};

struct SBadCall {
  const char* Name;
  const char* Line;
  const wchar_t* Shown;
};

class EngineApiErrorTest : public EngineApiTest, public testing::WithParamInterface<SBadCall> {};

TEST_P(EngineApiErrorTest, WrongArgumentsAreLuaErrors) {
  EXPECT_FALSE(_engine->getScriptConsole()->runLine(std::string(GetParam().Line)));
  std::wstring shown;
  for (const std::wstring& line : outputTexts())
    shown += line + L"\n";
  EXPECT_THAT(shown, HasSubstr(GetParam().Shown));
  EXPECT_EQ(lua_gettop(lua()), 0);
  EXPECT_TRUE(_engine->isRunning());
  EXPECT_EQ(_engine->getMode(), IGameEngine::Running);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, EngineApiErrorTest,
    testing::Values(SBadCall{"FlagPastTheEnd", "engine.toggle_debug_flag(11)", L"no debug flag 11 (0 to 10)"},
                    SBadCall{"NegativeFlag", "engine.toggle_debug_flag(-1)", L"no debug flag -1"},
                    SBadCall{"FlagNotANumber", "engine.toggle_debug_flag('x')", L"No matching overload found"},
                    SBadCall{"NoFlag", "engine.toggle_debug_flag()", L"No matching overload found"},
                    SBadCall{"UnknownLogLevel", "engine.set_log_level('Loud')",
                             L"unknown log level 'Loud' (Debug, Notice, Warning, Error or None)"},
                    SBadCall{"LogLevelNumber", "engine.set_log_level(3)", L"No matching overload found"},
                    SBadCall{"MessageWithoutText", "engine.message()", L"No matching overload found"},
                    SBadCall{"MessageTable", "engine.message({})", L"No matching overload found"},
                    SBadCall{"MessageInvalidUtf8", "engine.message('\\255')", L"LUA_ERRRUN"},
                    SBadCall{"FpsWithArgument", "engine.fps(1)", L"No matching overload found"},
                    SBadCall{"StateWithArgument", "engine.state(1, 2)", L"No matching overload found"},
                    SBadCall{"QuitWithArgument", "engine.quit(true)", L"No matching overload found"}),
    [](const testing::TestParamInfo<SBadCall>& info) { return info.param.Name; });

TEST_F(EngineApiTest, ReportsWhatTheEngineIsDoing) {
  EXPECT_EQ(run("engine.state()"), L"Probe");
  EXPECT_EQ(run("type(engine.fps())"), L"number");
  EXPECT_EQ(run("engine.fps()"), std::to_wstring(_engine->getVideoDriver()->getFPS()));
}

TEST_F(EngineApiTest, DebugFlagsSwitchAsTheirKeysDo) {
  EXPECT_EQ(run("engine.toggle_debug_flag(2)"), L"true");
  EXPECT_TRUE(_engine->getDebugPanel()->isVisible());
  EXPECT_EQ(run("engine.toggle_debug_flag(2)"), L"false");
  EXPECT_FALSE(_engine->getDebugPanel()->isVisible());
  EXPECT_EQ(run("engine.toggle_debug_flag(9)"), L"true");
  EXPECT_TRUE(_engine->getDebugFlag(9));

  _engine->showConsole(true);
  _engine->toggleDebugFlag(0, true);
  EXPECT_EQ(run("engine.toggle_debug_flag(0)"), L"false");
  EXPECT_FALSE(console()->isVisible());
}

TEST_F(EngineApiTest, SetsTheLogLevel) {
  run("engine.set_log_level('Warning')");
  EXPECT_EQ(cvn::Logger::threshold(), cvn::Warning);
  run("engine.set_log_level('Debug')");
  EXPECT_EQ(cvn::Logger::threshold(), cvn::Debug);
}

TEST_F(EngineApiTest, ShowsAMessageBoxThatFreezesTheGame) {
  run("engine.message('h\\195\\169llo')");
  irr::gui::IGUITab* layer = _engine->getMessageLayer();
  ASSERT_EQ(layer->getChildren().size(), 1u);
  EXPECT_STREQ(test::findChild(*layer->getChildren().begin(), irr::gui::EGUIET_STATIC_TEXT)->getText(), L"h\u00e9llo");
  EXPECT_EQ(_engine->getMode(), IGameEngine::Modal);
}

TEST_F(EngineApiTest, QuitEndsTheLoop) {
  run("engine.quit()");
  EXPECT_FALSE(_engine->isRunning());
  EXPECT_TRUE(logged(cvn::Warning, "User asked to leave game"));
}

TEST_F(EngineApiTest, WithNoStateThereIsNoStateName) {
  _engine->popState();
  _engine->processPending();
  EXPECT_EQ(run("engine.state() == nil"), L"true");
}

} // namespace
