// The high-score table and its file: the ten best games, what a damaged or
// hand-edited file gives, and where the file is kept.
#include "game/ScoresFile.h"
#include "corvane/logging/ELogLevel.h"
#include "game/GameOptions.h"
#include "game/HighScoreTable.h"
#include "game/SettingsLocation.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <irrTypes.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The defaults make a valid entry, so a test spells out only what it is about.
SHighScore game(const std::wstring& name, irr::s32 points, irr::s32 kills = 3, irr::u32 level = 1,
                const std::string& date = "2024-05-01") {
  SHighScore entry;
  entry.Name = name;
  entry.Points = points;
  entry.Kills = kills;
  entry.Level = level;
  entry.Date = date;
  return entry;
}

std::vector<std::wstring> names(const CHighScoreTable& table) {
  std::vector<std::wstring> out;
  for (const SHighScore& entry : table.entries())
    out.push_back(entry.Name);
  return out;
}

// Makes no folders: the tests write into a scratch folder that is there already.
void writeFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

using test::readFile;

TEST(HighScoreTable, KeepsTheTenBestBestFirstTheOlderAheadOfAnEqualScore) {
  CHighScoreTable table;
  EXPECT_TRUE(table.qualifies(0)) << "an empty table takes any game";
  for (int i = 1; i <= 10; ++i)
    ASSERT_EQ(table.insert(game(L"P" + std::to_wstring(i), i * 100)), 0) << "each new best goes first";
  // P1 with 100 points is last in the full table. An equal score does not displace it; the older
  // game has precedence.
  EXPECT_FALSE(table.qualifies(100)) << "as good as the last is not enough";
  EXPECT_TRUE(table.qualifies(101));
  // P10 down to P5 score 1000 to 500, which is six games, so the tie lands at index 6. The table
  // was full, so P1 drops off the end.
  EXPECT_EQ(table.insert(game(L"Tie", 500)), 6) << "below the 500 already there";
  ASSERT_EQ(table.entries().size(), CHighScoreTable::Capacity);
  EXPECT_EQ(table.entries()[5].Name, L"P5");
  EXPECT_EQ(table.entries()[6].Name, L"Tie");
  EXPECT_EQ(table.entries().back().Name, L"P2") << "P1 fell out";
  // The last place now belongs to P2 with 200 points, so 150 is too few and the result is -1.
  EXPECT_EQ(table.insert(game(L"Low", 150)), -1);
  // 5000 points would be the best score, but 2023 had no 29 February. Entries are checked before
  // their points count.
  EXPECT_EQ(table.insert(game(L"Bad date", 5000, 1, 1, "2023-02-29")), -1) << "an entry that could not be read back";
  EXPECT_EQ(table.entries().size(), CHighScoreTable::Capacity);
  EXPECT_FALSE(table.qualifies(-1));
}

TEST(HighScoreTable, ATypedNameIsCleanedAndCut) {
  EXPECT_EQ(cleanName(L"  Ada  "), L"Ada");
  // The tab and the bell character have to go, as do the two values appended below. Those are
  // added by cast because a character escape can name neither half a surrogate pair nor a code
  // point above 0x10FFFF.
  std::wstring typed = L"A\td\u0007a";
  typed += static_cast<wchar_t>(0xD800); // half of a UTF-16 pair, as a key event may carry
  typed += static_cast<wchar_t>(0x110000);
  EXPECT_EQ(cleanName(typed), L"Ada");
  EXPECT_EQ(cleanName(L"Zoé Ünal"), L"Zoé Ünal");
  EXPECT_EQ(cleanName(std::wstring(40, L'x')), std::wstring(MaxNameLength, L'x'));
  // The text is 17 characters long. Cut to 16 it ends in the blank before the x, and trimming that
  // leaves 15, so the blanks have to be trimmed after the cut.
  EXPECT_EQ(cleanName(L"fifteen letters x"), L"fifteen letters") << "cut, then no blank left at the end";
  EXPECT_EQ(cleanName(L" \t "), L"");
}

// The year 2000 is divisible by 400 and has a 29 February; 1900 is divisible by 100 only and has
// none. Days from 1970 to 9999 are taken, in the exact ten-character form with leading zeros.
TEST(HighScoreTable, DatesAreDaysOfTheCalendar) {
  for (const char* good : {"2024-02-29", "2000-02-29", "1970-01-01", "9999-12-31"})
    EXPECT_TRUE(isValidDate(good)) << good;
  for (const char* bad : {"2023-02-29", "1900-02-29", "2024-13-01", "2024-04-31", "2024-00-10", "24-05-01",
                          "2024/05/01", "2024-5-1", "yesterday", "", "1969-12-31", "2024-05-01T10:00"})
    EXPECT_FALSE(isValidDate(bad)) << bad;
  EXPECT_TRUE(isValidDate(todaysDate())) << todaysDate();
}

class ScoresFileTest : public test::LoggedTest {
protected:
  // The names hold an ampersand, angle brackets, quotes and letters outside ASCII, which have to
  // be escaped or encoded to survive the file. The three games cover the three difficulties, Ada's
  // being the default, Normal.
  static CHighScoreTable sample() {
    CHighScoreTable table;
    table.insert(game(L"Ada", 12340, 37, 2, "2024-05-01"));
    SHighScore hard = game(L"Zoé & <Ünal>", 9870, 25, 3, "2024-02-29");
    hard.Difficulty = EDifficulty::Hard;
    table.insert(hard);
    SHighScore easy = game(L"\"quotes\"", 120, 2, 1, "2023-12-31");
    easy.Difficulty = EDifficulty::Easy;
    table.insert(easy);
    return table;
  }
};

TEST_F(ScoresFileTest, ATableWrittenReadsBackIdentical) {
  test::CScratchFolder folder;
  // Neither folder exists yet, so writeScores() has to make both.
  const std::filesystem::path file = folder.path() / "share" / "ivromel" / "scores.xml";
  std::string error;
  ASSERT_TRUE(writeScores(file, sample(), error)) << error;
  // Drops what the write may have logged, so that the check below is about the reading alone.
  clearLog();
  EXPECT_TRUE(readScores(file) == sample());
  EXPECT_THAT(texts(), IsEmpty());
  EXPECT_THAT(
      readFile(file),
      HasSubstr(R"(<score name="Ada" points="12340" kills="37" level="2" date="2024-05-01" difficulty="Normal" />)"));
  EXPECT_THAT(readFile(file), HasSubstr(R"(date="2024-02-29" difficulty="Hard" />)"));
  EXPECT_THAT(
      std::distance(std::filesystem::directory_iterator(file.parent_path()), std::filesystem::directory_iterator()), 1)
      << "no temporary file left";
}

TEST_F(ScoresFileTest, AMissingFileIsAnEmptyTableSilently) {
  test::CScratchFolder folder;
  // The folder is missing as well as the file. That is the state before a first game, so nothing
  // is logged.
  EXPECT_TRUE(readScores(folder.path() / "nowhere" / "scores.xml").empty());
  EXPECT_THAT(texts(), IsEmpty());
}

TEST_F(ScoresFileTest, AFolderOrAHugeFileInItsPlaceIsAnEmptyTableWithAWarning) {
  test::CScratchFolder folder;
  // The bare name lies in the scratch folder, which is the working directory while folder lives.
  std::filesystem::create_directory("scores.xml");
  EXPECT_TRUE(readScores("scores.xml").empty());
  std::filesystem::remove("scores.xml");
  // One byte over the limit: the 1048577 in the message puts the limit at 1048576 bytes.
  writeFile("scores.xml", std::string(MaxScoresFileSize + 1, ' '));
  EXPECT_TRUE(readScores("scores.xml").empty());
  const std::vector<std::string> warnings = texts(cvn::Warning);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_THAT(warnings[0], HasSubstr("scores.xml: the whole file: cannot be read ("));
  EXPECT_THAT(warnings[1], HasSubstr("scores.xml: the whole file: 1048577 bytes is too large for a high-score file; "
                                     "no high scores"));
}

// A damaged file and what must come of it. The number of Warnings has to match exactly, so one too
// many fails the test just as a missing one does.
struct SBrokenScores {
  const char* Name;
  std::string Text;
  //! Each Warning in order, as a part of its text after "scores.xml: ".
  std::vector<std::string> Warnings;
  //! The names left in the table, best first.
  std::vector<std::wstring> Left;
};

void PrintTo(const SBrokenScores& c, std::ostream* out) { *out << c.Name; }

// Wraps entries in the document's header and its scores element.
std::string file(const std::string& scores) { return "<?xml version=\"1.0\"?>\n<scores>\n" + scores + "</scores>\n"; }

// Builds an entry with valid kills, level and date. The arguments go in unescaped, so a case can
// put a character reference or broken bytes into them; more is further attribute text and starts
// with a blank.
std::string score(const std::string& name, const std::string& points, const std::string& more = "") {
  return "<score name=\"" + name + "\" points=\"" + points + "\" kills=\"4\" level=\"2\" date=\"2024-05-01\"" + more +
         "/>\n";
}

// Points rise with the number, so the file lists its games worst first. Reading it has to sort
// them and drop P1.
std::string elevenGames() {
  std::string games;
  for (int i = 1; i <= 11; ++i)
    games += score("P" + std::to_string(i), std::to_string(i));
  return games;
}

// Has to stand before brokenScores, which uses it: objects of one source file are built in the
// order of their definitions.
const std::string Good = score("Ada", "500");

//! text up to the end of the first what in it.
std::string cutAfter(const std::string& text, const std::string& what) {
  // what must occur in text. It is kept itself, so a cut after points="12 leaves a number begun
  // but not finished.
  return text.substr(0, text.find(what) + what.size());
}

// Entries are counted from 1 in file order, while the names left are best first. Truncated keeps
// 60 bytes: 31 of header and 29 of the first game, which ends just before the quote that closes
// its points, so no game is whole. 4294967296 is 2 to the power 32 and would wrap to level 0 in 32
// bits. A bad number or name costs the entry; a bad date or difficulty costs only that field. In
// DamagedInTheMiddle, Cy's whole entry after the damage is still found.
const SBrokenScores brokenScores[] = {
    {"Truncated", file(Good + Good).substr(0, 60), {"the whole file: cannot be read as XML ("}, {}},
    {"NotXml", "Ada 500\nBob 300\n", {"the whole file: cannot be read as XML (No document element found"}, {}},
    {"Empty", "", {"the whole file: cannot be read as XML (No document element found at byte 0); no high scores"}, {}},
    {"AnotherDocument",
     "<ivromel><sound volume=\"3\"/></ivromel>",
     {"the whole file: its first element is \"ivromel\", not <scores>; no high scores"},
     {}},
    {"HugeNumbers",
     file(Good + score("Big", "99999999999999999999") + score("Neg", "-5") +
          "<score name=\"Lev\" points=\"7\" kills=\"1\" level=\"4294967296\" date=\"2024-05-01\"/>\n"),
     {"score 2: points \"99999999999999999999\" is not a whole number from 0 to 2147483647; entry left out",
      "score 3: points \"-5\" is not a whole number from 0 to 2147483647; entry left out",
      "score 4: level \"4294967296\" is not a whole number from 1 to 9999; entry left out"},
     {L"Ada"}},
    {"NameOfTenThousandCharacters",
     file(score(std::string(10000, 'k'), "900") + Good),
     {"score 1 \"" + std::string(40, 'k') +
      "...\" (10000 bytes): the name is longer than 16 characters; entry left out"},
     {L"Ada"}},
    {"BadNames",
     file(score("", "900") + score("  Ada", "800") + score("a&#7;b", "700") + score("\xff\xfe", "600") + Good),
     {"score 1 \"\": the name is empty or has blanks around it; entry left out",
      "score 2 \"  Ada\": the name is empty or has blanks around it; entry left out",
      "score 3 \"a\ab\": the name holds a control character; entry left out",
      "score 4: the name \"\xff\xfe\" is not UTF-8 text; entry left out"},
     {L"Ada"}},
    {"WrongDates",
     file(score("Leap", "3", "") + "<score name=\"Feb\" points=\"900\" kills=\"4\" level=\"2\" date=\"2023-02-29\"/>" +
          "<score name=\"Word\" points=\"800\" kills=\"4\" level=\"2\" date=\"yesterday\"/>"),
     {"score 2 \"Feb\": the date \"2023-02-29\" is not a day written YYYY-MM-DD; kept without a date",
      "score 3 \"Word\": the date \"yesterday\" is not a day written YYYY-MM-DD; kept without a date"},
     {L"Feb", L"Word", L"Leap"}},
    {"UnknownDifficulty",
     file(score("Old", "900") + score("Ada", "500", " difficulty=\"Hard\"") +
          score("Cy", "100", " difficulty=\"insane\"")),
     {"score 3 \"Cy\": the difficulty \"insane\" is not Easy, Normal or Hard; kept as Normal"},
     {L"Old", L"Ada", L"Cy"}},
    {"NoDate",
     file("<score name=\"Old\" points=\"900\" kills=\"4\" level=\"2\"/>\n" + Good),
     {"score 1 \"Old\": no date; kept without a date"},
     {L"Old", L"Ada"}},
    {"CutShortInAnEntry",
     cutAfter(file(Good + score("Bob", "300") + score("Cy", "12345")), "points=\"12"),
     {"); the games whose entries are whole are kept"},
     {L"Ada", L"Bob"}},
    {"DamagedInTheMiddle",
     file(Good + "<score name=\"Bob\" po\x01nts=\"300 & <<" + score("Cy", "100")),
     {"); the games whose entries are whole are kept"},
     {L"Ada", L"Cy"}},
    {"MissingField",
     file("<score name=\"NoKills\" points=\"900\" level=\"2\" date=\"2024-05-01\"/>\n" + Good),
     {"score 1: no kills; entry left out"},
     {L"Ada"}},
    {"UnknownEntries",
     file("<best name=\"x\"/>\n" + score("Ada", "500", " colour=\"red\"")),
     {"<best>: unknown entry; ignored", "score 1 colour: unknown entry; ignored"},
     {L"Ada"}},
    {"ElevenGamesOutOfOrder",
     file(elevenGames()),
     {"the whole file: 11 games; only the ten best are kept"},
     {L"P11", L"P10", L"P9", L"P8", L"P7", L"P6", L"P5", L"P4", L"P3", L"P2"}},
};

class BrokenScoresTest : public ScoresFileTest, public ::testing::WithParamInterface<SBrokenScores> {};

TEST_P(BrokenScoresTest, EachBadEntryIsWarnedAboutAndLeftOut) {
  test::CScratchFolder folder;
  writeFile("scores.xml", GetParam().Text);
  const CHighScoreTable table = readScores("scores.xml");

  const std::vector<std::string> warnings = texts(cvn::Warning);
  // texts() without a level counts messages of other levels too, so a damaged file may not log an
  // Error.
  EXPECT_EQ(texts().size(), warnings.size()) << "Warnings only";
  ASSERT_EQ(warnings.size(), GetParam().Warnings.size()) << ::testing::PrintToString(warnings);
  for (std::size_t i = 0; i < warnings.size(); ++i) {
    // A search backwards from position 0 can only match at the very beginning, so this checks that
    // the warning starts with the file's name.
    EXPECT_EQ(warnings[i].rfind("scores.xml: ", 0), 0u) << warnings[i];
    EXPECT_THAT(warnings[i], HasSubstr(GetParam().Warnings[i]));
  }
  EXPECT_EQ(names(table), GetParam().Left);
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenScoresTest, ::testing::ValuesIn(brokenScores),
                         [](const ::testing::TestParamInfo<SBrokenScores>& info) { return info.param.Name; });

// A missing difficulty is normal for an older file and gives no warning, unlike an unknown word,
// which is warned about.
TEST_F(ScoresFileTest, AFileWrittenBeforeDifficultiesWereKeptReadsAsNormalSilently) {
  const SScoresReading reading =
      scoresFromXml(file(score("Old", "900") + score("Ada", "500", " difficulty=\"Easy\"")), "scores.xml");
  EXPECT_THAT(reading.Warnings, IsEmpty());
  ASSERT_EQ(reading.Table.entries().size(), 2u);
  EXPECT_EQ(reading.Table.entries()[0].Difficulty, EDifficulty::Normal);
  EXPECT_EQ(reading.Table.entries()[1].Difficulty, EDifficulty::Easy);
}

// Whatever bytes a file holds, the reading gives a table that could be written
// and read back as it is: at most ten valid games, best first.
TEST(ScoresParser, ThousandsOfDamagedFilesAllGiveAValidTable) {
  std::string good;
  for (int i = 0; i < 10; ++i)
    good += score("Pilot " + std::to_string(i), std::to_string(1000 - i * 7));
  good = file(good);
  // Markup characters, digits and the two bytes of an accented letter, which an insertion may
  // place singly, and 0xff, which never occurs in UTF-8.
  const std::string alphabet = "<>\"'&=/ \n\t0123456789-xyz\xc3\xa9\xff";
  // A fixed seed: the standard lays down this generator's sequence, so a failing round comes again
  // on the next run.
  std::mt19937 random(12345);
  int partial = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string text = good;
    const int edits = 1 + static_cast<int>(random() % 8);
    // Stops once the text is empty, since the position is taken modulo its size.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      const std::size_t at = random() % text.size();
      switch (random() % 3) {
      case 0:
        // Takes out 1 to 12 bytes, or fewer at the end of the text, where erase() stops by itself.
        text.erase(at, 1 + random() % 12);
        break;
      case 1:
        text.insert(at, 1, alphabet[random() % alphabet.size()]);
        break;
      default:
        text[at] = static_cast<char>(random() % 256);
      }
    }
    const SScoresReading reading = scoresFromXml(text, "fuzz");
    const std::vector<SHighScore>& entries = reading.Table.entries();
    ASSERT_LE(entries.size(), CHighScoreTable::Capacity);
    // Counts the rounds that kept one to nine games, the ones where damage hit single entries.
    partial += !entries.empty() && entries.size() < CHighScoreTable::Capacity ? 1 : 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      std::string problem;
      ASSERT_TRUE(isValidEntry(entries[i], problem)) << problem;
      if (i > 0) {
        ASSERT_GE(entries[i - 1].Points, entries[i].Points);
      }
    }
    // What was read is written out and read again. The same table has to come back without a
    // warning, so the reader must not let through an entry that the writer cannot store.
    const SScoresReading again = scoresFromXml(scoresToXml(reading.Table), "again");
    ASSERT_TRUE(again.Table == reading.Table) << text;
    ASSERT_THAT(again.Warnings, IsEmpty());
    // The undamaged file has ten games, so with fewer left at least one warning has to account for
    // the loss.
    if (reading.Table.entries().size() < 10) {
      ASSERT_FALSE(reading.Warnings.empty()) << "a game left out is said: " << text;
    }
  }
  // Damage inside entries, not only files that are no XML any more.
  EXPECT_GT(partial, 300) << "partly read files";
}

TEST(GameOptionsScores, ScoresNamesTheHighScoreFile) {
  SGameOptions options;
  std::string error;
  // An option's value may be the next argument or follow an equals sign; both forms are mixed
  // here.
  const char* both[] = {"ivromel-game", "--scores", "/tmp/s.xml", "--config=c.xml"};
  ASSERT_TRUE(parseGameOptions(4, both, options, error)) << error;
  EXPECT_EQ(options.ScoresFile, std::filesystem::path("/tmp/s.xml"));
  EXPECT_EQ(options.SettingsFile, std::filesystem::path("c.xml"));
  const char* equals[] = {"ivromel-game", "--scores=s.xml"};
  ASSERT_TRUE(parseGameOptions(2, equals, options, error)) << error;
  EXPECT_EQ(options.ScoresFile, std::filesystem::path("s.xml"));
  // With nothing after it, or nothing after its equals sign, the option is refused with the same
  // message.
  for (const char* alone : {"--scores", "--scores="}) {
    const char* argv[] = {"ivromel-game", alone};
    EXPECT_FALSE(parseGameOptions(2, argv, options, error)) << alone;
    EXPECT_EQ(error, "--scores needs the path of a high-score file");
  }
}

struct SDataLocationCase {
  const char* Name;
  const char* DataHome; // null: unset
  const char* Expected;
};

void PrintTo(const SDataLocationCase& c, std::ostream* out) { *out << c.Name; }

// Shows where the scores file goes for a given environment. Only paths are compared, so the
// folders named need not exist.
class ScoresLocationTest : public ::testing::TestWithParam<SDataLocationCase> {};

TEST_P(ScoresLocationTest, DataHomeWhenAbsoluteElseHomeLocalShare) {
  // Each case sets HOME and then sets or unsets XDG_DATA_HOME, so that neither the tester's own
  // environment nor an earlier case decides the result.
  setenv("HOME", "/home/pilot", 1);
  if (GetParam().DataHome)
    setenv("XDG_DATA_HOME", GetParam().DataHome, 1);
  else
    unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(defaultScoresFile(), std::filesystem::path(GetParam().Expected));

  // Only the program's name and no options: the parsed options have to name the same default file.
  std::vector<const char*> argv = {"ivromel-game"};
  SGameOptions options;
  std::string error;
  ASSERT_TRUE(parseGameOptions(1, argv.data(), options, error));
  EXPECT_EQ(options.ScoresFile, std::filesystem::path(GetParam().Expected));
}

// An empty value counts as unset and a relative one is ignored, as the XDG base directory rules
// have it, so three of the four cases end below HOME.
INSTANTIATE_TEST_SUITE_P(
    Environment, ScoresLocationTest,
    ::testing::Values(SDataLocationCase{"Set", "/xdg/data", "/xdg/data/ivromel/scores.xml"},
                      SDataLocationCase{"Unset", nullptr, "/home/pilot/.local/share/ivromel/scores.xml"},
                      SDataLocationCase{"Empty", "", "/home/pilot/.local/share/ivromel/scores.xml"},
                      SDataLocationCase{"Relative", "data", "/home/pilot/.local/share/ivromel/scores.xml"}),
    [](const ::testing::TestParamInfo<SDataLocationCase>& info) { return info.param.Name; });

} // namespace
