#ifndef IVROMEL_EFFECTS_IPARTICLEMANAGER_H
#define IVROMEL_EFFECTS_IPARTICLEMANAGER_H

//! The game's particle effects.
class IParticleManager {
public:
  virtual ~IParticleManager() = default;
};

#endif
