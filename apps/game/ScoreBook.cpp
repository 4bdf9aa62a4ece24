#include "game/ScoreBook.h"

#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "game/AtomicFile.h"
#include "game/ScoresFile.h"

namespace {

void logWarnings(const std::vector<std::string>& warnings) {
  for (const std::string& warning : warnings)
    cvn::Logger::log(cvn::Warning) << warning;
}

} // namespace

CScoreBook::CScoreBook(const std::filesystem::path& file) : _file(file) {
  for (const std::filesystem::path& removed : removeStaleTemporaries(_file, runStart()))
    cvn::Logger::log(cvn::Notice) << "Removed " << removed.string() << ", left by a write that did not finish";
  const SScoresReading reading = readScoresFile(_file);
  _table = reading.Table;
  _notices = reading.Warnings;
  _reading = reading.Warnings;
  if (!reading.Warnings.empty())
    keepDamagedAside(_file, std::time(nullptr), _notices);
  logWarnings(_notices);
}

int CScoreBook::record(const SHighScore& entry, std::string& error) {
  error.clear();
  std::vector<SHighScore> games = _unsaved;
  games.push_back(entry);
  const SScoresMerge merge = mergeIntoScores(_file, games, std::time(nullptr));
  // A file as damaged as it was at the start has been said about.
  if (merge.Warnings != _reading)
    logWarnings(merge.Warnings);
  logWarnings(merge.KeptAside);
  _reading = merge.Warnings;
  if (merge.Written) {
    _table = merge.Table;
    _unsaved.clear();
    cvn::Logger::log(cvn::Notice) << "High scores written to " << _file.string();
    return merge.Places.back();
  }
  if (merge.Error.empty()) {
    // None of them makes the table as it is now.
    if (merge.Warnings.empty())
      _table = merge.Table;
    _unsaved.clear();
    return -1;
  }
  // This session's table keeps the game; the next write tries it again.
  error = merge.Error;
  cvn::Logger::log(cvn::Error) << "Could not write the high scores to " << _file.string() << ": " << error;
  const int index = _table.insert(entry);
  if (index >= 0)
    _unsaved.push_back(entry);
  return index;
}
