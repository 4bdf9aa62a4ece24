/*
 * Satisfies the sound interface without touching any audio device.
 */
#include "audio/CNullDriver.h"

namespace audio {

bool CNullDriver::isReady() { return true; }

void CNullDriver::update() {}

CNullDriver* createNullDriver() { return new CNullDriver(); }

} // namespace audio
