#ifndef GAME_SGAMEOPTIONS_H
#define GAME_SGAMEOPTIONS_H

#include <string>

//! What the game's command line asks for.
struct SGameOptions {
  //! The most frames drawn per second; 0 for no limit.
  unsigned FrameRate = 60;
  //! The game ends by itself after this many frames; 0 for never.
  unsigned Frames = 0;
  bool Help = false;
};

//! The usage text of the command line.
extern const char* const GameUsage;

//! Reads the command line (argv[0] is the program). False, with a message in
//! error, for an unknown option or a value that is not a whole number.
bool parseGameOptions(int argc, const char* const* argv, SGameOptions& options, std::string& error);

#endif
