#ifndef IVROMEL_AUDIO_SOUNDTABLE_H
#define IVROMEL_AUDIO_SOUNDTABLE_H

//! Every sound of the game, one row each: its name in the code and its file under sounds/
//! (without ".ogg"), as an effect (played once, loaded at a game's start) or a music loop. The
//! names (SoundNames.h), the sound generator's list (tools/assetgen) and the data build's list of
//! generated files (tools/assetgen/CMakeLists.txt reads the rows of this file) all come from here:
//! a new sound is a row, and its recipe in the generator. Keep the rows written as they are here.
#define IVROMEL_SOUNDS(EFFECT, MUSIC)                                                                                  \
  EFFECT(Shot, "shot")                                                                                                 \
  EFFECT(Hit, "hit")                                                                                                   \
  EFFECT(Explosion, "explosion")                                                                                       \
  EFFECT(MissileLaunch, "missile")                                                                                     \
  EFFECT(Click, "click")                                                                                               \
  EFFECT(Hover, "hover")                                                                                               \
  EFFECT(Transformation, "transform")                                                                                  \
  EFFECT(GameOver, "gameover")                                                                                         \
  EFFECT(PlayerHit, "player_hit")                                                                                      \
  EFFECT(Pickup, "pickup")                                                                                             \
  EFFECT(BossAlarm, "boss_alarm")                                                                                      \
  EFFECT(BigExplosion, "big_explosion")                                                                                \
  EFFECT(Victory, "victory")                                                                                           \
  MUSIC(MenuMusic, "menu_music")                                                                                       \
  MUSIC(LevelMusic, "level_music")                                                                                     \
  MUSIC(BossMusic, "boss_music")

#endif
