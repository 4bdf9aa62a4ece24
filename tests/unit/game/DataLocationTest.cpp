// Where the game finds its data: named folders first and alone, then the
// installed data beside the program, the build's, the working folder.
#include "game/DataLocation.h"
#include "support/ScratchFolder.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

//! A folder holding every file the game needs (empty files will do).
void makeDataFolder(const fs::path& folder) {
  // RequiredDataFiles ends in a null pointer, which stops the loop. The parent folder is made
  // first because an output stream creates a file but no folder; the unnamed stream closes at the
  // end of its statement and leaves an empty file.
  for (const char* const* file = RequiredDataFiles; *file; ++file) {
    fs::create_directories((folder / *file).parent_path());
    std::ofstream(folder / *file);
  }
}

TEST(DataLocationTest, CandidatesComeInTheirOrderAndANamedFolderStandsAlone) {
  const fs::path program = "/opt/ivromel/bin/ivromel-game";
  // With nothing named, the program's path gives the first two: the folder above bin is
  // /opt/ivromel, so share/ivromel and data below it come before the working folder. An empty
  // environment value counts as unset, as the next check shows.
  EXPECT_THAT(dataFolderCandidates("", nullptr, program, "/home/me"),
              ElementsAre("/opt/ivromel/share/ivromel", "/opt/ivromel/data", "/home/me"));
  EXPECT_THAT(dataFolderCandidates("", "", program, "/home/me"),
              ElementsAre("/opt/ivromel/share/ivromel", "/opt/ivromel/data", "/home/me"));
  // Without a program path only the working folder is left.
  EXPECT_THAT(dataFolderCandidates("", nullptr, "", "/home/me"), ElementsAre("/home/me"));
  EXPECT_THAT(dataFolderCandidates("", "/srv/data", program, "/home/me"), ElementsAre("/srv/data"));
  // The option outranks the environment. A relative one is taken from the working folder and
  // tidied: /home/me/mine/../data becomes /home/me/data.
  EXPECT_THAT(dataFolderCandidates("mine/../data", "/srv/data", program, "/home/me"), ElementsAre("/home/me/data"));
  EXPECT_THAT(dataFolderCandidates("/abs", nullptr, program, "/home/me"), ElementsAre("/abs"));
}

TEST(DataLocationTest, TheFirstCompleteFolderWinsAndAnIncompleteNamedOneIsAnError) {
  const test::CScratchFolder scratch;
  const fs::path& root = scratch.path();
  const fs::path program = root / "usr/bin/ivromel-game";
  const fs::path installed = root / "usr/share/ivromel", build = root / "usr/data", working = root / "here";
  fs::create_directories(working);
  fs::path found;
  std::string problem;

  EXPECT_FALSE(findDataFolder("", nullptr, program, working, found, problem));
  EXPECT_EQ(problem, "no data folder of the game found: looked in " + installed.string() + ", " + build.string() +
                         ", " + working.string() + " (--data DIR or IVROMEL_DATA_DIR names one)");

  // The folders are filled from the last candidate to the first, so each newly completed one must
  // take over from the one found before.
  makeDataFolder(working);
  ASSERT_TRUE(findDataFolder("", nullptr, program, working, found, problem)) << problem;
  EXPECT_EQ(found, working);
  makeDataFolder(build);
  ASSERT_TRUE(findDataFolder("", nullptr, program, working, found, problem)) << problem;
  EXPECT_EQ(found, build);
  // An installed folder that lacks a file is passed over.
  fs::create_directories(installed / "images");
  ASSERT_TRUE(findDataFolder("", nullptr, program, working, found, problem)) << problem;
  EXPECT_EQ(found, build);
  makeDataFolder(installed);
  ASSERT_TRUE(findDataFolder("", nullptr, program, working, found, problem)) << problem;
  EXPECT_EQ(found, installed);

  // Named folders are taken as they are: no other is tried when they fail.
  const fs::path partial = root / "partial";
  // One file is put in, so the folder exists and the refusal has to name a file it lacks.
  fs::create_directories(partial / "images");
  std::ofstream(partial / "images/hud.xml").close();
  const struct {
    fs::path Option;
    const char* Environment;
    std::string Problem;
  } named[] = {
      {"missing", nullptr, "the data folder " + (working / "missing").string() + " is not there (--data)"},
      {"", "/nonexistent", "the data folder /nonexistent is not there (IVROMEL_DATA_DIR)"},
      {partial, "/nonexistent", "the data folder " + partial.string() + " has no models/animated/yf19.b3d (--data)"},
  };
  // By now the installed, build and working folders are all complete, so a search that went on
  // after a failed name would succeed.
  for (const auto& c : named) {
    EXPECT_FALSE(findDataFolder(c.Option, c.Environment, program, working, found, problem));
    EXPECT_EQ(problem, c.Problem);
  }
  // Unnamed, the search would give the installed folder; the environment's name brings the build's
  // instead.
  ASSERT_TRUE(findDataFolder("", build.c_str(), program, working, found, problem)) << problem;
  EXPECT_EQ(found, build);
}

} // namespace
