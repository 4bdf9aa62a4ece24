#ifndef IVROMEL_GAME_HIGHSCORETABLE_H
#define IVROMEL_GAME_HIGHSCORETABLE_H

#include "levels/Difficulty.h"

#include <irrTypes.h>

#include <cstddef>
#include <string>
#include <vector>

//! One game of the high-score table.
struct SHighScore {
  //! What the player typed at the end of the game.
  std::wstring Name;
  irr::s32 Points = 0;
  irr::s32 Kills = 0;
  //! 1 for the first level.
  irr::u32 Level = 1;
  //! The day of the game, "YYYY-MM-DD"; empty when not known (a damaged file lost it).
  std::string Date;
  //! How hard the game was; Normal for the games of files written before it was kept.
  EDifficulty Difficulty = EDifficulty::Normal;

  bool operator==(const SHighScore& other) const {
    return Name == other.Name && Points == other.Points && Kills == other.Kills && Level == other.Level &&
           Date == other.Date && Difficulty == other.Difficulty;
  }
};

//! The longest name a table holds, in characters.
inline constexpr std::size_t MaxNameLength = 16;
//! The highest level a table holds.
inline constexpr irr::u32 MaxLevel = 9999;

//! Whether an entry can stand in a table: a name of 1 to MaxNameLength printable
//! characters without blanks around it, points and kills of 0 or more, a level
//! from 1 to MaxLevel and a day of the calendar (or no date). Otherwise problem says why.
bool isValidEntry(const SHighScore& entry, std::string& problem);

//! Whether text is a day of the calendar written "YYYY-MM-DD" (years 1970 to 9999).
bool isValidDate(const std::string& text);

//! A typed name as a table keeps it: without control characters and code
//! points that are not characters, without blanks around it, cut to MaxNameLength.
std::wstring cleanName(const std::wstring& typed);

//! Today in local time, "YYYY-MM-DD".
std::string todaysDate();

//! The best games, best first: at most Capacity of them. A game enters below
//! those with as many points, so the older of two equal scores stays ahead.
class CHighScoreTable {
public:
  static constexpr std::size_t Capacity = 10;

  const std::vector<SHighScore>& entries() const { return _entries; }
  bool empty() const { return _entries.empty(); }

  //! Whether a game with these points would enter the table.
  bool qualifies(irr::s32 points) const;
  //! Puts a valid entry in its place and returns its index; -1, with the table
  //! unchanged, when it is not valid or does not make the table.
  int insert(const SHighScore& entry);

  bool operator==(const CHighScoreTable& other) const { return _entries == other._entries; }

private:
  std::vector<SHighScore> _entries;
};

#endif
