#ifndef IVROMEL_GAME_GAMESOUND_H
#define IVROMEL_GAME_GAMESOUND_H

class CGameEngine;

//! Puts the game's sound on: the OpenAL driver in the place of the engine's
//! silent one, the effects loaded, and the craft's transformations heard.
//! Without an audio device the driver's factory has logged one Warning, the
//! engine keeps its silent driver and this returns false.
bool startGameSound(CGameEngine& engine);

//! Closes the audio device before the program ends.
void stopGameSound(CGameEngine& engine);

#endif
