// The sinks a program chooses: a level filter in front of another sink, and a
// log file in the console's format whose older runs move up one at each start.
#include "corvane/logging/CFileLogger.h"
#include "corvane/logging/CLevelFilter.h"
#include "corvane/logging/ELogLevel.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

using test::readFile;

TEST(LevelFilterTest, PassesWholeRecordsAtOrAboveItsMinimumOnly) {
  test::CCapturingLogger* sink = new test::CCapturingLogger;
  cvn::CLevelFilter filter(sink, cvn::Warning);
  filter.write("before any record");
  for (cvn::ELogLevel level : {cvn::Debug, cvn::Notice, cvn::Warning, cvn::Error, cvn::Notice}) {
    filter.beginRecord(level);
    filter.write("a");
    filter.write("b");
  }
  filter.beginRecord(static_cast<cvn::ELogLevel>(9));
  filter.write("odd level");
  ASSERT_EQ(sink->Records.size(), 3u);
  EXPECT_EQ(sink->Records[0].Level, cvn::Warning);
  EXPECT_EQ(sink->Records[1].Level, cvn::Error);
  EXPECT_THAT(sink->Records[1].Texts, ElementsAre("a", "b"));
  EXPECT_EQ(sink->Records[2].text(), "odd level");
  EXPECT_TRUE(sink->Orphans.empty());

  filter.setMinimum(cvn::Debug);
  filter.beginRecord(cvn::Debug);
  filter.write("now");
  EXPECT_EQ(sink->Records.back().text(), "now");
}

TEST(FileLoggerTest, WritesRecordsInTheConsolesFormatAsTheyCome) {
  const test::CScratchFolder folder;
  const fs::path file = folder.path() / "game.log";
  std::ofstream(file) << "an older run";
  cvn::CFileLogger log(file);
  ASSERT_TRUE(log.isOpen()) << log.problem();
  log.beginRecord(cvn::Notice);
  log.write("Data folder [");
  log.write("/usr/share/ivromel]");
  log.beginRecord(cvn::Error);
  log.write("gone");
  // Flushed at once: a crash right now loses nothing.
  EXPECT_EQ(readFile(file), "\r\nNotice: \tData folder [/usr/share/ivromel]\r\nERROR:  \tgone");

  cvn::CFileLogger nowhere(folder.path() / "missing" / "game.log");
  EXPECT_FALSE(nowhere.isOpen());
  EXPECT_EQ(nowhere.problem(), "No such file or directory");
  nowhere.beginRecord(cvn::Error);
  nowhere.write("dropped");
}

TEST(FileLoggerTest, RotationKeepsTheNewestRunsAndMakesRoomForOneMore) {
  const test::CScratchFolder folder;
  const fs::path& f = folder.path();
  std::string problem;
  // Each start: rotate, then write the run's log; five starts keeping three.
  for (int run = 1; run <= 5; ++run) {
    ASSERT_TRUE(cvn::CFileLogger::rotate(f, "game", 3, problem)) << problem;
    EXPECT_FALSE(fs::exists(f / "game.log"));
    std::ofstream(f / "game.log") << "run " << run;
  }
  EXPECT_EQ(readFile(f / "game.log"), "run 5");
  EXPECT_EQ(readFile(f / "game.1.log"), "run 4");
  EXPECT_EQ(readFile(f / "game.2.log"), "run 3");
  EXPECT_FALSE(fs::exists(f / "game.3.log"));
  EXPECT_EQ(std::distance(fs::directory_iterator(f), fs::directory_iterator()), 3);

  // A gap (.1 removed by hand) is passed over; .log moves up as usual.
  fs::remove(f / "game.1.log");
  ASSERT_TRUE(cvn::CFileLogger::rotate(f, "game", 3, problem)) << problem;
  EXPECT_EQ(readFile(f / "game.1.log"), "run 5");
  EXPECT_FALSE(fs::exists(f / "game.2.log"));
}

} // namespace
