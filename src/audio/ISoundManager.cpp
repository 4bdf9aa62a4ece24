#include "audio/ISoundManager.h"

namespace audio {

ISoundManager::~ISoundManager() {}

void ISoundManager::stopAll() {}

} // namespace audio
