/*
 * An emitter whose direction is drawn at random; it adds no settings of its own, so the default
 * copy constructor is enough for clone.
 */
#ifndef IVROMEL_PARTICLES_RANDOMEMITTER_H
#define IVROMEL_PARTICLES_RANDOMEMITTER_H

#include "particles/Emitter.h"

namespace SPK {

//! Emits in every direction.
class RandomEmitter : public Emitter {
public:
  static RandomEmitter* create() { return new RandomEmitter; }
  Object* clone(CopyContext& context) const override;

protected:
  Vector3D generateDirection(const Vector3D& position) const override;

private:
  RandomEmitter() = default;
  RandomEmitter(const RandomEmitter&) = default;
};

} // namespace SPK

#endif
