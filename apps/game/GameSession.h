#ifndef IVROMEL_GAME_GAMESESSION_H
#define IVROMEL_GAME_GAMESESSION_H

#include "game/GameOptions.h"

class IGameState;

//! Everything the game does before its first frame, once a log sink is
//! registered: a UTF-8 locale, the name tables, the drivers the options screen
//! offers, the user's settings, the engine's start-up, the sound, the script
//! bindings and the start-up scripts. Returns the first screen (the main
//! menu), for CGameEngine::getInstance().run. Start-up failures ("Could not
//! create device", ...) are thrown as std::runtime_error.
//! The programs that drive the game (tools/monkey) start it the same way.
IGameState* startGame(const SGameOptions& options);

//! What the game does after its last frame.
void endGame();

#endif
