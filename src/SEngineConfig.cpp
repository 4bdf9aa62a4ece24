/*
 * Builds, copies and compares configurations. The default constructor fills Bindings with the
 * default bindings, while the defaulted copy operations take every member along.
 */
#include "SEngineConfig.h"

#include <EDriverTypes.h>

// Order must follow irr::video::E_DRIVER_TYPE: EDT_OPENGL is 5 and picks "OGL".
const char* const videoDriverNames[irr::video::EDT_COUNT + 1] = {
    "null", "software", "EDT_BURNINGSVIDEO", "D3D8", "D3D9", "OGL", "Count"};

SEngineConfig::SEngineConfig() : Option1(false), Option2(false), Option3(false) { Bindings.addDefaultBindings(); }

SEngineConfig::SEngineConfig(const SEngineConfig& other) = default;

SEngineConfig& SEngineConfig::operator=(const SEngineConfig& other) = default;

SEngineConfig::~SEngineConfig() = default;

// A new member must be added here by hand, or differing configurations would compare equal.
bool SEngineConfig::operator==(const SEngineConfig& other) const {
  return Bindings == other.Bindings && Option1 == other.Option1 && Option2 == other.Option2 && Option3 == other.Option3;
}
