/*
 * Sends stream-style log calls through the static logger and checks what arrives at its sinks: how
 * a record is split into texts, which levels pass, and how failing values are replaced. Most tests
 * read captured records through the fixture, while the console and death tests do without it.
 * Threshold and sinks are reached through static calls, so a change made in one test belongs to
 * the whole process, not to a local object.
 */
#include "corvane/logging/Logger.h"
#include "corvane/logging/CConsoleLogger.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/LogVector.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>
#include <vector3d.h>

#include <stdexcept>

using cvn::Logger;
using testing::ElementsAre;

namespace {

class LoggerTest : public test::LoggedTest {};

// A value whose insertion fails the stream, and one whose insertion throws.
struct SFailingValue {};
// Reports failure only through the stream's state and leaves the operator normally, unlike the
// throwing value below.
std::ostream& operator<<(std::ostream& s, const SFailingValue&) {
  s.setstate(std::ios_base::failbit);
  return s;
}
struct SThrowingValue {};
std::ostream& operator<<(std::ostream& s, const SThrowingValue&) {
  throw std::runtime_error("boom");
  return s;
}

enum ESample { SampleZero, SampleSeven = 7 };

TEST_F(LoggerTest, RecordKeepsOneTextPerInsertion) {
  Logger::log(cvn::Notice) << "Trying to push state [" << std::string("Main menu") << "]";
  ASSERT_EQ(records().size(), 1u);
  EXPECT_EQ(records()[0].Level, cvn::Notice);
  EXPECT_THAT(records()[0].Texts, ElementsAre("Trying to push state [", "Main menu", "]"));
}

TEST_F(LoggerTest, ValuesUseTheStreamsDefaultFormatting) {
  const char* cstr = "c";
  // The stream's defaults give six significant digits (1/3 becomes 0.333333), booleans as 1 and 0,
  // and the unscoped enumerator as its number, 7.
  Logger::log(cvn::Warning) << 42 << -3 << 7u << 2.5f << 1.0f / 3.0f << true << false << cstr << SampleSeven;
  EXPECT_THAT(records()[0].Texts, ElementsAre("42", "-3", "7", "2.5", "0.333333", "1", "0", "c", "7"));
}

TEST_F(LoggerTest, PointersAreWrittenAsAddresses) {
  int object = 0;
  std::ostringstream expected;
  // The address differs from run to run, so the expected text is made by a standard stream from
  // the same pointer.
  expected << static_cast<const void*>(&object);
  Logger::log(cvn::Notice) << &object;
  EXPECT_THAT(records()[0].Texts, ElementsAre(expected.str()));
  EXPECT_EQ(expected.str().rfind("0x", 0), 0u);
}

TEST_F(LoggerTest, VectorIsInsertedPieceByPiece) {
  Logger::log(cvn::Notice) << irr::core::vector3df(1, 2.5f, -3);
  EXPECT_EQ(records()[0].text(), "Irrlicht Vector: 1/2.5/-3");
  // Six texts: the label, three components and two slashes, each inserted on its own.
  EXPECT_EQ(records()[0].Texts.size(), 6u);
}

TEST_F(LoggerTest, FailedConversionsAreReplaced) {
  // Each failing value is replaced in its own place by its own message, and the "b" behind them
  // still arrives, so one failed conversion does not spoil the rest of the record.
  Logger::log(cvn::Error) << "a" << SFailingValue() << SThrowingValue() << "b";
  EXPECT_THAT(records()[0].Texts,
              ElementsAre("a", "Logger: Exception thrown while converting !", "Logger: unknown Exception !", "b"));
}

TEST_F(LoggerTest, ThresholdFiltersLowerLevels) {
  // A filtered record leaves nothing behind, not even the replacement text for the throwing value.
  Logger::log(cvn::Debug) << "hidden" << SThrowingValue();
  EXPECT_TRUE(records().empty());

  Logger::threshold() = cvn::Debug;
  Logger::log(cvn::Debug) << "shown";
  EXPECT_THAT(texts(cvn::Debug), ElementsAre("shown"));

  Logger::threshold() = cvn::None;
  clearLog();
  for (cvn::ELogLevel level : {cvn::Debug, cvn::Notice, cvn::Warning, cvn::Error})
    Logger::log(level) << "silenced";
  EXPECT_TRUE(records().empty());
  // A level equal to the threshold passes, so None still gets through when the threshold itself is
  // None.
  Logger::log(cvn::None) << "level four";
  ASSERT_EQ(records().size(), 1u);
  EXPECT_EQ(records()[0].Level, cvn::None);
}

TEST_F(LoggerTest, ContinueFollowsTheLastDecision) {
  Logger::log(cvn::Debug) << "filtered";
  // Continue has no pass or drop decision of its own: after a dropped record it is dropped too,
  // after a kept one its texts join that record.
  Logger::log(cvn::Continue) << "still filtered";
  EXPECT_TRUE(records().empty());

  Logger::log(cvn::Notice) << "first";
  Logger::log(cvn::Continue) << " and more";
  ASSERT_EQ(records().size(), 1u);
  EXPECT_EQ(records()[0].text(), "first and more");
}

TEST_F(LoggerTest, EverySinkSeesTheRecordInRegistrationOrder) {
  test::CCapturingLogger* second = new test::CCapturingLogger();
  Logger::addLogger(second);
  Logger::log(cvn::Warning) << "x" << 1;
  ASSERT_EQ(second->Records.size(), 1u);
  EXPECT_EQ(second->Records[0].Level, cvn::Warning);
  EXPECT_THAT(second->Records[0].Texts, ElementsAre("x", "1"));
  EXPECT_THAT(records().back().Texts, ElementsAre("x", "1"));
}

TEST(ConsoleLoggerTest, WritesPrefixTabAndTextsWithoutEnding) {
  Logger::addLogger(new cvn::CConsoleLogger());
  // Debug has to pass here, as its prefix is among those checked.
  Logger::threshold() = cvn::Debug;
  testing::internal::CaptureStdout();
  Logger::log(cvn::Notice) << "Trying to push state ["
                           << "Main menu"
                           << "]";
  Logger::log(cvn::Debug) << "d";
  Logger::log(cvn::Warning) << "w";
  Logger::log(cvn::Error) << "e";
  Logger::log(cvn::None) << "n";
  // 9 names no level; it is printed with the same prefix as None.
  Logger::log(static_cast<cvn::ELogLevel>(9)) << "m";
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\r\nNotice: \tTrying to push state [Main menu]"
                                                    "\r\nDEBUG:  \td"
                                                    "\r\nWarning:\tw"
                                                    "\r\nERROR:  \te"
                                                    "\r\nInvalid log level\tn"
                                                    "\r\nInvalid log level\tm");
}

using LoggerDeathTest = LoggerTest;

// GoogleTest runs suites whose names end in DeathTest ahead of the others, so no earlier ordinary
// test has added a sink to this process. Plain TEST also keeps the fixture's set-up out. The
// pattern holds the assertion's file and line, so moving it in Logger.cpp means updating the
// number here.
TEST(LoggerDeathTest, InsertingWithoutSinksAborts) {
  EXPECT_DEATH(Logger::log(cvn::Debug) << "x",
               "libs/corvane/logging/Logger.cpp:160: .*Assertion `_loggers.size\\(\\) > 0' failed");
}

TEST(LoggerDeathTest, NullSinkAborts) {
  EXPECT_DEATH(Logger::addLogger(nullptr), "libs/corvane/logging/Logger.cpp:52: .*Assertion `logger != 0' failed");
}

} // namespace
