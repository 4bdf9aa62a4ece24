#ifndef IVROMEL_PARTICLES_MODIFIER_H
#define IVROMEL_PARTICLES_MODIFIER_H

#include "particles/Zone.h"

#include <matrix4.h>

namespace SPK {

//! The motion channels of a group's live particles, one array per coordinate.
struct SParticleArrays {
  float* PX;
  float* PY;
  float* PZ;
  float* VX;
  float* VY;
  float* VZ;
  unsigned Count;
};

//! Acts on a group's particles every step, according to its trigger.
class Modifier : public Object {
public:
  ~Modifier() override;

  Zone* getZone() const { return _zone; }
  void setZone(Zone* zone);
  ModifierTrigger getTrigger() const { return _trigger; }
  void setTrigger(ModifierTrigger trigger) { _trigger = trigger; }

  //! One step of dt seconds. With a world transform, the zone is placed by it.
  virtual void modify(const SParticleArrays& particles, float dt, const irr::core::matrix4* world) const = 0;

protected:
  Modifier(Zone* zone, ModifierTrigger trigger) : _zone(hold(zone)), _trigger(trigger) {}
  Modifier(const Modifier& other) : Object(other), _zone(other._zone), _trigger(other._trigger) {}

  void copyChildren(CopyContext& context) { _zone = hold(context.child(_zone)); }

private:
  Zone* _zone;
  ModifierTrigger _trigger;
};

} // namespace SPK

#endif
