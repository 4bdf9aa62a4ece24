/*
 * Checks how a command line becomes the game's options: the resulting frame cap, the refusals of
 * bad numbers and their messages, and the data folder and verbose switches. Each case goes through
 * parse, which runs parseGameOptions on fresh options and returns the verdict, options and error
 * text together. No state passes from one case to the next.
 */
#include "game/GameOptions.h"
#include "SUserSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SParsed {
  bool Ok;
  SGameOptions Options;
  std::string Error;
};

SParsed parse(std::vector<const char*> arguments) {
  // The parser gets a program name in front, as main would, so parse({}) passes a count of 1.
  arguments.insert(arguments.begin(), "ivromel-game");
  SParsed parsed;
  parsed.Ok = parseGameOptions(static_cast<int>(arguments.size()), arguments.data(), parsed.Options, parsed.Error);
  return parsed;
}

TEST(FrameOptions, TheCapIsTheSettingsRateUnlessAskedOrLeftToVsync) {
  const SParsed none = parse({});
  ASSERT_TRUE(none.Ok);
  EXPECT_EQ(frameRateLimit(none.Options, false, SUserSettings().FrameRate), 60u);
  EXPECT_EQ(frameRateLimit(none.Options, false, 144), 144u);
  EXPECT_EQ(frameRateLimit(none.Options, true, 144), 0u) << "the swap waits for the display's refresh";
  EXPECT_EQ(none.Options.Frames, 0u);

  const SParsed asked = parse({"--frames", "3", "--fps=25", "--config", "/tmp/x.xml"});
  ASSERT_TRUE(asked.Ok) << asked.Error;
  // An asked rate beats both the settings' 144 and vsync, which gave 0 when nothing was asked.
  EXPECT_EQ(frameRateLimit(asked.Options, false, 144), 25u);
  EXPECT_EQ(frameRateLimit(asked.Options, true, 144), 25u);
  EXPECT_EQ(asked.Options.Frames, 3u);
  // Zero is a real answer meaning no cap; taken as "not asked" it would give 144.
  EXPECT_EQ(frameRateLimit(parse({"--fps", "0"}).Options, false, 144), 0u);
}

TEST(FrameOptions, RefusesWhatIsNotAWholeNumber) {
  const struct {
    std::vector<const char*> Arguments;
    const char* Error;
  } cases[] = {
      {{"--fps"}, "--fps needs a whole number, not nothing"},
      {{"--fps", "-5"}, "--fps needs a whole number, not \"-5\""},
      {{"--frames=60x"}, "--frames needs a whole number, not \"60x\""},
      {{"--frames", "99999999999999"}, "--frames needs a whole number, not \"99999999999999\""},
  };
  // The message quotes the refused text, or says "nothing" when the arguments end after the
  // option.
  for (const auto& c : cases) {
    const SParsed parsed = parse(c.Arguments);
    EXPECT_FALSE(parsed.Ok) << c.Error;
    EXPECT_EQ(parsed.Error, c.Error);
  }
}

TEST(DataAndLogOptions, DataNamesAFolderAndVerboseTurnsTheTerminalUp) {
  const SParsed none = parse({});
  ASSERT_TRUE(none.Ok);
  EXPECT_TRUE(none.Options.DataFolder.empty());
  EXPECT_FALSE(none.Options.Verbose);
  const SParsed both = parse({"--data", "/usr/share/ivromel", "--verbose"});
  ASSERT_TRUE(both.Ok) << both.Error;
  EXPECT_EQ(both.Options.DataFolder, "/usr/share/ivromel");
  EXPECT_TRUE(both.Options.Verbose);
  EXPECT_EQ(parse({"--data=mine"}).Options.DataFolder, "mine");
  // A missing value and an empty one are refused with the same message.
  for (const std::vector<const char*>& wrong : {std::vector<const char*>{"--data"}, {"--data="}}) {
    const SParsed parsed = parse(wrong);
    EXPECT_FALSE(parsed.Ok);
    EXPECT_EQ(parsed.Error, "--data needs the path of the game's data folder");
  }
  const std::string usage = GameUsage;
  for (const char* option : {"--data DIR", "--verbose", "IVROMEL_DATA_DIR", "ivromel-game.log"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
}

} // namespace
