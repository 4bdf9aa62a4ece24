#include "SGameOptions.h"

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
  arguments.insert(arguments.begin(), "ivromel-game");
  SParsed parsed;
  parsed.Ok = parseGameOptions(static_cast<int>(arguments.size()), arguments.data(), parsed.Options, parsed.Error);
  return parsed;
}

TEST(GameOptions, FrameRateAndFrameCount) {
  const SParsed none = parse({});
  ASSERT_TRUE(none.Ok);
  EXPECT_EQ(none.Options.FrameRate, 60u) << "the game draws at most 60 frames a second unless told";
  EXPECT_EQ(none.Options.Frames, 0u);

  const SParsed both = parse({"--frames", "3", "--fps", "0"});
  ASSERT_TRUE(both.Ok) << both.Error;
  EXPECT_EQ(both.Options.FrameRate, 0u);
  EXPECT_EQ(both.Options.Frames, 3u);
  EXPECT_TRUE(parse({"-h"}).Options.Help);
}

TEST(GameOptions, RefusesWhatItDoesNotKnow) {
  const struct {
    std::vector<const char*> Arguments;
    const char* Error;
  } cases[] = {
      {{"--fast"}, "unknown option --fast"},
      {{"--fps"}, "--fps needs a whole number, not nothing"},
      {{"--fps", "-5"}, "--fps needs a whole number, not \"-5\""},
      {{"--fps", "60x"}, "--fps needs a whole number, not \"60x\""},
      {{"--frames", "99999999999999"}, "--frames needs a whole number, not \"99999999999999\""},
  };
  for (const auto& c : cases) {
    const SParsed parsed = parse(c.Arguments);
    EXPECT_FALSE(parsed.Ok) << c.Error;
    EXPECT_EQ(parsed.Error, c.Error);
  }
}

} // namespace
