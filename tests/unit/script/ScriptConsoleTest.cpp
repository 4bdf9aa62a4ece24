/*
 * Drives the script console as a player would, through key presses and typed lines, and checks the
 * output pane, the command history, the log and the Lua stack. Most tests type a line with
 * runTyped and then compare the pane, where the command's echo comes first and its values, printed
 * text or failure follow. Two parameterised suites cover single lines and runaway commands. The
 * runaway tests set small budgets first, and then check that frames are still drawn and that the
 * next command still works.
 */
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
  // Each entry pairs a key with whether it went down; releases are left out, so one tap counts
  // once.
  for (const auto& key : probe.keys())
    if (key.second)
      presses.push_back(key.first);
  return presses;
}

TEST_F(ScriptConsoleTest, F1GivesTheEntryLineTheFocusAndTakesItBackWhenHidden) {
  irr::gui::IGUIEnvironment* gui = _engine->getGUIEnvironment();
  irr::gui::IGUIButton* button = gui->addButton(irr::core::recti(300, 400, 380, 430), _probe->getMainTab(), 33, L"Go");
  // The button holds the focus before the console opens, which gives the hiding something to hand
  // back.
  gui->setFocus(button);

  input().tap(irr::KEY_F1, 0);
  EXPECT_EQ(gui->getFocus(), console()->getEditBox());
  type(L"1+1");
  EXPECT_STREQ(console()->getText(), L"1+1") << "typing replaced the first text";
  input().tap(irr::KEY_RETURN, L'\r');
  EXPECT_THAT(outputTexts(), ElementsAre(L"> 1+1", L"2"));
  // "Test" is the console's first text and is already in the history before anything is typed.
  EXPECT_THAT(history(), ElementsAre(L"Test", L"1+1"));
  EXPECT_TRUE(pressesOf(*_probe).empty()) << "the typing was the console's only";

  input().tap(irr::KEY_F1, 0);
  EXPECT_EQ(gui->getFocus(), button);
  // The Return above has logged the same enter event, so without this the check below would find
  // the old record.
  clearLog();
  type(L"2+2");
  input().tap(irr::KEY_RETURN, L'\r');
  EXPECT_FALSE(logged(cvn::Notice, "EVENT EGET_EDITBOX_ENTER RECEIVED"));
  EXPECT_EQ(outputTexts().size(), 2u) << "nothing ran in the hidden console";
  EXPECT_THAT(history(), ElementsAre(L"Test", L"1+1"));
  EXPECT_STREQ(console()->getText(), L"");
  // The four presses are 2, +, 2 and Return. The F1 that hid the console is not among them.
  EXPECT_EQ(pressesOf(*_probe).size(), 4u) << "the keys went to the state again";
}

TEST_F(ScriptConsoleTest, WithNothingFocusedBeforeTheFocusLeavesTheHiddenConsole) {
  input().tap(irr::KEY_F1, 0);
  input().tap(irr::KEY_F1, 0);
  // There is no earlier element to go back to, so the focus must end up nowhere, not on the
  // invisible entry line.
  EXPECT_EQ(_engine->getGUIEnvironment()->getFocus(), nullptr);
  EXPECT_FALSE(console()->hasFocus());
}

// One typed line and what it must show. The number of lines in Shown has to match exactly, while
// each text only has to be a part of its line.
struct SLine {
  const char* Name;
  const wchar_t* Command;
  std::vector<const wchar_t*> Shown; // after the command's echo
  bool Succeeds;
};

class ConsoleLineTest : public test::ConsoleEngineTest, public testing::WithParamInterface<SLine> {};

TEST_P(ConsoleLineTest, ShowsWhatTheLineGives) {
  // The height is compared before and after, so the test does not depend on the stack being empty
  // at the start.
  const int stack = lua_gettop(lua());
  runTyped(GetParam().Command);
  const std::vector<std::wstring> shown = outputTexts();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0], std::wstring(L"> ") + GetParam().Command);
  // The sizes must agree before the loop below indexes shown, hence ASSERT; the whole output is
  // printed when they differ.
  ASSERT_EQ(shown.size(), GetParam().Shown.size() + 1) << testing::PrintToString(shown);
  for (std::size_t i = 0; i < GetParam().Shown.size(); ++i)
    EXPECT_THAT(shown[i + 1], HasSubstr(GetParam().Shown[i]));
  // This works in both directions: a failing line must leave an error in the log, and a successful
  // one must leave none.
  EXPECT_EQ(logged(cvn::Error, "onLuaError called") || !texts(cvn::Error).empty(), !GetParam().Succeeds);
  EXPECT_EQ(lua_gettop(lua()), stack);
}

// For commands that show nothing beyond their echo.
const std::vector<const wchar_t*> nothing;

// The cases with equals signs make sure that a = inside a string, table, comparison, comment or
// function does not turn an expression into a statement. A value whose __tostring fails still
// counts as a success, because the command itself ran. Each of the two invalid bytes 255 and 254
// becomes its own U+FFFD. The last case raises a text shaped like Lua's own "name:line:" prefix,
// with a number far beyond 32 bits; the real position must still be the one in front.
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
        SLine{"SyntaxError", L"x = = 1", {L"[string \"x = = 1\"]:1: unexpected symbol near '='"}, false},
        SLine{"RuntimeError",
              L"nil + 1",
              {L"[string \"nil + 1\"]:1: attempt to perform arithmetic on a nil value"},
              false},
        SLine{"ErrorWhoseTextFails",
              L"error(setmetatable({}, {__tostring = function() error('x') end}))",
              {L"(a table value that could not be written as text: "},
              false},
        SLine{"ValueWhoseTextFails",
              L"setmetatable({}, {__tostring = function() error('no text') end})",
              {L"(a table value that could not be written as text: "},
              true},
        SLine{"HugeString", L"string.rep('x', 1e10)", {L"not enough memory: scripts may hold up to 256 MiB"}, false},
        SLine{"OwnHook", L"debug.sethook(error, 'c')", {L"debug.sethook is not available"}, false},
        SLine{"InvalidUtf8Output", L"print('\\255\\254')", {L"\uFFFD\uFFFD"}, true},
        SLine{"PrecompiledChunk", L"\x1bLua", {L"not precompiled chunks"}, false},
        // Found by the fuzzer: a number too big for a line once ended the game.
        SLine{"LineNumberBeyondAnyLine",
              L"error('x:446744073709551615:E')",
              {L"[string \"error('x:446744073709551615:E')\"]:1: x:446744073709551615:E"},
              false}),
    [](const testing::TestParamInfo<SLine>& info) { return info.param.Name; });

TEST_F(ScriptConsoleTest, CommandsValuesAndFailuresShowInTheirOwnColours) {
  runTyped(L"1+1");
  runTyped(L"print(2)");
  runTyped(L"nil + 1");
  const std::vector<test::SOutputLine> lines = output();
  // The six lines are echo, value, echo, printed text, echo and failure, which gives the indices
  // used below. Value and printed text are not compared with each other, so they may share a
  // colour.
  ASSERT_EQ(lines.size(), 6u) << "a run-time error shows on one line";
  const irr::video::SColor command = lines[0].Colour, value = lines[1].Colour, printed = lines[3].Colour,
                           failure = lines[5].Colour;
  EXPECT_EQ(lines[2].Colour, command);
  EXPECT_EQ(lines[4].Colour, command);
  for (const irr::video::SColor& colour : {value, printed, failure})
    EXPECT_NE(colour, command);
  EXPECT_NE(value, failure);
  EXPECT_NE(printed, failure);
}

TEST_F(ScriptConsoleTest, OutputAndFailuresAreLoggedAsRecordsOfTheirOwn) {
  // One command that prints and then writes must give two log records, one for each call.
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
  // The entry line starts after the newest command, so the first Up gives print(3). The outputs 2
  // and 3 must not turn up on the way back to "Test".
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
  // The 42 is a marker at the bottom of the stack. A command that leaves a value behind raises the
  // height, and one that pops too much removes the marker, so both kinds of mistake show.
  lua_pushinteger(lua(), 42);
  CScriptConsole& runner = *_engine->getScriptConsole();
  // Syntax errors, run-time errors, expressions and statements are repeated together, so that even
  // one slot lost per command adds up to a clear difference.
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
  // A shift by 20 turns MiB into bytes, so this is the 32 MiB named in the message below.
  _engine->getScriptConsole()->getLimits().setMemoryLimit(std::size_t(32) << 20);
  runTyped(L"while true do end");
  EXPECT_THAT(outputTexts().back(),
              HasSubstr(L"[string \"while true do end\"]:1: script stopped: it ran longer than 100 ms"));
  // The budget is raised to a minute so that the memory limit is reached first and the right
  // failure is tested.
  _engine->getScriptConsole()->setCommandBudget(std::chrono::milliseconds(60000));
  // The appended #t makes each string different, so that Lua cannot store them as one shared copy
  // and memory really grows.
  runTyped(L"local t = {} while true do t[#t + 1] = string.rep('x', 1000) .. #t end");
  EXPECT_EQ(outputTexts().back(), L"not enough memory: scripts may hold up to 32 MiB");

  const int draws = _probe->Draws;
  test::runFrame(*_engine);
  test::runFrame(*_engine);
  // One draw for each of the two frames shows that a stopped command does not hold up the game
  // loop.
  EXPECT_EQ(_probe->Draws, draws + 2);
  runTyped(L"1+1");
  EXPECT_EQ(outputTexts().back(), L"2");
}

// One command that would not end by itself or is refused, with a part of the single line that must
// follow its echo.
struct SRunaway {
  const char* Name;
  const wchar_t* Command;
  const wchar_t* Shown; // in the one line after the command's echo
};

class RunawayLineTest : public test::ConsoleEngineTest, public testing::WithParamInterface<SRunaway> {};

// Each of them ran for good, or crashed the game, in a console that only had a
// hook for its budget.
TEST_P(RunawayLineTest, EndsWithOneLineAndTheGameDrawsOn) {
  // The texts that end in "50 ms" depend on this value, so the two have to change together.
  _engine->getScriptConsole()->setCommandBudget(std::chrono::milliseconds(50));
  runTyped(GetParam().Command);
  const std::vector<std::wstring> shown = outputTexts();
  // Exactly the echo and one more line: a runaway command must not flood the pane or report its
  // end twice.
  ASSERT_EQ(shown.size(), 2u) << testing::PrintToString(shown);
  EXPECT_THAT(shown[1], HasSubstr(GetParam().Shown));
  EXPECT_EQ(lua_gettop(lua()), 0);
  const int draws = _probe->Draws;
  test::runFrame(*_engine);
  EXPECT_EQ(_probe->Draws, draws + 1);
  runTyped(L"1+1");
  EXPECT_EQ(outputTexts().back(), L"2");
}

// Starts at the line number because the chunk name in front of it is different for each command.
const wchar_t* const stopped = L":1: script stopped: it ran longer than 50 ms";

// A stop is an error, and the pcall case would catch it and loop on if a stop could be caught for
// good. The pattern cases spend their time inside one call of a C function, where a hook on Lua
// instructions does not fire: with no b in the text, '.-.-.-.-b' tries every way of dividing
// 100000 letters. Coroutine.resume, load and io.read give their failure back as values, so those
// lines show "false", "nil" and a message as an ordinary result.
INSTANTIATE_TEST_SUITE_P(
    Lines, RunawayLineTest,
    testing::Values(
        SRunaway{"Loop", L"while true do end", stopped},
        SRunaway{"LoopInPcall", L"while true do pcall(function() while true do end end) end", stopped},
        SRunaway{"LoopInCoroutine", L"coroutine.wrap(function() while true do end end)()", stopped},
        SRunaway{"StoppedCoroutine", L"return coroutine.resume(coroutine.create(function() while true do end end))",
                 L"false\t[string \"return coroutine.resume(coroutine.create(func...\"]:1: script stopped"},
        SRunaway{"LoopingTostring", L"setmetatable({}, {__tostring = function() while true do end end})",
                 L"(a table value that could not be written as text: "},
        SRunaway{"LoopingFinaliser", L"setmetatable({}, {__gc = function() while true do end end}) collectgarbage()",
                 L"__gc is not available"},
        SRunaway{"LoopingMessageHandler", L"xpcall(error, function() while true do end end)", stopped},
        SRunaway{"HookTakenBack", L"local _, real = debug.getupvalue(debug.sethook, 1) real() while true do end",
                 L"getupvalue"},
        SRunaway{"FinaliserOfTheEngine", L"io.stdout.__index.__gc = function() while true do end end",
                 L"attempt to index field '__index' (a nil value)"},
        SRunaway{"FinaliserThroughGetmetatable",
                 L"getmetatable(io.stdout).__gc = function() while true do end end io.open('/dev/null')",
                 L"this metatable is read-only"},
        SRunaway{"BacktrackingFind", L"('a'):rep(100000):find('.-.-.-.-b')", stopped},
        SRunaway{"BacktrackingMatch", L"('a'):rep(30):match(('a?'):rep(30) .. ('a'):rep(30) .. 'b')", stopped},
        SRunaway{"BacktrackingGsub", L"string.gsub(('a'):rep(100000), '.-.-.-b', '')", stopped},
        SRunaway{"BacktrackingGmatch", L"for w in ('a'):rep(100000):gmatch('.-.-.-b') do end", stopped},
        SRunaway{"DeepPattern", L"('a'):rep(300):find(('a?'):rep(300))", L"pattern too complex"},
        SRunaway{"DamagedBinaryChunk", L"return load(string.dump(function() return 1 end):sub(1, 30), nil, 'b')",
                 L"nil\tattempt to load a binary chunk (mode is 't')"},
        SRunaway{"ReadsStandardInput", L"return io.read()", L"nil"},
        SRunaway{"BlockingPipe", L"io.open('/proc/self/fd/0')", L"is no regular file"},
        SRunaway{"Shell", L"os.execute('sleep 100')", L"execute"}),
    [](const testing::TestParamInfo<SRunaway>& info) { return info.param.Name; });

// The expected texts are what Lua's standard string library gives, with the results joined by
// tabs, so a replacement of those functions has to agree with it in positions, captures and
// counts.
TEST_F(ScriptConsoleTest, PatternFunctionsAnswerAsLuasOwn) {
  // A few rows are less obvious. An empty pattern matches 'abc' at four places, before each letter
  // and at the end. A key missing in the replacement table leaves '$y' as it was but still counts,
  // which gives 2. Three x cannot be split into two equal halves, so '^(x*)%1$' gives nil. The
  // limit of 2 leaves the third comma alone.
  const struct {
    const wchar_t* Command;
    const wchar_t* Shown;
  } cases[] = {
      {L"('hello world'):find('o w')", L"5\t7"},
      {L"('hello world'):find('l+')", L"3\t4"},
      {L"('hello'):find('l', 1, true)", L"3\t3"},
      {L"('key = value'):match('^(%w+)%s*=%s*(%w+)$')", L"key\tvalue"},
      {L"('f(a(b)c)d'):match('%b()')", L"(a(b)c)"},
      {L"('THE (quick) fox'):find('%f[%a]%a+', 5)", L"6\t10"},
      {L"('abc'):match('()b()')", L"2\t3"},
      {L"('hello world'):gsub('o', '0')", L"hell0 w0rld\t2"},
      {L"('abc'):gsub('%w', '%0%0')", L"aabbcc\t3"},
      {L"('$x $y'):gsub('%$(%w+)', {x = 1})", L"1 $y\t2"},
      {L"('abc'):gsub('', '-')", L"-a-b-c-\t4"},
      {L"('a,b,,c'):gsub(',', ';', 2)", L"a;b;,c\t2"},
      {L"(function() local t = {} for k, v in ('a=1, b=2'):gmatch('(%w+)=(%w+)') do t[#t + 1] = k .. v end "
       L"return table.concat(t, ' ') end)()",
       L"a1 b2"},
      {L"('x'):rep(3):match('^(x*)%1$')", L"nil"},
      {L"('xx'):match('^(x)%1$')", L"x"},
      {L"pcall(string.find, 'a', '[a')", L"false\tmalformed pattern (missing ']')"},
      {L"pcall(string.gsub, 'a', 'a', '%2')", L"false\tinvalid capture index"},
  };
  for (const auto& line : cases) {
    runTyped(line.Command);
    EXPECT_EQ(outputTexts().back(), line.Shown) << testing::PrintToString(std::wstring(line.Command));
  }
}

TEST_F(ScriptConsoleTest, ValuesShowAsTostringWritesThem) {
  runTyped(L"x = {} f = print co = coroutine.create(print) return x == x, nil, 1.5, 'text', true");
  EXPECT_EQ(outputTexts().back(), L"true\tnil\t1.5\ttext\ttrue");
  for (const wchar_t* value : {L"x", L"f", L"co", L"io.stdout", L"engine.fps"}) {
    // The addresses in these texts change from run to run, so each value is shown beside its own
    // tostring and the two halves are compared.
    runTyped(std::wstring(L"return ") + value + L", tostring(" + value + L")");
    const std::wstring shown = outputTexts().back();
    const std::size_t tab = shown.find(L'\t');
    // Without a tab, find gives npos and npos + 1 wraps round to 0. Both halves would then be the
    // whole line, and the comparison would pass for nothing.
    ASSERT_NE(tab, std::wstring::npos) << testing::PrintToString(shown);
    EXPECT_EQ(shown.substr(0, tab), shown.substr(tab + 1));
  }
}

TEST_F(ScriptConsoleTest, Utf8TextShowsWhole) {
  runTyped(L"print('caf\u00e9 \u2713 \u041f\u0440\u0438\u0432\u0435\u0442')");
  EXPECT_EQ(outputTexts().back(), L"caf\u00e9 \u2713 \u041f\u0440\u0438\u0432\u0435\u0442");
  // The length operator counts bytes, and U+2713 takes three of them in UTF-8, so the character is
  // followed by a 3.
  runTyped(L"'\u2713' .. #'\u2713'");
  EXPECT_EQ(outputTexts().back(), L"\u27133");
}

TEST_F(ScriptConsoleTest, AnInvalidCharacterInTheTypedTextIsRefused) {
  // 0xD800 is half of a surrogate pair and has no UTF-8 form of its own, so the line cannot be
  // handed to Lua and print(1) must not run.
  runTyped(std::wstring(L"print(1)") + wchar_t(0xD800));
  EXPECT_THAT(outputTexts().back(), HasSubstr(L"no valid code point"));
  EXPECT_THAT(texts(cvn::Error), Contains(HasSubstr("no valid code point")));
  runTyped(L"1+1");
  EXPECT_EQ(outputTexts().back(), L"2");
}

TEST_F(ScriptConsoleTest, OutputIsCutAfterSoManyLinesInOneRun) {
  runTyped(L"for i = 1, 5000 do print(i) end");
  // The lines are counted in the log because the pane drops old lines and could not show how many
  // were printed.
  const std::vector<std::string> printed = texts(cvn::Notice);
  // rfind with a start of 0 can only match at the beginning, which makes it a test for the prefix.
  EXPECT_EQ(std::count_if(printed.begin(), printed.end(),
                          [](const std::string& t) { return t.rfind("Lua output: ", 0) == 0; }),
            CScriptConsole::MaxLinesPerRun);
  EXPECT_TRUE(logged(cvn::Warning, "Lua output cut after 1000 lines"));
  EXPECT_EQ(outputTexts().back(), L"(output cut after 1000 lines)");
}

TEST_F(ScriptConsoleTest, PageUpScrollsTheOutputBack) {
  // Thirty commands give more lines than the pane can hold, so the scroll bar has room to move.
  for (int i = 0; i < 30; ++i)
    _engine->getScriptConsole()->runLine(std::string("print(") + std::to_string(i) + ")");
  irr::gui::IGUIListBox* list = console()->getOutputList();
  ASSERT_NE(list, nullptr);
  irr::gui::IGUIScrollBar* bar =
      static_cast<irr::gui::IGUIScrollBar*>(test::findChild(list, irr::gui::EGUIET_SCROLL_BAR));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->getPos(), bar->getMax()) << "the newest line is in view";
  // The console has to be open and hold the focus before it receives the page keys.
  input().tap(irr::KEY_F1, 0);
  input().tap(irr::KEY_PRIOR, 0);
  EXPECT_LT(bar->getPos(), bar->getMax());
  input().tap(irr::KEY_NEXT, 0);
  // One page down undoes one page up, which brings the newest line back into view.
  EXPECT_EQ(bar->getPos(), bar->getMax());
}

} // namespace
