#ifndef IVROMEL_AUDIO_SOUNDNAMES_H
#define IVROMEL_AUDIO_SOUNDNAMES_H

#include "audio/SoundTable.h"

//! The game's sounds, as paths relative to the data folder (from the table of SoundTable.h). The
//! data build generates every one of them.
namespace audio::sounds {

#define IVROMEL_SOUND_PATH(name, file) constexpr const char* name = "sounds/" file ".ogg";
IVROMEL_SOUNDS(IVROMEL_SOUND_PATH, IVROMEL_SOUND_PATH)
#undef IVROMEL_SOUND_PATH

#define IVROMEL_SOUND_LISTED(name, file) name,
#define IVROMEL_SOUND_SKIPPED(name, file)
//! The sounds played once, which a game loads at its start.
constexpr const char* Effects[] = {IVROMEL_SOUNDS(IVROMEL_SOUND_LISTED, IVROMEL_SOUND_SKIPPED)};
//! Music loops.
constexpr const char* Musics[] = {IVROMEL_SOUNDS(IVROMEL_SOUND_SKIPPED, IVROMEL_SOUND_LISTED)};
#undef IVROMEL_SOUND_LISTED
#undef IVROMEL_SOUND_SKIPPED

} // namespace audio::sounds

#endif
