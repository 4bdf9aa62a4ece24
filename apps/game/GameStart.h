#ifndef IVROMEL_GAME_GAMESTART_H
#define IVROMEL_GAME_GAMESTART_H

class IGameState;

//! Everything the game does before its first frame, once a log sink is
//! registered: a UTF-8 locale, the name tables, the engine's start-up.
//! Returns the first screen, for CGameEngine::getInstance().run. Throws
//! std::runtime_error when the engine cannot start (see CGameEngine::init).
IGameState* startGame();

#endif
