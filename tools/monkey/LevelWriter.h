#ifndef IVROMEL_TOOLS_MONKEY_LEVELWRITER_H
#define IVROMEL_TOOLS_MONKEY_LEVELWRITER_H

#include "Random.h"

#include <string>

namespace monkey {

//! A level file written at random.
struct SLevelText {
  std::string Text;
  //! Written by the rules of the level format; otherwise broken on purpose.
  bool Valid = true;
  //! What was broken, in words (empty for a valid file).
  std::string Broken;
};

//! A level file as the game's README describes it, with random waves,
//! counts, positions, times and values at the edges of what is allowed, as
//! literal tables or built by functions and loops; or, about half of the
//! time, one broken in some way: a wrong type, a missing or unknown field,
//! a huge number, infinity, NaN, deep nesting, a long name, a cut text, a
//! run-time error, or a table that is no level. Loops have small bounds: a
//! file that never ends is left to knownCases.
SLevelText randomLevel(CRandom& random, bool knownCases);

} // namespace monkey

#endif
