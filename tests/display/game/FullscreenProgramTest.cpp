// The game program's F5 as a player meets it: real key presses on a virtual
// display of the test's own, a stand-in window manager serving the requests
// (Xvfb runs none), and the choice kept in config.xml for the next start.
#include "StandInWindowManager.h"
#include "support/FileText.h"
#include "support/ProgramSession.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

using test::readFile;

TEST(FullscreenProgram, F5SwitchesTheWindowAndTheNextStartShowsItAsLeft) {
  const test::CProgramFolder folder;
  const test::CVirtualDisplay display;
  CStandInWindowManager manager(display.name().c_str());
  ASSERT_TRUE(manager.open());
  const Atom fullscreen = manager.atom("_NET_WM_STATE_FULLSCREEN");
  const std::filesystem::path settings = folder.configHome() / "ivromel" / "config.xml";
  test::CProgramSession game(folder, display);

  // Run 1: windowed at start, so nothing is asked; F5 asks for fullscreen and keeps it.
  game.start(test::GameExecutable, {"--verbose"}, {}, "run1.log");
  ASSERT_TRUE(game.awaitWindow());
  ASSERT_TRUE(game.awaitLog("State loaded, pushing it onto the stack"));
  manager.serve(0, 1);
  EXPECT_TRUE(manager.Requests.empty());
  game.key("F5");
  ASSERT_TRUE(game.awaitLog("Window fullscreen"));
  manager.serve(0, 1);
  ASSERT_EQ(manager.Requests.size(), 1u);
  const Window window = manager.Requests[0].Target;
  EXPECT_EQ(manager.Requests[0].Action, 1);
  EXPECT_EQ(static_cast<Atom>(manager.Requests[0].First), fullscreen);
  EXPECT_THAT(manager.state(window), Contains(fullscreen));
  EXPECT_TRUE(game.awaitLog("switchin' to fullscreen mode (disabled)")) << "the engine's record stays";
  EXPECT_THAT(readFile(settings), HasSubstr("<window fullscreen=\"true\" />"));
  game.stop();

  // Run 2: fullscreen from the start; F5 puts it back in a window, and that is kept.
  manager.Requests.clear();
  game.start(test::GameExecutable, {"--verbose"}, {}, "run2.log");
  ASSERT_TRUE(game.awaitWindow());
  ASSERT_TRUE(game.awaitLog("State loaded, pushing it onto the stack"));
  manager.serve(0, 1);
  ASSERT_EQ(manager.Requests.size(), 1u);
  const Window second = manager.Requests[0].Target;
  EXPECT_EQ(manager.Requests[0].Action, 1);
  EXPECT_THAT(manager.state(second), Contains(fullscreen));
  game.key("F5");
  ASSERT_TRUE(game.awaitLog("Window windowed"));
  manager.serve(0, 2);
  ASSERT_EQ(manager.Requests.size(), 2u);
  EXPECT_EQ(manager.Requests[1].Target, second);
  EXPECT_EQ(manager.Requests[1].Action, 0);
  EXPECT_THAT(manager.state(second), Not(Contains(fullscreen)));
  EXPECT_THAT(readFile(settings), HasSubstr("<window fullscreen=\"false\" />"));
  game.stop();
}

} // namespace
