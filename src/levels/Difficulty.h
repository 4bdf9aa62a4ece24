#ifndef IVROMEL_LEVELS_DIFFICULTY_H
#define IVROMEL_LEVELS_DIFFICULTY_H

#include <irrTypes.h>

#include <optional>
#include <string_view>

//! How hard a game is, chosen before it starts; kept with the settings and the scores.
enum class EDifficulty { Easy = 0, Normal = 1, Hard = 2 };

//! What a difficulty does to every enemy of a level, over what its level file says.
struct SDifficultyScale {
  //! Times the enemy's life.
  irr::f32 Life = 1.f;
  //! Times the shots it fires a second (its time between two shots is divided by it).
  irr::f32 FireRate = 1.f;
  //! Times the speed of its shots.
  irr::f32 ShotSpeed = 1.f;
  //! Times the life a shot or a ram of it takes from the player.
  irr::f32 Damage = 1.f;
};

inline SDifficultyScale scaleOf(EDifficulty difficulty) {
  switch (difficulty) {
  case EDifficulty::Easy:
    return {0.7f, 0.7f, 0.85f, 0.6f};
  case EDifficulty::Hard:
    return {1.4f, 1.35f, 1.2f, 1.5f};
  case EDifficulty::Normal:
    break;
  }
  return {};
}

//! "Easy", "Normal" or "Hard": the name shown to the player and written in the files.
inline const char* nameOf(EDifficulty difficulty) {
  switch (difficulty) {
  case EDifficulty::Easy:
    return "Easy";
  case EDifficulty::Hard:
    return "Hard";
  case EDifficulty::Normal:
    break;
  }
  return "Normal";
}

//! The difficulty of that name (as nameOf gives it), or nothing.
inline std::optional<EDifficulty> difficultyNamed(std::string_view name) {
  for (EDifficulty difficulty : {EDifficulty::Easy, EDifficulty::Normal, EDifficulty::Hard})
    if (name == nameOf(difficulty))
      return difficulty;
  return std::nullopt;
}

#endif
