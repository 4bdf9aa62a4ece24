#ifndef IVROMEL_GAME_SCOREBOOK_H
#define IVROMEL_GAME_SCOREBOOK_H

#include "game/HighScoreTable.h"

#include <filesystem>
#include <string>

//! The high-score table of the game and the file that keeps it ("scores.xml").
class CScoreBook {
public:
  //! Reads the file at once: its Warnings come at start-up.
  explicit CScoreBook(const std::filesystem::path& file);

  const CHighScoreTable& table() const { return _table; }
  const std::filesystem::path& file() const { return _file; }

  //! Enters a game into the table and writes the file: the game's index in the
  //! table, or -1 when it does not make the table (nothing is written then).
  //! A write that fails is logged at Error with its reason, which error holds;
  //! the table keeps the game for this session.
  int record(const SHighScore& entry, std::string& error);

private:
  std::filesystem::path _file;
  CHighScoreTable _table;
};

#endif
