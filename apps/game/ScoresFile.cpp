/*
 * Turns score XML into a table and back, and enters new games into the file under a lock. Reading
 * goes from readScoresFile through scoresFromXml to CReader, which gathers the table and the
 * Warnings in one result; a bad entry costs a Warning and leaves the others in place.
 * mergeIntoScores joins both directions, and its order matters: lock, read, insert, keep a damaged
 * file aside, write. Reading before the lock is held could lose a game that another copy has just
 * written.
 */
#include "game/ScoresFile.h"

#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "corvane/text/WideText.h"
#include "game/AtomicFile.h"
#include "game/FileLock.h"
#include "game/XmlEntries.h"

#include <irrTypes.h>
#include <pugixml.hpp>
#include <utf8.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <sstream>

namespace {

const char* const RootElement = "scores";
const char* const ScoreElement = "score";
// entryOf uses this list twice, to find unknown attributes and to find missing ones. A new field
// belongs here, and in isOptional too if older files are to keep their games.
const char* const Fields[] = {"name", "points", "kills", "level", "date", "difficulty"};
//! The fields a game may lack: the date, which only says when, and the difficulty, which files
//! written before it was kept do not hold (those games were played at Normal).
bool isOptional(const std::string& field) { return field == "date" || field == "difficulty"; }

// One object serves one text: _reading only grows, so a second call of read would add to the first
// one's result.
class CReader {
public:
  explicit CReader(const std::string& source) : _source(source) {}

  void warn(const std::string& entry, const std::string& problem, const std::string& instead) {
    _reading.Warnings.push_back(_source + ": " + entry + ": " + problem + "; " + instead);
  }

  //! The entry a score element gives, or nothing (with its Warning).
  std::optional<SHighScore> entryOf(const pugi::xml_node& score, int number) {
    // The number counts score elements from 1 in the file's order, those left out included, so
    // that it leads to the right place in the file.
    const std::string entry = "score " + std::to_string(number);
    for (const pugi::xml_attribute& attribute : score.attributes()) {
      bool known = false;
      for (const char* field : Fields)
        known = known || std::string(attribute.name()) == field;
      if (!known)
        warn(entry + " " + attribute.name(), "unknown entry", "ignored");
    }
    // Absence is tested before any value is read, because pugixml gives an empty string for a
    // missing attribute and the two cases would look alike below.
    for (const char* field : Fields)
      if (!score.attribute(field) && !isOptional(field)) {
        warn(entry, std::string("no ") + field, "entry left out");
        return std::nullopt;
      }

    SHighScore read;
    const std::string name = score.attribute("name").value();
    // The check comes before toWide, so that only well-formed UTF-8 reaches the conversion.
    if (!utf8::is_valid(name.begin(), name.end())) {
      warn(entry, "the name " + quotedValue(name) + " is not UTF-8 text", "entry left out");
      return std::nullopt;
    }
    read.Name = cvn::toWide(name);
    const long long s32Max = std::numeric_limits<irr::s32>::max();
    // The rows are read back by index after the loop, so their order is fixed. Limits and values
    // are long long, and the range is checked before the casts: points of 2147483648 cost the
    // entry its place instead of wrapping to a negative number.
    struct {
      const char* Field;
      long long Min, Max;
      long long Value = 0;
    } numbers[] = {{"points", 0, s32Max}, {"kills", 0, s32Max}, {"level", 1, MaxLevel}};
    for (auto& number : numbers) {
      const std::string text = score.attribute(number.Field).value();
      const std::optional<long long> value = wholeNumber(text, number.Min, number.Max);
      if (!value) {
        warn(entry,
             std::string(number.Field) + " " + quotedValue(text) + " is not a whole number from " +
                 std::to_string(number.Min) + " to " + std::to_string(number.Max),
             "entry left out");
        return std::nullopt;
      }
      number.Value = *value;
    }
    read.Points = static_cast<irr::s32>(numbers[0].Value);
    read.Kills = static_cast<irr::s32>(numbers[1].Value);
    read.Level = static_cast<irr::u32>(numbers[2].Value);
    // The date only says when: a game whose date is damaged keeps its place without one.
    read.Date = score.attribute("date").value();
    // Three cases: a damaged date is cleared with a Warning, a missing attribute gives a Warning,
    // and an empty one passes silently. scoresToXml writes an empty date for a game without one,
    // so the Warning does not come back after the next write.
    if (!read.Date.empty() && !isValidDate(read.Date)) {
      warn(entry + " " + quotedValue(name), "the date " + quotedValue(read.Date) + " is not a day written YYYY-MM-DD",
           "kept without a date");
      read.Date.clear();
    } else if (!score.attribute("date")) {
      warn(entry + " " + quotedValue(name), "no date", "kept without a date");
    }
    // A missing or unknown name leaves the value that SHighScore starts with; only the unknown one
    // gives a Warning.
    if (const pugi::xml_attribute difficulty = score.attribute("difficulty")) {
      if (const std::optional<EDifficulty> known = difficultyNamed(difficulty.value()))
        read.Difficulty = *known;
      else
        warn(entry + " " + quotedValue(name),
             "the difficulty " + quotedValue(difficulty.value()) + " is not " + nameOf(EDifficulty::Easy) + ", " +
                 nameOf(EDifficulty::Normal) + " or " + nameOf(EDifficulty::Hard),
             std::string("kept as ") + nameOf(EDifficulty::Normal));
    }

    std::string problem;
    if (!isValidEntry(read, problem)) {
      warn(entry + " " + quotedValue(name), problem, "entry left out");
      return std::nullopt;
    }
    return read;
  }

  SScoresReading read(const std::string& text) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    pugi::xml_node root = document.document_element();
    // The whole tags are wrapped in a new root element, so that the loop below reads both cases.
    // The old root tag is skipped, since it is supplied here: a file that breaks off inside its
    // third score gives a root with two scores.
    if (!parsed) {
      // Cut short or damaged: the games whose tags are whole are read as they are.
      std::string whole = std::string("<") + RootElement + ">";
      bool some = false;
      for (const SReadableTag& tag : readableTags(text))
        if (tag.Name != RootElement) {
          whole += tag.Xml;
          some = true;
        }
      whole += std::string("</") + RootElement + ">";
      warn("the whole file",
           std::string("cannot be read as XML (") + parsed.description() + " at byte " + std::to_string(parsed.offset) +
               ")",
           some ? "the games whose entries are whole are kept" : "no high scores");
      document.reset();
      document.load_buffer(whole.data(), whole.size());
      // The reset destroyed the nodes of the first parse, so the root has to be fetched again.
      root = document.document_element();
    } else if (std::string(root.name()) != RootElement) {
      warn("the whole file", "its first element is " + quotedValue(root.name()) + ", not <" + RootElement + ">",
           "no high scores");
      return _reading;
    }
    std::vector<SHighScore> entries;
    int number = 0;
    for (const pugi::xml_node& child : root.children()) {
      if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
        // What is left of an entry whose "<" went missing, say.
        const std::string stray = child.value();
        if (stray.find_first_not_of(" \t\r\n") != std::string::npos)
          warn("text " + quotedValue(stray), "not an entry", "ignored");
        continue;
      }
      if (child.type() != pugi::node_element)
        continue;
      if (std::string(child.name()) != ScoreElement) {
        warn("<" + std::string(child.name()) + ">", "unknown entry", "ignored");
        continue;
      }
      // The count goes up even when the entry is then left out.
      if (const std::optional<SHighScore> entry = entryOf(child, ++number))
        entries.push_back(*entry);
    }
    // Best first whatever the file's order; equal scores keep it.
    for (const SHighScore& entry : entries)
      _reading.Table.insert(entry);
    // Compares the games read, not the table's size, because insert has already dropped those
    // beyond the capacity: 12 good entries give a Warning of 12 games.
    if (entries.size() > CHighScoreTable::Capacity)
      warn("the whole file", std::to_string(entries.size()) + " games", "only the ten best are kept");
    return _reading;
  }

private:
  std::string _source;
  SScoresReading _reading;
};

} // namespace

SScoresReading scoresFromXml(const std::string& text, const std::string& source) { return CReader(source).read(text); }

std::string scoresToXml(const CHighScoreTable& table) {
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  pugi::xml_node root = document.append_child(RootElement);
  root.append_child(pugi::node_comment)
      .set_value(" Ivromel's ten best games, best first, written at the end of each game that enters them. ");
  for (const SHighScore& entry : table.entries()) {
    pugi::xml_node score = root.append_child(ScoreElement);
    // pugixml copies the text, so the temporary string may end with the statement.
    score.append_attribute("name") = cvn::toUtf8(entry.Name).c_str();
    score.append_attribute("points") = entry.Points;
    score.append_attribute("kills") = entry.Kills;
    score.append_attribute("level") = entry.Level;
    score.append_attribute("date") = entry.Date.c_str();
    score.append_attribute("difficulty") = nameOf(entry.Difficulty);
  }
  std::ostringstream text;
  document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
  return text.str();
}

SScoresReading readScoresFile(const std::filesystem::path& file) {
  const std::string source = file.string();
  const SFileText read = readFileText(file, MaxScoresFileSize);
  SScoresReading reading;
  // No Warnings here, so mergeIntoScores does not take a missing file for a damaged one, and the
  // first game creates it.
  if (read.State == SFileText::Missing)
    return reading;
  if (read.State != SFileText::Read) {
    reading.Warnings.push_back(source + ": the whole file: " + unreadableProblem(read, "high-score file") +
                               "; no high scores");
    return reading;
  }
  return scoresFromXml(read.Text, source);
}

CHighScoreTable readScores(const std::filesystem::path& file) {
  const SScoresReading reading = readScoresFile(file);
  for (const std::string& warning : reading.Warnings)
    cvn::Logger::log(cvn::Warning) << warning;
  return reading.Table;
}

bool writeScores(const std::filesystem::path& file, const CHighScoreTable& table, std::string& error) {
  return writeFileAtomically(file, scoresToXml(table), error);
}

SScoresMerge mergeIntoScores(const std::filesystem::path& file, const std::vector<SHighScore>& games, std::time_t now,
                             std::chrono::milliseconds lockWait) {
  SScoresMerge merge;
  const std::filesystem::path target = writtenPath(file);
  // The lock stands beside the path that will be written, or beside file when writtenPath gives
  // none.
  const std::filesystem::path lockFile = (target.empty() ? file : target).string() + ".lock";
  std::string folderError;
  // The lock file needs its folder first. A failure is kept for later, as it explains more than
  // the lock's own error would.
  const bool folder = makeFolderOf(lockFile, folderError);
  // Held until the function returns, so that it covers both the reading and the writing. Without
  // it the places are still worked out, but nothing is written.
  const CFileLock lock(lockFile, lockWait);
  SScoresReading reading = readScoresFile(file);
  merge.Warnings = reading.Warnings;
  merge.Table = reading.Table;
  for (const SHighScore& game : games)
    merge.Places.push_back(merge.Table.insert(game));
  // An earlier one may have moved down as a later one entered.
  for (std::size_t i = 0; i < games.size(); ++i) {
    const std::vector<SHighScore>& entries = merge.Table.entries();
    // With games of 300 and then 500 points and an empty table, both inserts give 0; searching
    // again gives 1 and 0. A game pushed out of the table by a later one becomes -1. Equal games
    // share the first one's index.
    const std::vector<SHighScore>::const_iterator found = std::find(entries.begin(), entries.end(), games[i]);
    merge.Places[i] = found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
  }
  // Also true when games is empty. Error stays empty, which is how a caller tells this from a
  // failed write. It comes before the lock is looked at, so a game that misses the table is no
  // error.
  if (std::all_of(merge.Places.begin(), merge.Places.end(), [](int place) { return place < 0; }))
    return merge;
  if (!lock.held()) {
    merge.Error = folder ? lock.error() : folderError;
    return merge;
  }
  // Never over a damaged file of which no copy could be kept.
  std::error_code status;
  // The status argument keeps is_regular_file from throwing. An empty path from keepDamagedAside
  // means that no copy exists, and writing would then destroy what could not be read.
  if (!reading.Warnings.empty() && std::filesystem::is_regular_file(file, status) &&
      keepDamagedAside(file, now, merge.KeptAside, true).empty()) {
    merge.Error = "no copy of the damaged file could be kept aside";
    return merge;
  }
  merge.Written = writeScores(file, merge.Table, merge.Error);
  return merge;
}
