#ifndef IVROMEL_SENGINECONFIG_H
#define IVROMEL_SENGINECONFIG_H

#include "events/CBindCollectionPlayer.h"

#include <EDriverTypes.h>

//! The engine's configuration: the player's bindings and three option flags.
//! A plain value: copies are independent.
struct SEngineConfig {
  //! The default player bindings and all flags false.
  //! The key-name and input-kind-name tables must be filled before (see InputNames.h).
  SEngineConfig();
  SEngineConfig(const SEngineConfig& other);
  SEngineConfig& operator=(const SEngineConfig& other);
  ~SEngineConfig();

  //! Same bindings (identifier and every entry) and same flags.
  bool operator==(const SEngineConfig& other) const;
  bool operator!=(const SEngineConfig& other) const { return !(*this == other); }

  CBindCollectionPlayer Bindings;
  bool Option1;
  bool Option2;
  bool Option3;
};

//! Narrow names of the video driver types, indexed by irr::video::E_DRIVER_TYPE (EDT_COUNT included).
extern const char* const videoDriverNames[irr::video::EDT_COUNT + 1];

#endif
