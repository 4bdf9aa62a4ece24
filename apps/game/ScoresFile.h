#ifndef IVROMEL_GAME_SCORESFILE_H
#define IVROMEL_GAME_SCORESFILE_H

#include "game/HighScoreTable.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

//! What the text of a high-score file ("scores.xml") gives: the table and, for
//! each entry that could not be used (the whole file when it is not a score
//! file), a Warning naming source, the entry and what is done instead.
struct SScoresReading {
  CHighScoreTable Table;
  std::vector<std::string> Warnings;
};

//! The table a scores file's text holds. Takes any bytes and touches nothing
//! else: an entry with a bad field is left out (one with a bad date only
//! loses its date), a file that is not XML throughout gives the games whose
//! tags are whole, beyond the ten best the rest is left out. Warnings is empty
//! exactly when the table holds everything the text does.
SScoresReading scoresFromXml(const std::string& text, const std::string& source);

//! The text of a scores file holding table.
std::string scoresToXml(const CHighScoreTable& table);

//! Reads the scores file. A missing file is an empty table, silently; one that
//! cannot be read is an empty table with a Warning.
SScoresReading readScoresFile(const std::filesystem::path& file);

//! As readScoresFile, logging the Warnings.
CHighScoreTable readScores(const std::filesystem::path& file);

//! Replaces the scores file (see writeFileAtomically); false with the reason in error.
bool writeScores(const std::filesystem::path& file, const CHighScoreTable& table, std::string& error);

//! What entering games into the scores file gave.
struct SScoresMerge {
  //! The file's table with the games entered: what was written.
  CHighScoreTable Table;
  //! Each game's index in Table, or -1 when it is not in it.
  std::vector<int> Places;
  //! Those of reading the file again.
  std::vector<std::string> Warnings;
  //! The Warning of a copy kept aside, when one was made now.
  std::vector<std::string> KeptAside;
  bool Written = false;
  //! Why it was not written, when a game entered.
  std::string Error;
};

//! Enters games into the scores file as it is now, so that copies of the game
//! running at once all keep theirs: under a lock beside the file (NAME.lock)
//! it is read again, the games are entered in their order into what it holds
//! and, when one of them entered, the table is written; a file that could not
//! be read whole is kept aside first (keepDamagedAside). Waits at most lockWait
//! for another copy to finish its write.
SScoresMerge mergeIntoScores(const std::filesystem::path& file, const std::vector<SHighScore>& games, std::time_t now,
                             std::chrono::milliseconds lockWait = std::chrono::seconds(5));

//! Files above this size are not read: ten games take a kilobyte.
inline constexpr std::uintmax_t MaxScoresFileSize = 1024 * 1024;

#endif
