#ifndef IVROMEL_EFFECTS_CPARTICLEMANAGER_H
#define IVROMEL_EFFECTS_CPARTICLEMANAGER_H

#include "effects/IParticleManager.h"

#include "particles/IRR/IRRSystem.h"
#include "particles/Types.h"

#include <irrTypes.h>

#include <memory>

namespace irr {
class IrrlichtDevice;
} // namespace irr

//! Sets the particle engine's timing, builds the explosion and fountain
//! prototypes and hands out copies of them. A copy is a scene node the caller
//! places (position, parent, scale); prototypes have no parent and are never drawn.
class CParticleManager : public IParticleManager {
public:
  explicit CParticleManager(irr::IrrlichtDevice* device);
  //! The prototypes stay in the particle engine's registry.
  ~CParticleManager() override = default;

  void buildExplosionPrototype();
  void buildFountainPrototype();

  //! A fresh copy of the explosion, or null before the prototype exists.
  SPK::IRR::IRRSystem* createExplosion(const bool& destroyable);
  //! A fresh copy of the fountain, or null before the prototype exists.
  SPK::IRR::IRRSystem* createFountain(const bool& destroyable);

  SPK::SPK_ID getExplosionId() const { return _explosionId; }
  SPK::SPK_ID getFountainId() const { return _fountainId; }

private:
  SPK::IRR::IRRSystem* copyOf(SPK::SPK_ID id, bool destroyable);

  irr::IrrlichtDevice* _device;
  SPK::SPK_ID _explosionId;
  SPK::SPK_ID _fountainId;
};

//! Makes the process's particle manager for the device, builds both prototypes
//! and keeps it (replacing any previous one). Called by the engine's start-up.
CParticleManager* createParticleManager(irr::IrrlichtDevice* device);
//! The process's particle manager, or null before createParticleManager.
CParticleManager* getParticleManager();
//! Destroys the process's particle manager (the prototypes stay in the registry).
void resetParticleManager();

#endif
