#ifndef IVROMEL_GAME_SCOREBOOK_H
#define IVROMEL_GAME_SCOREBOOK_H

#include "game/HighScoreTable.h"

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

//! The high-score table of the game and the file that keeps it ("scores.xml"),
//! which other copies of the game running at once may write too.
class CScoreBook {
public:
  //! Reads the file at once: its Warnings come at start-up. Temporary files an
  //! earlier run left beside it are removed; a file that cannot be read whole
  //! is kept aside (NAME.damaged-<date>) and what could be read is used.
  explicit CScoreBook(const std::filesystem::path& file);

  const CHighScoreTable& table() const { return _table; }
  const std::filesystem::path& file() const { return _file; }
  //! The Warnings the file gave at start-up, for the player to see.
  const std::vector<std::string>& notices() const { return _notices; }

  //! Enters a game into the file as it is now (see mergeIntoScores), with the
  //! games of this session that could not be written yet, and shows that
  //! table: the game's index in it, or -1 when it does not make the table
  //! (nothing is written then). A write that fails is logged at Error with its
  //! reason, which error holds; the table keeps the game for this session and
  //! the next write tries it again.
  int record(const SHighScore& entry, std::string& error);

private:
  std::filesystem::path _file;
  CHighScoreTable _table;
  std::vector<std::string> _notices;
  //! The Warnings the file gave when last read.
  std::vector<std::string> _reading;
  std::vector<SHighScore> _unsaved;
};

#endif
