// The game's saved files over time and across copies of the game: copies that
// finish at once all keep their games, a damaged file is kept aside and what
// can be read of it stays, links are written through, and what a cut-short
// write left behind is cleaned up.
#include "corvane/logging/ELogLevel.h"
#include "events/NPlayerInput.h"
#include "game/AtomicFile.h"
#include "game/GameStartup.h"
#include "game/ScoreBook.h"
#include "game/ScoresFile.h"
#include "game/SettingsFile.h"
#include "game/SettingsKeeper.h"
#include "support/EngineFixtures.h"
#include "support/FileText.h"
#include "support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using NPlayerInput::TBindId;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;

using test::readFile;

// A bare name such as "scores.xml" has no parent folder, so there is none to make.
void writeFile(const fs::path& file, const std::string& text) {
  if (file.has_parent_path())
    fs::create_directories(file.parent_path());
  // Binary mode keeps the bytes as given, which the comparisons of cut files rely on. The stream
  // closes at the end of the statement.
  std::ofstream(file, std::ios::binary) << text;
}

//! The names in folder, sorted.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // A directory is listed in no particular order; sorting lets tests compare whole lists and pick
  // a file by its position.
  std::sort(names.begin(), names.end());
  return names;
}

// Only name and points differ between the tests' games. The date is a real day, because the table
// refuses an entry with an impossible one.
SHighScore game(const std::wstring& name, irr::s32 points) {
  SHighScore entry;
  entry.Name = name;
  entry.Points = points;
  entry.Kills = 2;
  entry.Level = 1;
  entry.Date = "2026-12-31";
  return entry;
}

std::vector<std::wstring> names(const CHighScoreTable& table) {
  std::vector<std::wstring> out;
  for (const SHighScore& entry : table.entries())
    out.push_back(entry.Name);
  return out;
}

//! Runs body in a child process; its exit status.
template <class TBody> pid_t spawn(TBody body) {
  // The parent gets the child's process id, to be handed to exitStatus(). The child leaves through
  // _exit(), so it neither goes on with the remaining tests nor runs the exit handlers it
  // inherited.
  const pid_t child = ::fork();
  if (child == 0)
    ::_exit(body());
  return child;
}

// Waits until the child has ended. A child killed by a signal gives 128 plus the signal's number,
// 137 for signal 9 for instance, so a crash is not mistaken for the 0 of success.
int exitStatus(pid_t child) {
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// What a link points at is resolved from the folder the link is in, not from the working
// directory: "../dotfiles/keep/scores.xml" in share/ means dotfiles/keep/scores.xml.
struct SLinkCase {
  const char* Name;
  //! The links to make, first the one written: link path, what it points at.
  std::vector<std::pair<std::string, std::string>> Links;
  //! The file that must receive the text.
  const char* Target;
};

// Found by GoogleTest when it prints the parameter; without it the struct would be shown as raw
// bytes.
void PrintTo(const SLinkCase& c, std::ostream* out) { *out << c.Name; }

class LinkedFileTest : public test::LoggedTest, public ::testing::WithParamInterface<SLinkCase> {};

TEST_P(LinkedFileTest, AWriteReplacesTheTargetAndKeepsTheLink) {
  test::CScratchFolder folder;
  // There in each case, but the target in two of them only. For ToAFileNotThereYet neither the
  // file nor its folder elsewhere/ exists, so the write has to make both.
  writeFile("dotfiles/keep/scores.xml", "old");
  for (const std::pair<std::string, std::string>& link : GetParam().Links) {
    fs::create_directories(fs::path(link.first).parent_path());
    fs::create_symlink(link.second, link.first);
  }
  // The outermost link. In a chain the write has to follow the second link too before it reaches
  // the file.
  const fs::path written = GetParam().Links.front().first;
  std::string error;
  ASSERT_TRUE(writeFileAtomically(written, "new", error)) << error;
  EXPECT_EQ(readFile(GetParam().Target), "new");
  for (const std::pair<std::string, std::string>& link : GetParam().Links) {
    // symlink_status() looks at the link itself, where status() would follow it. A write that
    // renamed its new file over the link would leave a regular file here.
    ASSERT_TRUE(fs::is_symlink(fs::symlink_status(link.first))) << link.first;
    EXPECT_EQ(fs::read_symlink(link.first), link.second);
  }
  EXPECT_THAT(namesIn(written.parent_path()), ElementsAre(written.filename().string())) << "no temporary file";

  // The game's own writes go the same way, with their lock beside the target.
  CScoreBook book(written);
  // The file holds "new", in which there is no game to read, so Ada's comes in at place 0 and is
  // the only one read back below.
  ASSERT_EQ(book.record(game(L"Ada", 10), error), 0) << error;
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(written)));
  EXPECT_THAT(names(readScores(GetParam().Target)), ElementsAre(L"Ada"));
  // With the lock beside the target, copies of the game that reach the file by different links
  // still lock the same file.
  EXPECT_TRUE(fs::exists(std::string(GetParam().Target) + ".lock"));
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkedFileTest,
    ::testing::Values(
        SLinkCase{"Relative", {{"share/scores.xml", "../dotfiles/keep/scores.xml"}}, "dotfiles/keep/scores.xml"},
        SLinkCase{"Chain",
                  {{"share/scores.xml", "../dotfiles/scores.xml"}, {"dotfiles/scores.xml", "keep/scores.xml"}},
                  "dotfiles/keep/scores.xml"},
        SLinkCase{"ToAFileNotThereYet", {{"share/scores.xml", "../elsewhere/new.xml"}}, "elsewhere/new.xml"}),
    [](const ::testing::TestParamInfo<SLinkCase>& info) { return info.param.Name; });

// a.xml and b.xml point at each other, so following them never ends at a file. The write has to
// fail with the system's message and leave both links, with no temporary file beside them.
TEST(LinkedFile, ALoopOfLinksIsRefusedAndLeftAsItIs) {
  test::CScratchFolder folder;
  fs::create_symlink("b.xml", "a.xml");
  fs::create_symlink("a.xml", "b.xml");
  std::string error;
  EXPECT_FALSE(writeFileAtomically("a.xml", "new", error));
  EXPECT_THAT(error, HasSubstr("Too many levels of symbolic links"));
  EXPECT_EQ(fs::read_symlink("a.xml"), "b.xml");
  EXPECT_THAT(namesIn("."), ElementsAre("a.xml", "b.xml"));
}

TEST(KeptAside, ACopyNeverReplacesAnotherAndTheSameBytesAreKeptOnce) {
  test::CScratchFolder folder;
  // The time in a copy's name is local time. Fixing the zone, and having tzset() read it, makes
  // the expected names the same on each machine.
  setenv("TZ", "UTC", 1);
  tzset();
  const std::time_t when = 1799013480; // 2027-01-03 21:58:00
  writeFile("scores.xml", "<scores><score name=");
  std::string error;
  const fs::path first = keepAside("scores.xml", when, error);
  EXPECT_EQ(first, "./scores.xml.damaged-2027-01-03T21-58-00") << error;
  // A new copy would be named after 21-59-00. Getting the first path back shows that the bytes are
  // compared with the copies already there, whatever the time.
  EXPECT_EQ(keepAside("scores.xml", when + 60, error), first) << "these bytes are kept already";

  writeFile("scores.xml", "<scores><sc");
  // Other bytes within the same second: the plain name is taken, so the copy gets "-2" and the
  // next one "-3". The two reads at the end confirm that the earlier copies were not overwritten.
  const fs::path second = keepAside("scores.xml", when, error);
  EXPECT_EQ(second, "./scores.xml.damaged-2027-01-03T21-58-00-2") << error;
  writeFile("scores.xml", "<");
  EXPECT_EQ(keepAside("scores.xml", when, error), "./scores.xml.damaged-2027-01-03T21-58-00-3") << error;
  EXPECT_EQ(readFile(first), "<scores><score name=");
  EXPECT_EQ(readFile(second), "<scores><sc");
}

// Temporary files: "Ab12Cd" was left by a writer long gone; the others are not ours to remove.
TEST(StaleTemporaries, OnlyThoseOfOursWhoseWriterIsGoneAreRemoved) {
  test::CScratchFolder folder;
  // A temporary file is stale if it was last written before start and nobody holds a lock on it.
  // The name must fit as well: "Ab12Cd7" has seven characters after "tmp-" where the removable
  // ones have six.
  const fs::file_time_type start = fs::file_time_type::clock::now();
  const fs::file_time_type before = start - std::chrono::hours(1);
  const char* files[] = {"share/scores.xml",
                         "share/scores.xml.tmp-Ab12Cd",  // stale
                         "share/scores.xml.tmp-Held01",  // its writer is still at work
                         "share/scores.xml.tmp-New001",  // written during this run
                         "share/other.xml.tmp-Ab12Cd",   // another file's
                         "share/scores.xml.tmp-Ab12Cd7", // not a name of ours
                         "share/scores.xml.damaged-2026-12-31T10-00-00",
                         "real/config.xml",
                         "real/config.xml.tmp-Zz99zz"}; // stale, beside the target of a link
  for (const char* file : files) {
    writeFile(file, "x");
    // Set after writing, since the write itself stamps the file with the present time, which would
    // make it look like one from this run.
    fs::last_write_time(file, before);
  }
  fs::last_write_time("share/scores.xml.tmp-New001", start + std::chrono::seconds(1));
  fs::create_directories("config");
  fs::create_symlink("../real/config.xml", "config/config.xml");

  // ready tells the parent that the child has tried to take its lock; release keeps the child
  // alive until the parent closes the write end. The child first closes its own copy of that end,
  // as its read would otherwise never see the end of the pipe.
  int ready[2], release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t writer = spawn([&] {
    ::close(release[1]);
    const int fd = ::open("share/scores.xml.tmp-Held01", O_RDWR);
    // The exclusive lock is what marks the writer as still at work: Held01 is as old as the stale
    // file. The system drops the lock when the child ends.
    const bool locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
    char c = 1;
    (void)!::write(ready[1], &c, 1);
    (void)!::read(release[0], &c, 1);
    // Reports whether the lock was really held, so that the test cannot pass on a lock that
    // failed.
    return locked ? 0 : 1;
  });
  char c = 0;
  // Blocks until the child's byte arrives. Without this wait the clean-up could run before the
  // lock is taken and remove Held01.
  ASSERT_EQ(::read(ready[0], &c, 1), 1);

  EXPECT_THAT(removeStaleTemporaries("share/scores.xml", start), ElementsAre("share/scores.xml.tmp-Ab12Cd"));
  // The link is followed and the search made beside its target. The path is the link's folder
  // joined with what the link says, so the ".." stays in it.
  EXPECT_THAT(removeStaleTemporaries("config/config.xml", start), ElementsAre("config/../real/config.xml.tmp-Zz99zz"));
  ::close(release[1]);
  // Also waits for the child to be gone and its lock with it, which the last check of this test
  // needs.
  EXPECT_EQ(exitStatus(writer), 0);
  EXPECT_THAT(namesIn("share"),
              ElementsAre("other.xml.tmp-Ab12Cd", "scores.xml", "scores.xml.damaged-2026-12-31T10-00-00",
                          "scores.xml.tmp-Ab12Cd7", "scores.xml.tmp-Held01", "scores.xml.tmp-New001"));
  EXPECT_THAT(namesIn("real"), ElementsAre("config.xml"));

  // Once the writer is gone, its file goes at the next start.
  EXPECT_THAT(removeStaleTemporaries("share/scores.xml", start), ElementsAre("share/scores.xml.tmp-Held01"));
}

class ScoreBookTest : public test::LoggedTest {};

// Several copies of the game, each started with the file as it was, finish
// their games at the same moment.
TEST_F(ScoreBookTest, CopiesOfTheGameFinishingAtOnceAllKeepTheirGames) {
  test::CScratchFolder folder;
  const fs::path file = folder.path() / "share" / "ivromel" / "scores.xml";
  const int copies = 2, gamesEach = 5;
  // Nothing is ever written to this pipe. Each child blocks in its read until the last write end
  // is closed, and that lets them all go together; so each child must close its inherited copy
  // too.
  int release[2];
  ASSERT_EQ(::pipe(release), 0);
  std::vector<pid_t> children;
  for (int copy = 0; copy < copies; ++copy)
    children.push_back(spawn([&, copy] {
      CScoreBook book(file);
      ::close(release[1]);
      char c;
      (void)!::read(release[0], &c, 1);
      int failed = 0;
      for (int i = 0; i < gamesEach; ++i) {
        std::string error;
        // The first copy scores 100 to 104 and the second 105 to 109. All ten differ and just fill
        // the table, so no game drops out and the final order does not depend on who wrote first.
        const int points = 100 + copy * gamesEach + i;
        // Adds 1 for a game that got no place or came with an error, so the child's exit status is
        // the number of its games that failed.
        failed += book.record(game(L"C" + std::to_wstring(copy) + L"G" + std::to_wstring(i), points), error) < 0 ||
                  !error.empty();
      }
      return failed;
    }));
  ::close(release[0]);
  ::close(release[1]); // all at once
  for (pid_t child : children)
    EXPECT_EQ(exitStatus(child), 0);

  const SScoresReading reading = readScoresFile(file);
  EXPECT_THAT(reading.Warnings, IsEmpty());
  std::vector<std::wstring> expected;
  // Best first: C1G4 with 109 points down to C0G0 with 100. A copy that wrote its own table
  // without taking in the other's games would leave gaps here.
  for (int copy = copies - 1; copy >= 0; --copy)
    for (int i = gamesEach - 1; i >= 0; --i)
      expected.push_back(L"C" + std::to_wstring(copy) + L"G" + std::to_wstring(i));
  EXPECT_EQ(names(reading.Table), expected);
  // The lock file stays after the writes; temporary files do not.
  EXPECT_THAT(namesIn(file.parent_path()), ElementsAre("scores.xml", "scores.xml.lock"));
}

TEST_F(ScoreBookTest, ACutShortFileIsKeptAsideAndItsWholeGamesStayInTheNextWrite) {
  test::CScratchFolder folder;
  const fs::path file = folder.path() / "scores.xml";
  std::string text;
  for (const char* name : {"Bob", "Cy", "Dee"}) {
    text += std::string("<score name=\"") + name + "\" points=\"" + std::to_string(std::strlen(name) * 100) +
            "\" kills=\"3\" level=\"1\" date=\"2026-12-31\"/>\n";
  }
  // 9 is the length of the opening line with its break. The last 30 bytes are Dee's level and
  // date, the end of the tag and the line break, so her entry stops after the kills and the
  // closing scores tag is missing too.
  const std::string cut = ("<scores>\n" + text).substr(0, 9 + text.size() - 30); // inside Dee's entry
  writeFile(file, cut);

  const CScoreBook book(file);
  EXPECT_THAT(names(book.table()), ElementsAre(L"Bob", L"Cy"));
  // The first notice says why the file could not be read, the second where its copy is.
  ASSERT_EQ(book.notices().size(), 2u);
  EXPECT_THAT(book.notices()[0], HasSubstr(file.string() + ": the whole file: cannot be read as XML ("));
  EXPECT_THAT(book.notices()[1], MatchesRegex(".*scores.xml: the whole file: not all of it could be read; kept as "
                                              "it was in .*/scores.xml.damaged-[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}-"
                                              "[0-9]{2}-[0-9]{2}"));
  EXPECT_EQ(texts(cvn::Warning), book.notices()) << "logged as they are shown";
  std::vector<std::string> kept = namesIn(folder.path());
  // The file and its copy: opening a book for reading leaves no lock file.
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(readFile(folder.path() / kept[0]), cut) << "kept as it was";

  // Like a second start with the same damaged file. Its bytes are kept already, so the notices
  // name the copy made before.
  CScoreBook playing(file);
  EXPECT_EQ(playing.notices(), book.notices()) << "the same copy";
  clearLog();
  std::string error;
  // Ada's 250 goes between Bob's 300 and Cy's 200, at place 1. The file is still the damaged one
  // at this point, and its warnings must not be logged a second time.
  EXPECT_EQ(playing.record(game(L"Ada", 250), error), 1) << error;
  EXPECT_THAT(texts(cvn::Warning), IsEmpty()) << "said at the start already";
  const SScoresReading after = readScoresFile(file);
  EXPECT_THAT(after.Warnings, IsEmpty());
  EXPECT_THAT(names(after.Table), ElementsAre(L"Bob", L"Ada", L"Cy"));
  kept = namesIn(folder.path());
  EXPECT_EQ(kept.size(), 3u) << "the file, its lock and one copy: " << ::testing::PrintToString(kept);
  // The write has replaced the damaged file with a whole one, so the next start has nothing to
  // report.
  EXPECT_TRUE(CScoreBook(file).notices().empty());
}

TEST_F(ScoreBookTest, AGameThatCouldNotBeWrittenGoesInWithTheNextOne) {
  test::CScratchFolder folder;
  const fs::path file = folder.path() / "scores.xml";
  writeFile(file, "<scores><score name=\"Bob\" points=\"900\" kills=\"3\" level=\"1\" date=\"2026-12-31\"/></scores>");
  CScoreBook book(file);
  fs::rename(file, folder.path() / "moved.xml");
  // A file cannot be renamed over a folder, so the write fails in its last step.
  fs::create_directory(file); // in the way of the write
  std::string error;
  // The result is the game's place in the table even though the write failed; only error tells of
  // the failure.
  EXPECT_EQ(book.record(game(L"Ada", 500), error), 1);
  EXPECT_THAT(error, HasSubstr("cannot rename over the old file"));
  EXPECT_THAT(names(book.table()), ElementsAre(L"Bob", L"Ada")) << "kept for the session";

  fs::remove(file);
  // The file that comes back holds Bob alone, so Ada can only get into it from the book's memory.
  fs::rename(folder.path() / "moved.xml", file);
  EXPECT_EQ(book.record(game(L"Cy", 100), error), 2) << error;
  // error still held the text of the failed write, so record() has to clear it when it succeeds.
  EXPECT_TRUE(error.empty());
  EXPECT_THAT(names(readScores(file)), ElementsAre(L"Bob", L"Ada", L"Cy"));
}

// However short a scores file was cut, what is read of it was in the file as
// it is, and a longer piece never gives fewer games.
TEST(CutShortScores, EveryCutGivesTheWholeGamesBeforeIt) {
  CHighScoreTable good;
  // Points run from 12345 down to 2346, all different. The search below compares whole entries, so
  // a number cut from 12345 to 123 would show up as a made-up game.
  for (int i = 0; i < 10; ++i)
    good.insert(game(L"Pilot " + std::to_wstring(i), 12345 - i * 1111));
  const std::string text = scoresToXml(good);
  std::size_t before = 0;
  // Runs up to and including the full length, so the last round reads the uncut text and has to
  // give all ten games.
  for (std::size_t length = 0; length <= text.size(); ++length) {
    const SScoresReading reading = scoresFromXml(text.substr(0, length), "scores.xml");
    for (const SHighScore& entry : reading.Table.entries())
      ASSERT_NE(std::find(good.entries().begin(), good.entries().end(), entry), good.entries().end())
          << "made up from " << length << " bytes: " << text.substr(0, length);
    ASSERT_GE(reading.Table.entries().size(), before) << length;
    before = reading.Table.entries().size();
  }
  EXPECT_EQ(before, 10u);
}

class SavedSettingsTest : public test::EngineLoggedTest {
protected:
  void SetUp() override {
    EngineLoggedTest::SetUp();
    registerGameDriverNames();
  }

  // Changes eight entries: two bindings, Option2, volume, frame rate, driver, vsync and craft. A
  // further change here needs its line in entriesKept() and a higher count in the test of every
  // cut.
  static SGameSettings changed() {
    SGameSettings settings = defaultSettings();
    settings.Config.Bindings.setBind(TBindId(NPlayerInput::Shoot, 0), CBindDescriptor(L"space"));
    settings.Config.Bindings.setBind(TBindId(NPlayerInput::Left, 1), CBindDescriptor(L"a"));
    settings.Config.Option2 = true;
    settings.User.Volume = 37;
    settings.User.FrameRate = 144;
    settings.User.Driver = irr::video::EDT_BURNINGSVIDEO;
    settings.User.Vsync = true;
    settings.Craft = 1;
    return settings;
  }

  //! How many of the entries changed() changes read as it has them; each of
  //! them reads either so or as by default.
  static int entriesKept(const SGameSettings& read) {
    const SGameSettings good = changed(), byDefault = defaultSettings();
    int kept = 0;
    // Adds one for an entry read as changed, and fails the test for a value that is neither the
    // changed nor the default one, such as a number cut in the middle.
    const auto count = [&kept](bool asGood, bool asDefault) {
      EXPECT_TRUE(asGood || asDefault);
      kept += asGood ? 1 : 0;
    };
    for (const TBindId& id : {TBindId(NPlayerInput::Shoot, 0), TBindId(NPlayerInput::Left, 1)}) {
      // An id that is not bound reads as an empty descriptor. Where the defaults do not bind it
      // either, that unknown descriptor counts as the default.
      const CBindDescriptor& desc =
          read.Config.Bindings.getBinds().count(id) ? read.Config.Bindings.getBinds().at(id) : CBindDescriptor();
      count(desc == good.Config.Bindings.getBinds().at(id), byDefault.Config.Bindings.getBinds().count(id)
                                                                ? desc == byDefault.Config.Bindings.getBinds().at(id)
                                                                : desc.isUnknown());
    }
    count(read.Config.Option2, !read.Config.Option2);
    count(read.User.Volume == good.User.Volume, read.User.Volume == byDefault.User.Volume);
    count(read.User.FrameRate == good.User.FrameRate, read.User.FrameRate == byDefault.User.FrameRate);
    count(read.User.Driver == good.User.Driver, read.User.Driver == byDefault.User.Driver);
    count(read.User.Vsync, !read.User.Vsync);
    count(read.Craft == good.Craft, read.Craft == byDefault.Craft);
    return kept;
  }
};

TEST_F(SavedSettingsTest, EveryCutOfTheFileKeepsTheEntriesBeforeIt) {
  const std::string text = settingsToXml(changed());
  int before = 0;
  for (std::size_t length = 0; length <= text.size(); ++length) {
    SCOPED_TRACE(text.substr(0, length));
    const int kept = entriesKept(settingsReading(text.substr(0, length), "config.xml").Settings);
    // A longer piece of the file may not lose an entry that a shorter one gave.
    ASSERT_GE(kept, before);
    before = kept;
  }
  // The last round reads the whole text, so all eight changed entries must be back.
  EXPECT_EQ(before, 8);
}

// The next craft click writes the file again: what the player had set stays.
TEST_F(SavedSettingsTest, ACutShortFileIsKeptAsideAndTheNextWriteKeepsWhatWasRead) {
  test::CScratchFolder folder;
  const fs::path file = folder.path() / "config" / "config.xml";
  const std::string text = settingsToXml(changed());
  // Seven characters for the tag's beginning and three more, so the text stops before the volume's
  // value.
  const std::string cut = text.substr(0, text.find("<sound ") + 10);
  writeFile(file, cut);
  const SSettingsReading loaded = loadSettings(file, std::time(nullptr));
  ASSERT_EQ(loaded.Warnings.size(), 2u);
  EXPECT_THAT(loaded.Warnings[0], HasSubstr("config.xml: the whole file: cannot be read as XML ("));
  EXPECT_THAT(loaded.Warnings[1], HasSubstr("config.xml: the whole file: not all of it could be read; kept as it "
                                            "was in "));
  EXPECT_EQ(texts(cvn::Warning), loaded.Warnings);
  EXPECT_EQ(loaded.Settings.User.Volume, 100u) << "cut";
  // Two of the eight are lost: the volume, cut off here, and the craft. The other six have to
  // survive the write below.
  EXPECT_EQ(entriesKept(loaded.Settings), 6);

  CSettingsKeeper keeper(file, loaded.Settings);
  SGameSettings craft = loaded.Settings;
  craft.Craft = 0;
  ASSERT_TRUE(keeper.save(craft));
  SGameSettings expected = changed();
  expected.User.Volume = 100;
  expected.Craft = 0;
  // Written from what was read, not from the defaults: the result is changed() but for the volume,
  // back at its default of 100, and the craft just chosen.
  EXPECT_TRUE(readSettings(file) == expected);
  const std::vector<std::string> kept = namesIn(file.parent_path());
  ASSERT_EQ(kept.size(), 2u) << ::testing::PrintToString(kept);
  // config.xml sorts before the longer name of its copy, so kept[1] is the copy, which must still
  // hold the cut text after the save.
  EXPECT_EQ(readFile(file.parent_path() / kept[1]), cut);
}

} // namespace
