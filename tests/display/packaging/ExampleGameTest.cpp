// A game developer's own project on the engine: the example game of examples/,
// built against this tree with add_subdirectory and against the engine that
// cmake --install copies from this build, then played on a virtual display:
// its menu, "Play" into its own level, the turret turning until the craft is
// in its sights, Escape and "Quit game".
#include "support/FileText.h"
#include "support/ProcessRun.h"
#include "support/ProgramSession.h"
#include "support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

//! As many build jobs as the caller's CMAKE_BUILD_PARALLEL_LEVEL says, 6 without it.
std::string buildJobs() {
  const char* level = std::getenv("CMAKE_BUILD_PARALLEL_LEVEL");
  return level && *level ? level : "6";
}

using test::readFile;

class ExampleGame : public ::testing::Test {
protected:
  //! Configures examples/ into build/ of the scratch folder with these options, and builds it.
  test::SProcessResult buildExample(const std::string& options) {
    const std::string build = (_folder / "build").string();
    return test::runCommand("timeout 500 cmake -G 'Unix Makefiles' -S '" IVROMEL_SOURCE_DIR "/examples' -B '" + build +
                            "' " + options + " 2>&1 && timeout 500 cmake --build '" + build + "' -j " + buildJobs() +
                            " 2>&1");
  }

  //! Plays the built example on a display of its own, from a program folder
  //! of its own: its menu, "Play" into its own level, the turret turning until
  //! the craft is in its sights, Escape and "Quit game". What it logged.
  //! The 800 x 600 window opens in the top-left corner: "Play" at (170, 256)
  //! on the main menu, "Quit game" at (425, 382) on the pause menu.
  std::string play(const fs::path& program = "build/turret-yard") {
    const test::CProgramFolder folder;
    const test::CVirtualDisplay display;
    test::CProgramSession game(folder, display);
    game.start((_folder / program).string(), {}, {"ALSOFT_DRIVERS=null"});
    EXPECT_TRUE(game.awaitWindow("Turret yard")) << "the game's own caption";
    EXPECT_TRUE(game.awaitLog("State loaded, pushing it onto the stack"));
    test::pause(0.3);
    game.click(170, 256);
    EXPECT_TRUE(game.awaitLog("The turret has the player in its sights"));
    game.key("Escape");
    EXPECT_TRUE(game.awaitLog("State loaded, pushing it onto the stack", 3));
    test::pause(0.3);
    game.click(425, 382);
    EXPECT_EQ(game.end(), 0) << game.output();
    EXPECT_TRUE(game.endedByItself());
    std::string output = game.output();
    EXPECT_THAT(output, Not(HasSubstr("could not load mesh"))) << output;
    // The one start-up call: the sound on (OpenAL's null output here), the start-up script run with the bindings.
    EXPECT_THAT(output, Not(HasSubstr("Could not open the audio device"))) << output;
    EXPECT_THAT(output, Not(HasSubstr("device not closed"))) << "OpenAL's own clean-up found the device open";
    EXPECT_THAT(output, HasSubstr("Lua output: init_engine.lua: F1 opens the console")) << output;
    const char* const inOrder[] = {"Trying to push state [Main menu]",
                                   "Trying to push state [Turret yard]",
                                   "Loaded mesh: models/turret.b3d",
                                   "The turret has the player in its sights",
                                   "push pause menu",
                                   "User asked to leave game"};
    std::size_t at = 0;
    for (const char* record : inOrder) {
      at = output.find(record, at);
      EXPECT_NE(at, std::string::npos) << record << " missing, or out of order:\n" << output;
      if (at == std::string::npos)
        break;
      ++at;
    }
    return output;
  }

  test::CScratchFolder _folder{test::CScratchFolder::NotWorkingDirectory, "ivromel-example"};
};

TEST_F(ExampleGame, BuildsWithTheEngineAddedAsASubdirectoryAndPlays) {
  const test::SProcessResult build = buildExample("-DIVROMEL_SOURCE='" IVROMEL_SOURCE_DIR "'");
  ASSERT_EQ(build.ExitStatus, 0) << build.Output;

  // The engine's own flags stay on its own targets; its programs and tests stay out.
  const fs::path engine = _folder / "build/ivromel";
  const std::string gameFlags = readFile(_folder / "build/CMakeFiles/turret-yard.dir/flags.make");
  const std::string engineFlags = readFile(engine / "src/CMakeFiles/ivromel_core.dir/flags.make");
  EXPECT_THAT(engineFlags, HasSubstr("-fmacro-prefix-map=" IVROMEL_SOURCE_DIR "/="));
  EXPECT_THAT(engineFlags, HasSubstr("-UNDEBUG"));
  EXPECT_THAT(engineFlags, HasSubstr("-Wall"));
  EXPECT_THAT(gameFlags, Not(HasSubstr("-fmacro-prefix-map")));
  EXPECT_THAT(gameFlags, Not(HasSubstr("-Wall")));
  EXPECT_FALSE(fs::exists(engine / "bin"));
  EXPECT_FALSE(fs::exists(engine / "tests"));

  const std::string log = play();
  EXPECT_THAT(log, HasSubstr("Loaded texture: " + (engine / "data/images/sea.png").string()));
}

TEST_F(ExampleGame, BuildsInAParentProjectWithTheEngineDeeperAndNoBuildTypeAndPlays) {
  // The parent's folders: third_party/ivromel (the engine, added from
  // third_party/CMakeLists.txt) and game (the example), no CMAKE_BUILD_TYPE.
  const fs::path parent = _folder / "parent";
  fs::create_directories(parent / "third_party");
  fs::create_directory_symlink(IVROMEL_SOURCE_DIR, parent / "third_party/ivromel");
  fs::create_directory_symlink(IVROMEL_SOURCE_DIR "/examples", parent / "game");
  std::ofstream(parent / "CMakeLists.txt") << "cmake_minimum_required(VERSION 3.24)\n"
                                              "project(Parent CXX)\n"
                                              "add_subdirectory(third_party)\n"
                                              "add_subdirectory(game)\n";
  std::ofstream(parent / "third_party/CMakeLists.txt") << "add_subdirectory(ivromel)\n";
  const std::string build = (_folder / "build").string();
  const test::SProcessResult built =
      test::runCommand("timeout 500 cmake -G 'Unix Makefiles' -S '" + parent.string() + "' -B '" + build +
                       "' 2>&1 && timeout 500 cmake --build '" + build + "' -j " + buildJobs() + " 2>&1");
  ASSERT_EQ(built.ExitStatus, 0) << built.Output;

  EXPECT_THAT(readFile(_folder / "build/CMakeCache.txt"), HasSubstr("\nCMAKE_BUILD_TYPE:STRING=\n"))
      << "the parent's build type stays its own";
  const fs::path engine = _folder / "build/third_party/ivromel";
  const std::string engineFlags = readFile(engine / "src/CMakeFiles/ivromel_core.dir/flags.make");
  const std::string gameFlags = readFile(_folder / "build/game/CMakeFiles/turret-yard.dir/flags.make");
  EXPECT_THAT(engineFlags, HasSubstr(" -O2 "));
  EXPECT_THAT(engineFlags, HasSubstr("-UNDEBUG"));
  EXPECT_THAT(engineFlags, Not(HasSubstr("-DNDEBUG")));
  EXPECT_THAT(gameFlags, Not(HasSubstr("-O")));
  // The game found the engine's data folder two folders up from where it was added.
  EXPECT_THAT(gameFlags, HasSubstr((engine / "data").string()));

  const std::string log = play("build/game/turret-yard");
  EXPECT_THAT(log, HasSubstr("Loaded texture: " + (engine / "data/images/sea.png").string()));
}

TEST_F(ExampleGame, BuildsAgainstTheInstalledEngineAndPlays) {
  const fs::path prefix = _folder / "prefix";
  const test::SProcessResult install =
      test::runCommand("cmake --install '" IVROMEL_BINARY_DIR "' --prefix '" + prefix.string() + "' 2>&1");
  ASSERT_EQ(install.ExitStatus, 0) << install.Output;
  const test::SProcessResult build = buildExample("-DCMAKE_PREFIX_PATH='" + prefix.string() + "'");
  ASSERT_EQ(build.ExitStatus, 0) << build.Output;
  // The engine's headers come from the prefix, not from this tree.
  const std::string gameFlags = readFile(_folder / "build/CMakeFiles/turret-yard.dir/flags.make");
  EXPECT_THAT(gameFlags, HasSubstr((prefix / "include/ivromel").string()));
  EXPECT_THAT(gameFlags, Not(HasSubstr(IVROMEL_SOURCE_DIR)));

  const std::string log = play();
  EXPECT_THAT(log, HasSubstr("Loaded texture: " + (prefix / "share/ivromel/images/sea.png").string()));
}

} // namespace
