/*
 * Checks that what a script prints or writes to standard output goes to a callback instead. The
 * fixture's output object redirects the state for as long as it lives, and its callback appends to
 * a string that the tests compare. Other files must be left alone, and an exception from the
 * callback must come back as a Lua error. Once the object is destroyed, output goes to standard
 * output again.
 */
#include "corvane/lua/CLuaOutput.h"
#include "LuaFixture.h"
#include "support/ScratchFolder.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <memory>

using testing::HasSubstr;

namespace {

class LuaOutputTest : public test::LuaVMTest {
protected:
  bool run(const std::string& code) { return vm.loadString(code.c_str()) && vm.execute(); }

  std::string written;
  // The callback refers to the string declared above, which is therefore destroyed after this
  // object. It appends by length and does not rely on a terminating zero.
  std::unique_ptr<cvn::CLuaOutput> output{
      new cvn::CLuaOutput(L, [this](const char* text, std::size_t length) { written.append(text, length); })};
};

struct SWrite {
  const char* Name;
  const char* Code;
  const char* Written;
};

class CapturedOutputTest : public LuaOutputTest, public testing::WithParamInterface<SWrite> {};

// Standard output is captured as well, since text could reach the callback and still be printed a
// second time.
TEST_P(CapturedOutputTest, GoesToTheSinkAsWritten) {
  testing::internal::CaptureStdout();
  EXPECT_TRUE(run(GetParam().Code)) << vm.errors();
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(written, GetParam().Written);
  EXPECT_EQ(lua_gettop(L), 0);
}

// A script may replace the global tostring, and print has to use the replacement. The chained
// write works because io.write returns its file.
INSTANTIATE_TEST_SUITE_P(
    Writes, CapturedOutputTest,
    testing::Values(SWrite{"PrintTabsAndNewline", "print('a', 2, nil, true)", "a\t2\tnil\ttrue\n"},
                    SWrite{"PrintNothing", "print()", "\n"},
                    SWrite{"PrintUsesToString", "print(setmetatable({}, {__tostring = function() return 'T' end}))",
                           "T\n"},
                    SWrite{"PrintUsesTheGlobalToString", "tostring = function() return 'mine' end print(1)", "mine\n"},
                    SWrite{"IoWrite", "io.write('a', 1.5, 'b') io.write(3)", "a1.5b3"},
                    SWrite{"IoWriteChains", "io.write('a'):write('b')", "ab"},
                    SWrite{"StdoutMethod", "io.stdout:write('x', 'y')", "xy"}),
    [](const testing::TestParamInfo<SWrite>& info) { return info.param.Name; });

TEST_F(LuaOutputTest, OtherFilesAreLeftAlone) {
  const test::CScratchFolder scratch(test::CScratchFolder::NotWorkingDirectory, "ivromel-lua-output");
  const std::string path = (scratch / "lua_output.txt").string();
  // Once io.output has made f the default file, io.write goes there and not to the callback.
  // Closing f puts the text on disk before the test reads it.
  ASSERT_TRUE(run("local f = io.open('" + path + "', 'w') f:write('file') io.output(f) io.write('too') f:close()"))
      << vm.errors();
  EXPECT_EQ(written, "");
  std::FILE* file = std::fopen(path.c_str(), "r");
  ASSERT_NE(file, nullptr);
  // At most 15 of the 16 zeroed bytes are filled, so the text stays terminated.
  char text[16] = {};
  std::fread(text, 1, sizeof text - 1, file);
  std::fclose(file);
  EXPECT_STREQ(text, "filetoo");
}

TEST_F(LuaOutputTest, WrongArgumentsAreLuaErrors) {
  EXPECT_FALSE(run("io.write({})"));
  EXPECT_THAT(vm.lastError(), HasSubstr("bad argument #1 to 'write'"));
  EXPECT_FALSE(run("print(setmetatable({}, {__tostring = function() return {} end}))"));
  EXPECT_THAT(vm.lastError(), HasSubstr("must return a string"));
  EXPECT_EQ(written, "");
}

TEST_F(LuaOutputTest, ASinkThatFailsIsALuaError) {
  // The new object is built before reset destroys the old one, so both are on the state for a
  // moment and the older goes first. The new callback must still be in force afterwards for its
  // exception to show.
  output.reset(new cvn::CLuaOutput(L, [](const char*, std::size_t) { throw std::runtime_error("full"); }));
  EXPECT_FALSE(run("print('x')"));
  EXPECT_THAT(vm.lastError(), HasSubstr("the output could not be shown"));
  EXPECT_FALSE(run("io.write('x')"));
}

TEST_F(LuaOutputTest, WithoutTheObjectOutputGoesToStandardOutputAgain) {
  output.reset();
  testing::internal::CaptureStdout();
  EXPECT_TRUE(run("print('a', 2) io.write('b') io.stdout:write('c')"));
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "a\t2\nbc");
  EXPECT_EQ(written, "");
}

} // namespace
