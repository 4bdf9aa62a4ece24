#include "corvane/logging/ELogLevel.h"
#include "support/ConsoleFixture.h"

#include <gmock/gmock.h>
#include <IGUIButton.h>
#include <IGUIEditBox.h>
#include <IGUIEnvironment.h>
#include <IGUIListBox.h>
#include <IGUIScrollBar.h>

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

class ScriptConsoleTest : public test::ConsoleEngineTest {};

//! The key presses the probe state was offered.
std::vector<irr::EKEY_CODE> pressesOf(const test::CProbeState& probe) {
  std::vector<irr::EKEY_CODE> presses;
  for (const auto& key : probe.keys())
    if (key.second)
      presses.push_back(key.first);
  return presses;
}

TEST_F(ScriptConsoleTest, F1GivesTheEntryLineTheFocusAndTakesItBackWhenHidden) {
  irr::gui::IGUIEnvironment* gui = _engine->getGUIEnvironment();
  irr::gui::IGUIButton* button = gui->addButton(irr::core::recti(300, 400, 380, 430), _probe->getMainTab(), 33, L"Go");
  gui->setFocus(button);

  input().tap(irr::KEY_F1, 0);
  EXPECT_EQ(gui->getFocus(), console()->getEditBox());
  type(L"1+1");
  EXPECT_STREQ(console()->getText(), L"1+1") << "typing replaced the first text";
  input().tap(irr::KEY_RETURN, L'\r');
  EXPECT_THAT(outputTexts(), ElementsAre(L"> 1+1", L"2"));
  EXPECT_THAT(history(), ElementsAre(L"Test", L"1+1"));
  EXPECT_TRUE(pressesOf(*_probe).empty()) << "the typing was the console's only";

  input().tap(irr::KEY_F1, 0);
  EXPECT_EQ(gui->getFocus(), button);
  clearLog();
  type(L"2+2");
  input().tap(irr::KEY_RETURN, L'\r');
  EXPECT_FALSE(logged(cvn::Notice, "EVENT EGET_EDITBOX_ENTER RECEIVED"));
  EXPECT_EQ(outputTexts().size(), 2u) << "nothing ran in the hidden console";
  EXPECT_THAT(history(), ElementsAre(L"Test", L"1+1"));
  EXPECT_STREQ(console()->getText(), L"");
  EXPECT_EQ(pressesOf(*_probe).size(), 4u) << "the keys went to the state again";
}

TEST_F(ScriptConsoleTest, WithNothingFocusedBeforeTheFocusLeavesTheHiddenConsole) {
  input().tap(irr::KEY_F1, 0);
  input().tap(irr::KEY_F1, 0);
  EXPECT_EQ(_engine->getGUIEnvironment()->getFocus(), nullptr);
  EXPECT_FALSE(console()->hasFocus());
}

struct SLine {
  const char* Name;
  const wchar_t* Command;
  std::vector<const wchar_t*> Shown; // after the command's echo
  bool Succeeds;
};

class ConsoleLineTest : public test::ConsoleEngineTest, public testing::WithParamInterface<SLine> {};

TEST_P(ConsoleLineTest, ShowsWhatTheLineGives) {
  const int stack = lua_gettop(lua());
  runTyped(GetParam().Command);
  const std::vector<std::wstring> shown = outputTexts();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0], std::wstring(L"> ") + GetParam().Command);
  ASSERT_EQ(shown.size(), GetParam().Shown.size() + 1) << testing::PrintToString(shown);
  for (std::size_t i = 0; i < GetParam().Shown.size(); ++i)
    EXPECT_THAT(shown[i + 1], HasSubstr(GetParam().Shown[i]));
  EXPECT_EQ(logged(cvn::Error, "onLuaError called") || !texts(cvn::Error).empty(), !GetParam().Succeeds);
  EXPECT_EQ(lua_gettop(lua()), stack);
}

const std::vector<const wchar_t*> nothing;

INSTANTIATE_TEST_SUITE_P(
    Lines, ConsoleLineTest,
    testing::Values(
        SLine{"Expression", L"1+1", {L"2"}, true}, SLine{"Values", L"1, 'b', nil", {L"1\tb\tnil"}, true},
        SLine{"Statement", L"x = 1", nothing, true}, SLine{"ReturnedValues", L"return 3, 4", {L"3\t4"}, true},
        SLine{"LocalStatement", L"local y = 2", nothing, true},
        SLine{"EqualsInAString", L"'a=b' .. \"=\"", {L"a=b="}, true},
        SLine{"EqualsInATable", L"({a = 1, b = {c = 2}}).b.c", {L"2"}, true},
        SLine{"Comparisons", L"1 == 1, 1 ~= 1, 1 <= 2", {L"true\tfalse\ttrue"}, true},
        SLine{"CommentWithEquals", L"-- x = 1", nothing, true},
        SLine{"FunctionValue", L"type(function() local z = 1 end)", {L"function"}, true},
        SLine{"Print", L"print(\"a\", 2)", {L"a\t2"}, true},
        SLine{"PrintedLines", L"print('one\\ntwo') io.write('three')", {L"one", L"two", L"three"}, true},
        SLine{"SyntaxError",
              L"x = = 1",
              {L"LUA_ERRSYNTAX: Syntax error during pre-compilation[string \"x = = 1\"]:1: unexpected symbol near "
               L"'='Error while luaL_loadstring( x = = 1)"},
              false},
        SLine{"RuntimeError",
              L"nil + 1",
              {L"LUA_ERRRUN: Runtime error.Stack size (lua_gettop() value ) : [1]",
               L"Level [1] of type [string][string \"nil + 1\"]:1: attempt to perform arithmetic on a nil value"},
              false},
        SLine{"ErrorWhoseTextFails",
              L"error(setmetatable({}, {__tostring = function() error('x') end}))",
              {L"LUA_ERRRUN: Runtime error.", L"Level [1] of type [table]Table"},
              false},
        SLine{"ValueWhoseTextFails",
              L"setmetatable({}, {__tostring = function() error('no text') end})",
              {L"(a table value that could not be written as text: "},
              true},
        SLine{"HugeString",
              L"string.rep('x', 1e10)",
              {L"LUA_ERRMEM: Memory allocation error", L"not enough memory: scripts may hold up to 256 MiB"},
              false},
        SLine{"OwnHook", L"debug.sethook(error, 'c')", {L"LUA_ERRRUN", L"debug.sethook is not available"}, false},
        SLine{"InvalidUtf8Output", L"print('\\255\\254')", {L"\uFFFD\uFFFD"}, true},
        SLine{"PrecompiledChunk", L"\x1bLua", {L"not precompiled chunks"}, false}),
    [](const testing::TestParamInfo<SLine>& info) { return info.param.Name; });

TEST_F(ScriptConsoleTest, CommandsValuesAndFailuresShowInTheirOwnColours) {
  runTyped(L"1+1");
  runTyped(L"print(2)");
  runTyped(L"nil + 1");
  const std::vector<test::SOutputLine> lines = output();
  ASSERT_EQ(lines.size(), 7u) << "a run-time error shows on two lines";
  const irr::video::SColor command = lines[0].Colour, value = lines[1].Colour, printed = lines[3].Colour,
                           failure = lines[5].Colour;
  EXPECT_EQ(lines[2].Colour, command);
  EXPECT_EQ(lines[4].Colour, command);
  EXPECT_EQ(lines[6].Colour, failure);
  for (const irr::video::SColor& colour : {value, printed, failure})
    EXPECT_NE(colour, command);
  EXPECT_NE(value, failure);
  EXPECT_NE(printed, failure);
}

TEST_F(ScriptConsoleTest, OutputAndFailuresAreLoggedAsRecordsOfTheirOwn) {
  runTyped(L"print('a', 2) io.write('b')");
  runTyped(L"1+1");
  runTyped(L"nil + 1");
  EXPECT_TRUE(logged(cvn::Notice, "Lua output: a\t2"));
  EXPECT_TRUE(logged(cvn::Notice, "Lua output: b"));
  EXPECT_TRUE(logged(cvn::Notice, "Lua result: 2"));
  EXPECT_THAT(texts(cvn::Error), Contains(StartsWith("Console command failed: LUA_ERRRUN: Runtime error.")));
}

TEST_F(ScriptConsoleTest, UpAndDownRecallCommandsNeverOutput) {
  runTyped(L"1+1");
  runTyped(L"print(3)");
  input().tap(irr::KEY_UP, 0);
  EXPECT_STREQ(console()->getText(), L"print(3)");
  input().tap(irr::KEY_UP, 0);
  EXPECT_STREQ(console()->getText(), L"1+1");
  input().tap(irr::KEY_UP, 0);
  EXPECT_STREQ(console()->getText(), L"Test");
  input().tap(irr::KEY_DOWN, 0);
  input().tap(irr::KEY_DOWN, 0);
  EXPECT_STREQ(console()->getText(), L"print(3)");
  input().tap(irr::KEY_DOWN, 0);
  EXPECT_STREQ(console()->getText(), L"print(3)") << "the last command is the end";
}

TEST_F(ScriptConsoleTest, TheStackStandsStillThroughTheConsole) {
  lua_pushinteger(lua(), 42);
  CScriptConsole& runner = *_engine->getScriptConsole();
  for (int i = 0; i < 1000; ++i) {
    EXPECT_FALSE(runner.runLine(std::string("x = = 1")));
    EXPECT_FALSE(runner.runLine(std::string("error('boom')")));
    EXPECT_TRUE(runner.runLine(std::string("1 + 1")));
    EXPECT_TRUE(runner.runLine(std::string("x = 1")));
  }
  EXPECT_EQ(lua_gettop(lua()), 1);
  EXPECT_EQ(lua_tointeger(lua(), 1), 42);
  EXPECT_LE(outputTexts().size(), irr::gui::IGUIConsole::OutputLinesTrimmed) << "the pane keeps recent lines";
}

TEST_F(ScriptConsoleTest, RunawayCommandsAreStoppedAndTheGameGoesOn) {
  _engine->getScriptConsole()->setCommandBudget(std::chrono::milliseconds(100));
  _engine->getScriptConsole()->getLimits().setMemoryLimit(std::size_t(32) << 20);
  runTyped(L"while true do end");
  EXPECT_THAT(outputTexts().back(),
              HasSubstr(L"[string \"while true do end\"]:1: script stopped: it ran longer than 100 ms"));
  _engine->getScriptConsole()->setCommandBudget(std::chrono::milliseconds(60000));
  runTyped(L"local t = {} while true do t[#t + 1] = string.rep('x', 1000) .. #t end");
  EXPECT_EQ(outputTexts().back(), L"not enough memory: scripts may hold up to 32 MiB");

  const int draws = _probe->Draws;
  test::runFrame(*_engine);
  test::runFrame(*_engine);
  EXPECT_EQ(_probe->Draws, draws + 2);
  runTyped(L"1+1");
  EXPECT_EQ(outputTexts().back(), L"2");
}

TEST_F(ScriptConsoleTest, AnInvalidCharacterInTheTypedTextIsRefused) {
  runTyped(std::wstring(L"print(1)") + wchar_t(0xD800));
  EXPECT_THAT(outputTexts().back(), HasSubstr(L"no valid code point"));
  EXPECT_THAT(texts(cvn::Error), Contains(HasSubstr("no valid code point")));
  runTyped(L"1+1");
  EXPECT_EQ(outputTexts().back(), L"2");
}

TEST_F(ScriptConsoleTest, OutputIsCutAfterSoManyLinesInOneRun) {
  runTyped(L"for i = 1, 5000 do print(i) end");
  const std::vector<std::string> printed = texts(cvn::Notice);
  EXPECT_EQ(std::count_if(printed.begin(), printed.end(),
                          [](const std::string& t) { return t.rfind("Lua output: ", 0) == 0; }),
            CScriptConsole::MaxLinesPerRun);
  EXPECT_TRUE(logged(cvn::Warning, "Lua output cut after 1000 lines"));
  EXPECT_EQ(outputTexts().back(), L"(output cut after 1000 lines)");
}

TEST_F(ScriptConsoleTest, PageUpScrollsTheOutputBack) {
  for (int i = 0; i < 30; ++i)
    _engine->getScriptConsole()->runLine(std::string("print(") + std::to_string(i) + ")");
  irr::gui::IGUIListBox* list = console()->getOutputList();
  ASSERT_NE(list, nullptr);
  irr::gui::IGUIScrollBar* bar =
      static_cast<irr::gui::IGUIScrollBar*>(test::findChild(list, irr::gui::EGUIET_SCROLL_BAR));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->getPos(), bar->getMax()) << "the newest line is in view";
  input().tap(irr::KEY_F1, 0);
  input().tap(irr::KEY_PRIOR, 0);
  EXPECT_LT(bar->getPos(), bar->getMax());
  input().tap(irr::KEY_NEXT, 0);
  EXPECT_EQ(bar->getPos(), bar->getMax());
}

} // namespace
