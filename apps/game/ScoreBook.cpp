#include "game/ScoreBook.h"

#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "game/ScoresFile.h"

CScoreBook::CScoreBook(const std::filesystem::path& file) : _file(file), _table(readScores(file)) {}

int CScoreBook::record(const SHighScore& entry, std::string& error) {
  error.clear();
  const int index = _table.insert(entry);
  if (index < 0)
    return index;
  if (writeScores(_file, _table, error))
    cvn::Logger::log(cvn::Notice) << "High scores written to " << _file.string();
  else
    cvn::Logger::log(cvn::Error) << "Could not write the high scores to " << _file.string() << ": " << error;
  return index;
}
