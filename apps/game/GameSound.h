#ifndef IVROMEL_GAME_GAMESOUND_H
#define IVROMEL_GAME_GAMESOUND_H

#include "audio/SMix.h"

class CGameEngine;
namespace audio {
class COpenALOpening;
}

//! The game's mix, as heard from the level's camera (about 54 units behind and above the
//! craft): the craft's own shots and hits at full level from there, explosions reaching across
//! the arena, the music a little under the effects and ducked under the loud ones.
audio::SMix gameMix();

//! Puts the game's sound on: the OpenAL driver in the place of the engine's
//! silent one with the game's mix, the effects loaded, and the craft's
//! transformations heard. The driver is taken from opening when there is one
//! (the device opened while the engine started), else the device is opened now.
//! Without an audio device one Warning is logged, the engine keeps its silent
//! driver and this returns false.
bool startGameSound(CGameEngine& engine, audio::COpenALOpening* opening = nullptr);

//! Closes the audio device before the program ends.
void stopGameSound(CGameEngine& engine);

#endif
