#ifndef IVROMEL_GAME_SCORESFILE_H
#define IVROMEL_GAME_SCORESFILE_H

#include "game/HighScoreTable.h"

#include <cstdint>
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
//! else: an entry with a bad field is left out, a damaged file gives an empty
//! table, beyond the ten best the rest is left out.
SScoresReading scoresFromXml(const std::string& text, const std::string& source);

//! The text of a scores file holding table.
std::string scoresToXml(const CHighScoreTable& table);

//! Reads the scores file and logs its Warnings. A missing file is an empty
//! table, silently; one that cannot be read is an empty table with a Warning.
CHighScoreTable readScores(const std::filesystem::path& file);

//! Replaces the scores file (see writeFileAtomically); false with the reason in error.
bool writeScores(const std::filesystem::path& file, const CHighScoreTable& table, std::string& error);

//! Files above this size are not read: ten games take a kilobyte.
inline constexpr std::uintmax_t MaxScoresFileSize = 1024 * 1024;

#endif
