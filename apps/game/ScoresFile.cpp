#include "game/ScoresFile.h"

#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "corvane/text/WideText.h"
#include "game/AtomicFile.h"

#include <irrTypes.h>
#include <pugixml.hpp>
#include <utf8.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>

namespace {

const char* const RootElement = "scores";
const char* const ScoreElement = "score";
const char* const Fields[] = {"name", "points", "kills", "level", "date"};

//! A value as a Warning shows it: quoted, and cut short when long.
std::string quoted(const std::string& text) {
  const std::string::size_type longest = 40;
  if (text.size() <= longest)
    return "\"" + text + "\"";
  std::string::size_type cut = longest;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
    --cut; // not inside a UTF-8 sequence
  return "\"" + text.substr(0, cut) + "...\" (" + std::to_string(text.size()) + " bytes)";
}

//! A whole number from min to max and nothing else.
std::optional<long long> wholeNumber(const std::string& text, long long min, long long max) {
  long long value = 0;
  const std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || read.ec != std::errc() || read.ptr != text.data() + text.size() || value < min || value > max)
    return std::nullopt;
  return value;
}

class CReader {
public:
  explicit CReader(const std::string& source) : _source(source) {}

  void warn(const std::string& entry, const std::string& problem, const std::string& instead) {
    _reading.Warnings.push_back(_source + ": " + entry + ": " + problem + "; " + instead);
  }

  //! The entry a score element gives, or nothing (with its Warning).
  std::optional<SHighScore> entryOf(const pugi::xml_node& score, int number) {
    const std::string entry = "score " + std::to_string(number);
    for (const pugi::xml_attribute& attribute : score.attributes()) {
      bool known = false;
      for (const char* field : Fields)
        known = known || std::string(attribute.name()) == field;
      if (!known)
        warn(entry + " " + attribute.name(), "unknown entry", "ignored");
    }
    for (const char* field : Fields)
      if (!score.attribute(field)) {
        warn(entry, std::string("no ") + field, "entry left out");
        return std::nullopt;
      }

    SHighScore read;
    const std::string name = score.attribute("name").value();
    if (!utf8::is_valid(name.begin(), name.end())) {
      warn(entry, "the name " + quoted(name) + " is not UTF-8 text", "entry left out");
      return std::nullopt;
    }
    read.Name = cvn::toWide(name);
    const long long s32Max = std::numeric_limits<irr::s32>::max();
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
             std::string(number.Field) + " " + quoted(text) + " is not a whole number from " +
                 std::to_string(number.Min) + " to " + std::to_string(number.Max),
             "entry left out");
        return std::nullopt;
      }
      number.Value = *value;
    }
    read.Points = static_cast<irr::s32>(numbers[0].Value);
    read.Kills = static_cast<irr::s32>(numbers[1].Value);
    read.Level = static_cast<irr::u32>(numbers[2].Value);
    read.Date = score.attribute("date").value();

    std::string problem;
    if (!isValidEntry(read, problem)) {
      warn(entry + " " + quoted(name), problem, "entry left out");
      return std::nullopt;
    }
    return read;
  }

  SScoresReading read(const std::string& text) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed) {
      warn("the whole file",
           std::string("cannot be read as XML (") + parsed.description() + " at byte " + std::to_string(parsed.offset) +
               ")",
           "no high scores");
      return _reading;
    }
    const pugi::xml_node root = document.document_element();
    if (std::string(root.name()) != RootElement) {
      warn("the whole file", "its first element is " + quoted(root.name()) + ", not <" + RootElement + ">",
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
          warn("text " + quoted(stray), "not an entry", "ignored");
        continue;
      }
      if (child.type() != pugi::node_element)
        continue;
      if (std::string(child.name()) != ScoreElement) {
        warn("<" + std::string(child.name()) + ">", "unknown entry", "ignored");
        continue;
      }
      if (const std::optional<SHighScore> entry = entryOf(child, ++number))
        entries.push_back(*entry);
    }
    // Best first whatever the file's order; equal scores keep it.
    for (const SHighScore& entry : entries)
      _reading.Table.insert(entry);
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
    score.append_attribute("name") = cvn::toUtf8(entry.Name).c_str();
    score.append_attribute("points") = entry.Points;
    score.append_attribute("kills") = entry.Kills;
    score.append_attribute("level") = entry.Level;
    score.append_attribute("date") = entry.Date.c_str();
  }
  std::ostringstream text;
  document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
  return text.str();
}

CHighScoreTable readScores(const std::filesystem::path& file) {
  const std::string source = file.string();
  const auto unreadable = [&source](const std::string& problem) {
    cvn::Logger::log(cvn::Warning) << source << ": the whole file: " << problem << "; no high scores";
    return CHighScoreTable();
  };
  std::error_code status;
  if (!std::filesystem::exists(file, status) && !status)
    return CHighScoreTable();
  const std::uintmax_t size = std::filesystem::file_size(file, status);
  if (status)
    return unreadable("cannot be read (" + status.message() + ")");
  if (size > MaxScoresFileSize)
    return unreadable(std::to_string(size) + " bytes is too large for a high-score file");
  std::ifstream in(file, std::ios::binary);
  const std::string text =
      in ? std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) : std::string();
  if (!in.is_open() || in.bad())
    return unreadable("cannot be read");

  const SScoresReading reading = scoresFromXml(text, source);
  for (const std::string& warning : reading.Warnings)
    cvn::Logger::log(cvn::Warning) << warning;
  return reading.Table;
}

bool writeScores(const std::filesystem::path& file, const CHighScoreTable& table, std::string& error) {
  return writeFileAtomically(file, scoresToXml(table), error);
}
