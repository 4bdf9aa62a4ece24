#ifndef IVROMEL_AUDIO_CNULLDRIVER_H
#define IVROMEL_AUDIO_CNULLDRIVER_H

#include "audio/ISoundManager.h"

namespace audio {

//! The silent driver: always ready, plays nothing.
class CNullDriver : public ISoundManager {
public:
  bool isReady() override;
  void update() override;
};

//! A new silent driver; the caller owns it.
CNullDriver* createNullDriver();

} // namespace audio

#endif
