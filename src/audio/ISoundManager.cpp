/*
 * Supplies the silent defaults that a driver inherits for each operation it does not override. No
 * state is kept here, so the setters drop their values.
 */
#include "audio/ISoundManager.h"

#include <vector3d.h>

namespace audio {

ISoundManager::~ISoundManager() {}

void ISoundManager::stopAll() {}

// False tells the caller that no sound was loaded.
bool ISoundManager::preload(const std::string&) { return false; }

void ISoundManager::playEffect(const std::string&) {}

void ISoundManager::playEffect(const std::string&, const irr::core::vector3df&) {}

void ISoundManager::playMusic(const std::string&) {}

void ISoundManager::stopMusic() {}

void ISoundManager::pauseMusic(bool) {}

void ISoundManager::setListener(const irr::core::vector3df&, const irr::core::vector3df&, const irr::core::vector3df&) {
}

void ISoundManager::setMasterVolume(float) {}

void ISoundManager::setEffectsVolume(float) {}

void ISoundManager::setMusicVolume(float) {}

// Constant whatever was set: after setMasterVolume(0.5f) this still gives 1, unless a driver
// overrides both.
float ISoundManager::getMasterVolume() const { return 1.f; }

float ISoundManager::getEffectsVolume() const { return 1.f; }

float ISoundManager::getMusicVolume() const { return 1.f; }

} // namespace audio
