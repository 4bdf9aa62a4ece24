/*
 * Loads and runs Lua chunks through the virtual machine wrapper and checks results, error texts,
 * log records and stack height. A load that succeeds leaves one function on the stack, and a run
 * replaces it with its results or removes it on failure. Failures add to an accumulated text,
 * while a second text covers the latest failure alone. The tests also work on the same Lua state
 * directly; several put 42 at the bottom of the stack first, so that a value left behind or one
 * popped too many shows up.
 */
#include "corvane/logging/ELogLevel.h"
#include "LuaFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <stdexcept>
#include <string>

using cvn::CLuaVM;
using testing::ElementsAre;

namespace {

class CLuaVMTest : public test::LuaVMTest {};

// Runs protected calls without a message handler while it lives.
struct SNoErrorHandler {
  // The handler is a variable shared by the whole process. Restoring it in the destructor also
  // covers an ASSERT that leaves the test early.
  SNoErrorHandler() : Saved(cvn::luaErrorHandler) { cvn::luaErrorHandler = nullptr; }
  ~SNoErrorHandler() { cvn::luaErrorHandler = Saved; }
  lua_CFunction Saved;
};

TEST_F(CLuaVMTest, SyntaxErrorLeavesCompilerMessageInErrors) {
  EXPECT_FALSE(vm.loadString("x = = 1"));
  const std::string message = "[string \"x = = 1\"]:1: unexpected symbol near '='";
  // One failure is built from three parts without separators: the text for the status, Lua's own
  // message, and the call with its source.
  EXPECT_EQ(vm.errors(),
            "LUA_ERRSYNTAX: Syntax error during pre-compilation" + message + "Error while luaL_loadstring( x = = 1)");
  EXPECT_EQ(vm.lastError(), vm.errors());
  EXPECT_EQ(lua_gettop(L), 0) << "the message is taken off the stack";
  EXPECT_TRUE(records().empty());

  // Texts accumulate behind the earlier ones.
  const std::string first = vm.errors();
  EXPECT_FALSE(vm.loadString("("));
  EXPECT_EQ(vm.errors(), first +
                             "LUA_ERRSYNTAX: Syntax error during pre-compilation[string \"(\"]:1: unexpected symbol "
                             "near <eof>Error while luaL_loadstring( ()");
}

// A console that fails command after command must not hold every failure's text.
TEST_F(CLuaVMTest, ErrorLogKeepsOnlyTheLatestTexts) {
  // The source of the last round is "(9999"; the reporting text wraps it in its own parentheses.
  const std::string last = "Error while luaL_loadstring( (9999)";
  std::size_t longest = 0;
  for (int i = 0; i < 10000; ++i) {
    // An opened parenthesis never closed fails to compile, and the number makes every round's text
    // recognisable.
    EXPECT_FALSE(vm.loadString(("(" + std::to_string(i)).c_str()));
    longest = std::max(longest, vm.errors().size());
  }
  EXPECT_LE(longest, CLuaVM::ErrorLogLimit);
  // Trimming has to leave a useful amount behind: clearing the whole log whenever it reached the
  // limit could pass the upper bound but not this one reliably.
  EXPECT_GE(vm.errors().size(), CLuaVM::ErrorLogLimit / 2);
  EXPECT_EQ(vm.errors().compare(vm.errors().size() - last.size(), last.size(), last), 0) << "the newest text is kept";
  // The closing parenthesis matters: "( (0)" can come only from round 0, since round 10 writes "(
  // (10)".
  EXPECT_EQ(vm.errors().find("( (0)"), std::string::npos) << "the oldest texts are gone";
}

TEST_F(CLuaVMTest, SuccessfulRunConsumesChunkAndHandler) {
  lua_pushinteger(L, 42);
  ASSERT_TRUE(vm.loadString("answer = 6 * 7"));
  // The 42 and the chunk. The handler is not on the stack yet at this point.
  EXPECT_EQ(lua_gettop(L), 2);
  EXPECT_TRUE(vm.execute());
  // Chunk and handler are both gone after the run, and only the 42 remains.
  EXPECT_EQ(lua_gettop(L), 1);
  EXPECT_EQ(lua_tointeger(L, 1), 42);
  lua_getglobal(L, "answer");
  EXPECT_EQ(lua_tointeger(L, -1), 42);
  EXPECT_EQ(vm.errors(), "");
  EXPECT_TRUE(records().empty());
}

TEST_F(CLuaVMTest, RuntimeErrorIsDescribedByTheHandler) {
  lua_pushinteger(L, 42);
  // Level 0 tells error to add no position, so the message stays exactly "boom".
  ASSERT_TRUE(vm.loadString("local t = {} error('boom', 0)"));
  EXPECT_FALSE(vm.execute());

  // Lua calls a message handler with the raised value as its only argument, so the handler counts
  // one entry although 42 lies further down the same stack.
  const std::string description = "Stack size (lua_gettop() value ) : [1]\nLevel [1] of type [string]boom\n";
  EXPECT_EQ(vm.errors(), "LUA_ERRRUN: Runtime error." + description);
  // The handler logs twice, first that it was called and then the raised value as text.
  ASSERT_EQ(records().size(), 2u);
  EXPECT_EQ(records()[0].Level, cvn::Error);
  EXPECT_EQ(records()[0].text(), "onLuaError called");
  EXPECT_EQ(records()[1].Level, cvn::Error);
  EXPECT_EQ(records()[1].text(), "boom");
  // Handler and description are gone: the stack stands as it stood below the chunk.
  ASSERT_EQ(lua_gettop(L), 1);
  EXPECT_EQ(lua_tointeger(L, 1), 42);
}

// One raised value: the test's name, the script that raises it, and the type and text expected in
// the description.
struct SRaisedValue {
  const char* Name;
  const char* Code;
  const char* ValueText;
};

class HandlerValueTextTest : public test::LuaVMTest, public testing::WithParamInterface<SRaisedValue> {};

TEST_P(HandlerValueTextTest, DescribesTheRaisedValue) {
  ASSERT_TRUE(vm.loadString(GetParam().Code));
  EXPECT_FALSE(vm.execute());
  EXPECT_EQ(vm.errors(),
            std::string("LUA_ERRRUN: Runtime error.Stack size (lua_gettop() value ) : [1]\nLevel [1] of type ") +
                GetParam().ValueText + "\n");
  // The announcement must be the very first record, whatever the type of the raised value.
  EXPECT_EQ(indexOf("onLuaError called"), 0);
}

// Strings are covered above. Here booleans show as 1 and 0, a third keeps six digits, and a type
// without a text of its own, such as a function, falls into the unhandled case.
INSTANTIATE_TEST_SUITE_P(Types, HandlerValueTextTest,
                         testing::Values(SRaisedValue{"Nil", "error()", "[nil]Nil value"},
                                         SRaisedValue{"True", "error(true)", "[boolean]1"},
                                         SRaisedValue{"False", "error(false)", "[boolean]0"},
                                         SRaisedValue{"Fraction", "error(2.5, 0)", "[number]2.5"},
                                         SRaisedValue{"Third", "error(1/3, 0)", "[number]0.333333"},
                                         SRaisedValue{"Whole", "error(3, 0)", "[number]3"},
                                         SRaisedValue{"Table", "error({})", "[table]Table"},
                                         SRaisedValue{"Thread", "error(coroutine.create(print))", "[thread]Thread"},
                                         SRaisedValue{"Function", "error(print)", "[function]Unhandled case "}),
                         [](const testing::TestParamInfo<SRaisedValue>& info) { return info.param.Name; });

TEST_F(CLuaVMTest, WithoutHandlerTheRaisedMessageIsReported) {
  SNoErrorHandler noHandler;
  lua_pushinteger(L, 42);
  ASSERT_TRUE(vm.loadString("error('boom', 0)"));
  EXPECT_FALSE(vm.execute());
  // With no handler there is no stack description; the raised string itself follows the status
  // text, and nothing is logged.
  EXPECT_EQ(vm.errors(), "LUA_ERRRUN: Runtime error.boom");
  EXPECT_TRUE(records().empty());
  ASSERT_EQ(lua_gettop(L), 1);
  EXPECT_EQ(lua_tointeger(L, 1), 42);

  // A run that succeeds must keep the stack in order without a handler too.
  ASSERT_TRUE(vm.loadString("answer = 1"));
  EXPECT_TRUE(vm.execute());
  EXPECT_EQ(lua_gettop(L), 1);
  EXPECT_EQ(lua_tointeger(L, 1), 42);
}

TEST_F(CLuaVMTest, ErrorRaisedAsTableAddsNoMessage) {
  SNoErrorHandler noHandler;
  ASSERT_TRUE(vm.loadString("error({})"));
  EXPECT_FALSE(vm.execute());
  // A raised table is not a string, so nothing follows the status text.
  EXPECT_EQ(vm.errors(), "LUA_ERRRUN: Runtime error.");
}

struct SStatusText {
  const char* Name;
  int Status;
  const char* Text;
};

class ReportErrorTest : public test::LuaVMTest, public testing::WithParamInterface<SStatusText> {};

TEST_P(ReportErrorTest, DecodesStatus) {
  // Stands in for Lua's error message, so the result shows which statuses read the top of the
  // stack.
  lua_pushstring(L, "<top>");
  vm.reportError(GetParam().Status);
  EXPECT_EQ(vm.errors(), GetParam().Text);
  // Reporting reads the message but leaves it in place; removing it is up to the caller.
  EXPECT_EQ(lua_gettop(L), 1);
}

// Only the run and syntax errors append the top of the stack. OK and yield add no text at all, and
// statuses without a text of their own, known to Lua or not, share the unhandled one.
INSTANTIATE_TEST_SUITE_P(
    Statuses, ReportErrorTest,
    testing::Values(SStatusText{"Ok", LUA_OK, ""}, SStatusText{"Yield", LUA_YIELD, ""},
                    SStatusText{"Run", LUA_ERRRUN, "LUA_ERRRUN: Runtime error.<top>"},
                    SStatusText{"Syntax", LUA_ERRSYNTAX, "LUA_ERRSYNTAX: Syntax error during pre-compilation<top>"},
                    SStatusText{"Memory", LUA_ERRMEM, "LUA_ERRMEM: Memory allocation error"},
                    SStatusText{"Finaliser", LUA_ERRGCMM, "Unhandled lua error"},
                    SStatusText{"Handler", LUA_ERRERR, "LUA_ERRERR: error while running error handler"},
                    SStatusText{"File", LUA_ERRFILE, "LUA_ERRFILE: Could not find file"},
                    SStatusText{"Eight", 8, "Unhandled lua error"}, SStatusText{"Negative", -1, "Unhandled lua error"}),
    [](const testing::TestParamInfo<SStatusText>& info) { return info.param.Name; });

TEST_F(CLuaVMTest, MissingFileIsAFileError) {
  EXPECT_FALSE(vm.loadFile("no/such/script.lua", "bt"));
  EXPECT_EQ(vm.errors(), "LUA_ERRFILE: Could not find fileError while luaL_loadfilex( no/such/script.lua)");
  // Lua's message about the missing file is left out of the text but still has to be taken off the
  // stack.
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(CLuaVMTest, TheStackStandsStillThroughThousandsOfFailuresAndSuccesses) {
  lua_pushinteger(L, 42);
  // Each round goes through a syntax error, a runtime error, a success and a missing file. One
  // value left behind per round would end at a height of 1001 instead of 1.
  for (int i = 0; i < 1000; ++i) {
    EXPECT_FALSE(vm.loadString("x = = 1"));
    ASSERT_TRUE(vm.loadString("error('boom')"));
    EXPECT_FALSE(vm.execute());
    ASSERT_TRUE(vm.loadString("x = 1"));
    EXPECT_TRUE(vm.execute());
    EXPECT_FALSE(vm.runFile("no/such/script.lua"));
  }
  EXPECT_EQ(lua_gettop(L), 1);
  EXPECT_EQ(lua_tointeger(L, 1), 42);
}

TEST_F(CLuaVMTest, ExecuteWithNothingLoadedFails) {
  const std::string text = "execute: nothing to run, no chunk is loaded";
  // On an empty stack there is no function to call, so execute must fail with its own text and
  // leave the stack at 0.
  EXPECT_FALSE(vm.execute());
  EXPECT_EQ(vm.errors(), text);
  EXPECT_EQ(lua_gettop(L), 0);
  {
    SNoErrorHandler noHandler;
    EXPECT_FALSE(vm.execute());
  }
  // The text appears twice, once per call, so the outcome is the same with and without a handler.
  EXPECT_EQ(vm.errors(), text + text);
  EXPECT_FALSE(logged(cvn::Error, "onLuaError called")) << "nothing ran";
}

TEST_F(CLuaVMTest, LastErrorHoldsOnlyTheLatestFailure) {
  ASSERT_TRUE(vm.loadString("error('first', 0)"));
  EXPECT_FALSE(vm.execute());
  ASSERT_TRUE(vm.loadString("error('second', 0)"));
  // The successful load clears the latest error before anything has run; the accumulated log keeps
  // the first failure, as checked at the end.
  EXPECT_EQ(vm.lastError(), "") << "a load that succeeds starts afresh";
  EXPECT_FALSE(vm.execute());
  EXPECT_EQ(vm.lastError(),
            "LUA_ERRRUN: Runtime error.Stack size (lua_gettop() value ) : [1]\nLevel [1] of type [string]second\n");
  EXPECT_NE(vm.errors().find("first"), std::string::npos) << "the error log keeps everything";
}

TEST_F(CLuaVMTest, AnExpressionLeavesItsValuesInPlaceOfTheChunk) {
  lua_pushinteger(L, 42);
  // The expression is loaded without a return keyword, and both of its values come back.
  ASSERT_TRUE(vm.loadExpression("1 + 1, 'two'"));
  int results = 0;
  ASSERT_TRUE(vm.executeForResults(results));
  ASSERT_EQ(results, 2);
  // The 42 stays at index 1 and the results take the chunk's place: 2 at index 2 and "two" at
  // index 3.
  EXPECT_EQ(lua_tointeger(L, 2), 2);
  EXPECT_EQ(topString(), "two");
  // Drops both results, so the checks that follow start from the 42 alone.
  lua_settop(L, 1);

  // A statement is no expression; that failure is silent and leaves nothing.
  EXPECT_FALSE(vm.loadExpression("x = 1"));
  EXPECT_EQ(lua_gettop(L), 1);
  EXPECT_EQ(vm.errors(), "");
  // A failing expression is named after the line as typed.
  ASSERT_TRUE(vm.loadExpression("nil + 1"));
  EXPECT_FALSE(vm.executeForResults(results));
  // The count still held 2 from the first run; a failed run has to reset it, or a caller would
  // read results that are not there.
  EXPECT_EQ(results, 0);
  EXPECT_NE(vm.lastError().find("[string \"nil + 1\"]:1: attempt to perform arithmetic"), std::string::npos)
      << vm.lastError();
  EXPECT_EQ(lua_gettop(L), 1);
}

TEST_F(CLuaVMTest, AnErrorWhoseTextCannotBeWrittenIsStillReported) {
  lua_pushinteger(L, 42);
  // Turning this value into text raises a second error from within the handler. That must be
  // caught there, or the original error would be lost.
  ASSERT_TRUE(vm.loadString("error(setmetatable({}, {__tostring = function() error('no text') end}))"));
  EXPECT_FALSE(vm.execute());
  // The description goes by the value's type and does not call __tostring, so it is complete; only
  // the log needs the substitute text checked below.
  EXPECT_EQ(vm.lastError(), "LUA_ERRRUN: Runtime error.Stack size (lua_gettop() value ) : [1]\n"
                            "Level [1] of type [table]Table\n");
  const std::vector<std::string> errors = texts(cvn::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "onLuaError called");
  EXPECT_THAT(errors[1], testing::StartsWith("(a table value that could not be written as text: "));
  EXPECT_THAT(errors[1], testing::HasSubstr("no text"));
  EXPECT_EQ(lua_gettop(L), 1);
  EXPECT_EQ(lua_tointeger(L, 1), 42);

  // The same error from a __tostring that does not return a string.
  ASSERT_TRUE(vm.loadString("error(setmetatable({}, {__tostring = function() return {} end}))"));
  EXPECT_FALSE(vm.execute());
  EXPECT_EQ(lua_gettop(L), 1);
}

// Numbers have a text of their own: it must be what tostring writes, on both
// sides of every limit of it, and a metatable's __tostring still wins.
TEST_F(CLuaVMTest, ANumbersTextIsWhatTostringWrites) {
  // Lua expressions rather than numbers, so the script itself computes infinities, NaN and
  // negative zero.
  const char* const values[] = {"0",        "-0",          "7",    "-7",    "2^31", "-2^31 - 1",
                                "1e14 - 1", "-(1e14 - 1)", "1e14", "-1e14", "2^53", "0.5",
                                "1/3",      "-1e-300",     "1/0",  "-1/0",  "0/0",  "123456789012.5"};
  for (const char* value : values) {
    SCOPED_TRACE(value);
    // The chunk returns the text first and the number second, so tostring's answer lies at -2 and
    // the value to convert at -1.
    ASSERT_TRUE(vm.loadString((std::string("return tostring(") + value + "), " + value).c_str()));
    // Called directly because two results are wanted, which execute would not leave on the stack.
    ASSERT_EQ(lua_pcall(L, 0, 2, 0), LUA_OK);
    std::string text;
    EXPECT_TRUE(cvn::CLuaVM::safeToString(L, -1, text));
    // Index -2 is right only if safeToString leaves the stack as it found it.
    EXPECT_EQ(text, lua_tostring(L, -2));
    lua_pop(L, 2);
  }
  // Numbers share one metatable per state, so this changes every number from here on and has to
  // come after the loop.
  ASSERT_TRUE(vm.loadString("debug.setmetatable(0, {__tostring = function(n) return 'n' .. (n + 1) end})"));
  ASSERT_TRUE(vm.execute());
  lua_pushnumber(L, 41);
  std::string text;
  EXPECT_TRUE(cvn::CLuaVM::safeToString(L, -1, text));
  EXPECT_EQ(text, "n42");
  EXPECT_EQ(lua_gettop(L), 1);
}

TEST_F(CLuaVMTest, LoadedFileWaitsOnTheStack) {
  const std::string path = test::writeScript("loaded.lua", "answer = 42\n");
  ASSERT_TRUE(vm.loadFile(path.c_str(), "t"));
  // Loading only compiles: the function is on the stack, but the global it assigns is still nil.
  EXPECT_EQ(lua_type(L, -1), LUA_TFUNCTION);
  lua_getglobal(L, "answer");
  EXPECT_TRUE(lua_isnil(L, -1));
  // Takes the nil off again, so that the chunk is on top when execute looks for it.
  lua_pop(L, 1);
  EXPECT_TRUE(vm.execute());
  lua_getglobal(L, "answer");
  EXPECT_EQ(lua_tointeger(L, -1), 42);

  // Mode "b" refuses a text chunk.
  EXPECT_FALSE(vm.loadFile(path.c_str(), "b"));
  EXPECT_EQ(vm.errors(), "LUA_ERRSYNTAX: Syntax error during pre-compilationattempt to load a text chunk (mode is "
                         "'b')Error while luaL_loadfilex( " +
                             path + ")");
}

// Counts the calls that reach execute through the virtual slot.
class CCountingVM : public CLuaVM {
public:
  using CLuaVM::CLuaVM;
  // Counts first and then runs the real thing, so a call is counted even when the script fails.
  bool execute() override {
    ++Calls;
    return CLuaVM::execute();
  }
  int Calls = 0;
};

// One script file and what running it should give. ErrorsStart is compared with the beginning of
// the error text only, which leaves the details after it open.
struct SScriptFile {
  const char* Name;
  const char* Code; // null: the file does not exist
  bool Result;
  // 0 when loading fails, as execute must not be reached then; 1 otherwise.
  int ExecuteCalls;
  const char* ErrorsStart;
};

class RunFileTest : public test::LoggedTest, public testing::WithParamInterface<SScriptFile> {
protected:
  ~RunFileTest() override { lua_close(L); }
  // Declared before vm, which is built from it; members are initialised in the order they are
  // declared.
  lua_State* L = CLuaVM::createState();
  CCountingVM vm{L};
};

TEST_P(RunFileTest, LoadsThenExecutes) {
  const SScriptFile& file = GetParam();
  // Without code no file is written, and the path names one that does not exist.
  const std::string path =
      file.Code ? test::writeScript(std::string(file.Name) + ".lua", file.Code) : std::string("missing.lua");
  EXPECT_EQ(vm.runFile(path.c_str()), file.Result);
  EXPECT_EQ(vm.Calls, file.ExecuteCalls);
  EXPECT_EQ(vm.errors().rfind(file.ErrorsStart, 0), 0u) << vm.errors();
  // The handler speaks only when a chunk ran and failed, which among these files is the "failing"
  // one; load errors never reach it.
  EXPECT_EQ(logged(cvn::Error, "onLuaError called"), file.ExecuteCalls == 1 && !file.Result);
  if (file.Result) {
    lua_getglobal(L, "answer");
    EXPECT_EQ(lua_tointeger(L, -1), 42);
  }
}

// "failing" compiles and breaks at run time by indexing nil, while "broken" is stopped by the
// compiler, so the two fail on either side of execute.
INSTANTIATE_TEST_SUITE_P(
    Files, RunFileTest,
    testing::Values(SScriptFile{"good", "answer = 42\n", true, 1, ""},
                    SScriptFile{"failing", "local x = nil\nx.field = 1\n", false, 1,
                                "LUA_ERRRUN: Runtime error.Stack size"},
                    SScriptFile{"broken", "answer = = 42\n", false, 0, "LUA_ERRSYNTAX: Syntax error"},
                    SScriptFile{"missing", nullptr, false, 0,
                                "LUA_ERRFILE: Could not find fileError while luaL_loadfilex( missing.lua)"}),
    [](const testing::TestParamInfo<SScriptFile>& info) { return info.param.Name; });

} // namespace
