#ifndef IVROMEL_AUDIO_SAUDIOPARAMETERS_H
#define IVROMEL_AUDIO_SAUDIOPARAMETERS_H

namespace audio {

//! Audio settings for a sound driver; no setting exists yet.
struct SAudioParameters {};

} // namespace audio

#endif
