#ifndef IVROMEL_AUDIO_SOUNDNAMES_H
#define IVROMEL_AUDIO_SOUNDNAMES_H

//! The game's sounds, as paths relative to the data folder. The data build
//! generates every one of them.
namespace audio::sounds {

constexpr const char* Shot = "sounds/shot.ogg";
constexpr const char* Hit = "sounds/hit.ogg";
constexpr const char* Explosion = "sounds/explosion.ogg";
constexpr const char* MissileLaunch = "sounds/missile.ogg";
constexpr const char* Click = "sounds/click.ogg";
constexpr const char* Hover = "sounds/hover.ogg";
constexpr const char* Transformation = "sounds/transform.ogg";
constexpr const char* GameOver = "sounds/gameover.ogg";
//! Music loops.
constexpr const char* MenuMusic = "sounds/menu_music.ogg";
constexpr const char* LevelMusic = "sounds/level_music.ogg";

//! The sounds played once, which a game loads at its start.
constexpr const char* Effects[] = {Shot, Hit, Explosion, MissileLaunch, Click, Hover, Transformation, GameOver};
constexpr const char* Musics[] = {MenuMusic, LevelMusic};

} // namespace audio::sounds

#endif
