#ifndef IVROMEL_TESTS_UNIT_AUDIO_AUDIOCHECKS_H
#define IVROMEL_TESTS_UNIT_AUDIO_AUDIOCHECKS_H

// Sounds made and decoded with the project's own encoder and decoder, and the
// wave-file output set up in the test's process.

#include "audio/ISoundManager.h"
#include "support/SoundChecks.h"

#include <filesystem>

namespace test {

//! An Ogg Vorbis file through the engine's decoder.
bool decodeOgg(const std::filesystem::path& path, SPcm& out);
//! Writes a sine as an Ogg Vorbis file: frequency in Hz, amplitude in [0, 1].
void writeTone(const std::filesystem::path& path, float frequency, float seconds, float amplitude, int channels = 1);

//! OpenAL Soft's wave-file writer as the default output of this process,
//! configured in folder (call before any OpenAL call). The file is complete
//! once the driver is deleted.
std::filesystem::path useWaveOutput(const std::filesystem::path& folder);
//! Lets time pass for a driver as the frame loop does: update every 5 ms.
void runFor(audio::ISoundManager& sound, double seconds);

} // namespace test

#endif
