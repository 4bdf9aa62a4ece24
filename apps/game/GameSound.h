#ifndef IVROMEL_GAME_GAMESOUND_H
#define IVROMEL_GAME_GAMESOUND_H

#include "audio/SMix.h"

class CGameEngine;

//! The game's mix, as heard from the level's camera (about 54 units behind and above the
//! craft): the craft's own shots and hits at full level from there, explosions reaching across
//! the arena, the music a little under the effects and ducked under the loud ones.
audio::SMix gameMix();

//! Puts the game's sound on: the OpenAL driver in the place of the engine's
//! silent one with the game's mix, the effects loaded, and the craft's
//! transformations heard.
//! Without an audio device the driver's factory has logged one Warning, the
//! engine keeps its silent driver and this returns false.
bool startGameSound(CGameEngine& engine);

//! Closes the audio device before the program ends.
void stopGameSound(CGameEngine& engine);

#endif
