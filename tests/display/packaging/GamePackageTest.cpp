// The game as a Linux user gets it: the Debian package that make package
// builds, unpacked into a scratch root, and the game started from it in
// another working folder with the user's folders in scratch places.
#include "support/FileText.h"
#include "support/ProcessRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

using test::readFile;

// The shell's own lookup answers: command -v exits with 0 only for a name it can resolve. Callers
// use it to leave out the checks of an optional tool. The name goes into the command unquoted, so
// pass a plain program name.
bool available(const std::string& program) {
  return test::runCommand("command -v " + program + " >/dev/null").ExitStatus == 0;
}

//! Every path under folder, relative to it, one a line, sorted.
std::string listing(const fs::path& folder) {
  // The set gives one fixed order, whatever order the file system hands its entries out in, so two
  // listings can be compared as strings.
  std::set<std::string> sorted;
  // Folders get a line of their own as well as files. A folder that does not exist makes the
  // iterator throw, which fails the calling test.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    sorted.insert(fs::relative(entry.path(), folder).string());
  std::string paths;
  for (const std::string& path : sorted)
    paths += path + "\n";
  return paths;
}

// Builds and unpacks the package once, then lets each test work on the same unpacked root. The
// tests also share the scratch folder, so what one leaves there stays until the suite ends.
class GamePackage : public ::testing::Test {
protected:
  // One package for the whole suite: cpack installs and compresses some 40 MB.
  static void SetUpTestSuite() {
    // The process id keeps test programs that run at the same time apart; the removal below clears
    // what an earlier process with the same id may have left.
    _folder = fs::path(::testing::TempDir()) / ("ivromel-package-" + std::to_string(::getpid()));
    fs::remove_all(_folder);
    fs::create_directories(_folder / "root");
    // The results are only stored here and judged in SetUp. When the time runs out, timeout gives
    // a status other than 0, so a hanging cpack counts as a failed build.
    _build = test::runCommand("cd '" + _folder.string() + "' && timeout 300 cpack -G DEB -B '" + _folder.string() +
                              "' --config '" IVROMEL_BINARY_DIR "/CPackConfig.cmake'");
    // The package's file name holds a version and an architecture, so it is found by its
    // extension. Subfolders are not searched.
    for (const fs::directory_entry& entry : fs::directory_iterator(_folder))
      if (entry.path().extension() == ".deb")
        _deb = entry.path();
    // Extracting with -x needs no root rights and runs no maintainer scripts. Without a package
    // _unpacked keeps its default, which SetUp never reaches because it stops at the empty _deb
    // first.
    if (!_deb.empty())
      _unpacked = test::runCommand("dpkg-deb -x '" + _deb.string() + "' '" + (_folder / "root").string() + "'");
  }
  // Takes the unpacked root along with the home, state and working folders that the tests made
  // under it.
  static void TearDownTestSuite() { fs::remove_all(_folder); }

  // A fatal failure here keeps the test's body from running, so each test reports the broken step
  // with its output. The checks follow the order of the steps, so the first one that went wrong is
  // named.
  void SetUp() override {
    ASSERT_EQ(_build.ExitStatus, 0) << _build.Output;
    ASSERT_FALSE(_deb.empty()) << "cpack made no .deb:\n" << _build.Output;
    ASSERT_EQ(_unpacked.ExitStatus, 0) << _unpacked.Output;
  }

  static fs::path root() { return _folder / "root"; }

  // Static because GoogleTest makes a new fixture object for each test, while the package has to
  // outlive them all.
  static fs::path _folder;
  static fs::path _deb;
  static test::SProcessResult _build;
  static test::SProcessResult _unpacked;
};

fs::path GamePackage::_folder;
fs::path GamePackage::_deb;
test::SProcessResult GamePackage::_build;
test::SProcessResult GamePackage::_unpacked;

TEST_F(GamePackage, HoldsTheGameItsDataAndDesktopFilesButNoDeveloperFiles) {
  const fs::path usr = root() / "usr";
  const char* const files[] = {"games/ivromel-game",
                               "share/ivromel/scripts/init_engine.lua",
                               "share/ivromel/levels/01_harbour.lua",
                               "share/ivromel/models/animated/yf19.b3d",
                               "share/ivromel/sounds/menu_music.ogg",
                               "share/applications/org.ivromel.Ivromel.desktop",
                               "share/metainfo/org.ivromel.Ivromel.metainfo.xml",
                               "share/man/man6/ivromel-game.6.gz",
                               "share/doc/ivromel-game/copyright",
                               "share/icons/hicolor/16x16/apps/org.ivromel.Ivromel.png",
                               "share/icons/hicolor/32x32/apps/org.ivromel.Ivromel.png",
                               "share/icons/hicolor/48x48/apps/org.ivromel.Ivromel.png",
                               "share/icons/hicolor/64x64/apps/org.ivromel.Ivromel.png",
                               "share/icons/hicolor/128x128/apps/org.ivromel.Ivromel.png",
                               "share/icons/hicolor/256x256/apps/org.ivromel.Ivromel.png"};
  // These are expectations, not assertions, so one run names all the missing files.
  for (const char* file : files)
    EXPECT_TRUE(fs::is_regular_file(usr / file)) << file << " missing; the package holds:\n" << listing(usr);
  for (const char* developers : {"lib", "include", "bin"})
    EXPECT_FALSE(fs::exists(usr / developers)) << developers << " is a developer's install:\n" << listing(usr);

  // The maintainer is whoever IVROMEL_PACKAGE_CONTACT names, the project's address by default.
  const std::string cache = readFile(IVROMEL_BINARY_DIR "/CMakeCache.txt");
  // The leading newline ties the match to the start of a line, so a longer variable name that ends
  // the same way is not taken.
  const std::string::size_type contact = cache.find("\nIVROMEL_PACKAGE_CONTACT:STRING=");
  ASSERT_NE(contact, std::string::npos);
  // The search starts at the newline before the name and stops at the first equals sign, 31
  // characters on, so the value begins at contact + 32 and runs to the end of that line.
  const std::string::size_type value = cache.find('=', contact) + 1;
  // Asked for a single field, dpkg-deb prints the bare value and a newline, hence the newline
  // added to the expected text.
  EXPECT_EQ(test::runCommand("dpkg-deb -f '" + _deb.string() + "' Maintainer").Output,
            cache.substr(value, cache.find('\n', value) - value) + "\n");

  // With two fields asked for, each line carries its field's name, which is why the section is
  // looked for as "Section: games" below.
  const std::string control = test::runCommand("dpkg-deb -f '" + _deb.string() + "' Depends Section").Output;
  for (const char* package :
       {"libirrlicht1.8", "libopenal1", "liblua5.2-0", "libluabind", "libvorbisfile3", "libgl1-mesa-dri", "libc6"})
    EXPECT_THAT(control, HasSubstr(package));
  EXPECT_THAT(control, HasSubstr("Section: games"));

  const fs::path desktop = usr / "share/applications/org.ivromel.Ivromel.desktop";
  // The newlines on both sides demand the whole line: a path before the program or an argument
  // after it would fail.
  EXPECT_THAT(readFile(desktop), HasSubstr("\nExec=ivromel-game\n"));
  if (available("desktop-file-validate")) {
    const test::SProcessResult valid = test::runCommand("desktop-file-validate '" + desktop.string() + "'");
    EXPECT_EQ(valid.ExitStatus, 0) << valid.Output;
    // Empty output is required too, so a remark that leaves the exit status at 0 still fails the
    // test.
    EXPECT_EQ(valid.Output, "");
  }
  if (available("appstreamcli")) {
    // With --no-net the result does not depend on a network connection.
    const test::SProcessResult valid = test::runCommand(
        "appstreamcli validate --no-net '" + (usr / "share/metainfo/org.ivromel.Ivromel.metainfo.xml").string() + "'");
    EXPECT_EQ(valid.ExitStatus, 0) << valid.Output;
  }
  const std::string manual = (usr / "share/man/man6/ivromel-game.6.gz").string();
  // The formatted page is thrown away so that it cannot end up in Output, which has to be empty.
  // MANWIDTH fixes the line width, so the warnings do not vary with the terminal.
  const test::SProcessResult warnings =
      test::runCommand("{ MANWIDTH=80 man --warnings -l '" + manual + "' >/dev/null; }");
  EXPECT_EQ(warnings.ExitStatus, 0) << warnings.Output;
  EXPECT_EQ(warnings.Output, "") << "man's warnings";
  EXPECT_THAT(test::runCommand("MANWIDTH=80 man -l '" + manual + "'").Output, HasSubstr("--verbose"));
}

TEST_F(GamePackage, LintianFindsNoError) {
  if (!available("lintian"))
    GTEST_SKIP() << "lintian is not installed";
  const test::SProcessResult lint = test::runCommand("timeout 240 lintian '" + _deb.string() + "'");
  // What it says is part of the result, errors or not.
  std::cout << "lintian " << _deb.filename().string() << ":\n" << lint.Output << "\n";
  // Judged by the text: an error is a line that starts with "E: ", either at the very beginning or
  // after a newline. Warnings, which start with "W: ", pass here.
  EXPECT_THAT(lint.Output, Not(::testing::ContainsRegex("(^|\n)E: "))) << lint.Output;
  EXPECT_THAT(lint.Output, Not(::testing::ContainsRegex("maintainer|mail"))) << "the Maintainer field is as Debian's";
}

TEST_F(GamePackage, TheInstalledGameRunsFromAnyFolderAndLogsToTheStateFolder) {
  // Only the working folder is created; the folders under home are left for the game to make.
  const fs::path elsewhere = _folder / "elsewhere";
  const fs::path home = _folder / "home";
  fs::create_directories(elsewhere);
  // Taken before the first run, to be compared after the last. It holds paths only, so it shows
  // files added or removed.
  const std::string dataBefore = listing(root() / "usr/share/ivromel");
  // These assignments stand before timeout, which hands them on to the game. They keep the runs
  // out of the real user's folders, and OpenAL's null driver needs no sound device.
  const std::string environment = "HOME='" + home.string() + "' XDG_CONFIG_HOME='" + (home / "config").string() +
                                  "' XDG_DATA_HOME='" + (home / "data").string() + "' XDG_STATE_HOME='" +
                                  (home / "state").string() + "' XDG_PICTURES_DIR='" + (home / "pictures").string() +
                                  "' ALSOFT_DRIVERS=null";
  const std::string game = (root() / "usr/games/ivromel-game").string();
  // Four runs: the log files of the last three are kept.
  for (int run = 1; run <= 4; ++run) {
    // The game ends by itself after 20 frames; the time limit turns a hang into a failed status.
    const test::SProcessResult played = test::runCommand("cd '" + elsewhere.string() + "' && " + environment +
                                                         " timeout 60 '" + game + "' --frames 20");
    ASSERT_EQ(played.ExitStatus, 0) << played.Output;
    EXPECT_THAT(played.Output, Not(HasSubstr("Notice:"))) << "Warning and above only on the terminal";
    EXPECT_THAT(played.Output, Not(HasSubstr("ERROR:"))) << played.Output;
  }

  const fs::path logs = home / "state/ivromel";
  // Four runs leave three files, so the oldest log has been dropped. The digits sort before the
  // letter l, which puts the plain name last.
  EXPECT_EQ(listing(logs), "ivromel-game.1.log\nivromel-game.2.log\nivromel-game.log\n") << "the last three runs";
  const std::string log = readFile(logs / "ivromel-game.log");
  EXPECT_THAT(log, HasSubstr("Notice: \tData folder [" + (root() / "usr/share/ivromel").string() + "]"));
  EXPECT_THAT(log, HasSubstr("Notice: \tTrying to push state [Main menu]"));
  EXPECT_THAT(log, HasSubstr("Notice: \tState loaded, pushing it onto the stack"));
  EXPECT_THAT(log, HasSubstr("Warning:\tElement Main tab not loaded yet")) << "the terminal's records are there too";
  EXPECT_EQ(listing(root() / "usr/share/ivromel"), dataBefore) << "the data folder is only read";
  EXPECT_TRUE(fs::is_empty(elsewhere)) << listing(elsewhere);

  // The same record that had to stay off the terminal above must show up there once --verbose is
  // given.
  const test::SProcessResult verbose = test::runCommand("cd '" + elsewhere.string() + "' && " + environment +
                                                        " timeout 60 '" + game + "' --frames 5 --verbose");
  EXPECT_EQ(verbose.ExitStatus, 0) << verbose.Output;
  EXPECT_THAT(verbose.Output, HasSubstr("Notice: \tState loaded, pushing it onto the stack"));
}

TEST_F(GamePackage, ADataFolderWithoutTheGamesFilesIsAnErrorThatNamesIt) {
  const std::string game = (root() / "usr/games/ivromel-game").string();
  // The trailing space matters: the rest of the command is appended directly.
  const std::string state = "XDG_STATE_HOME='" + (_folder / "state").string() + "' ";
  // One case names a folder that does not exist, the other an existing folder without the game's
  // files. The end of each message tells which setting the folder came from.
  const struct {
    std::string Command;
    std::string Named;
  } cases[] = {
      {state + "'" + game + "' --data /nonexistent/ivromel",
       "the data folder /nonexistent/ivromel is not there (--data)"},
      {state + "IVROMEL_DATA_DIR='" + _folder.string() + "' '" + game + "'",
       "the data folder " + _folder.string() + " has no images/hud.xml (IVROMEL_DATA_DIR)"},
  };
  for (const auto& c : cases) {
    // timeout takes a program, not assignments, so env stands between them to set the variables.
    const test::SProcessResult run = test::runCommand("timeout 30 env " + c.Command);
    // Exactly 1 is asked for, so neither a crash nor timeout's own status passes as the orderly
    // refusal.
    EXPECT_EQ(run.ExitStatus, 1) << run.Output;
    EXPECT_THAT(run.Output, HasSubstr("ERROR:  \tCould not start the game: " + c.Named)) << run.Output;
  }
}

} // namespace
