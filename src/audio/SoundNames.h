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
constexpr const char* PlayerHit = "sounds/player_hit.ogg";
constexpr const char* Pickup = "sounds/pickup.ogg";
constexpr const char* BossAlarm = "sounds/boss_alarm.ogg";
constexpr const char* BigExplosion = "sounds/big_explosion.ogg";
//! Music loops.
constexpr const char* MenuMusic = "sounds/menu_music.ogg";
constexpr const char* LevelMusic = "sounds/level_music.ogg";
constexpr const char* BossMusic = "sounds/boss_music.ogg";

//! The sounds played once, which a game loads at its start.
constexpr const char* Effects[] = {Shot,           Hit,      Explosion, MissileLaunch, Click,     Hover,
                                   Transformation, GameOver, PlayerHit, Pickup,        BossAlarm, BigExplosion};
constexpr const char* Musics[] = {MenuMusic, LevelMusic, BossMusic};

} // namespace audio::sounds

#endif
