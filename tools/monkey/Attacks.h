#ifndef IVROMEL_TOOLS_MONKEY_ATTACKS_H
#define IVROMEL_TOOLS_MONKEY_ATTACKS_H

#include <string>

namespace monkey {

//! What a run does to the game, as flags.
enum EAttack : unsigned {
  //! Keys and mouse as a user gives them, and the clipboard of other programs.
  AttackInput = 1,
  //! A few data files damaged before the game starts, and the user's files.
  AttackData = 2,
  //! The window resized between 1 x 1 and 4096 x 4096 while the game runs.
  AttackResize = 4,
  //! Random UTF-8 and random Lua typed and pasted into the console.
  AttackConsole = 8,
  //! A level file written at random played from the menu's "Play".
  AttackLevels = 16,
  AttackAll = 31,
};

//! Reads "input,data,resize,console,levels" (any of them, or "all");
//! false for a word that is none of these.
bool parseAttacks(const std::string& text, unsigned& attacks);
//! The words parseAttacks reads back.
std::string attackNames(unsigned attacks);

} // namespace monkey

#endif
