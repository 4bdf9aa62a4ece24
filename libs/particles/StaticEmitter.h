/*
 * An emitter without settings of its own, whose private constructors send outside code to create,
 * so that it lives on the heap as the delete in Object::destroy needs.
 */
#ifndef IVROMEL_PARTICLES_STATICEMITTER_H
#define IVROMEL_PARTICLES_STATICEMITTER_H

#include "particles/Emitter.h"

namespace SPK {

//! Emits particles at rest.
class StaticEmitter : public Emitter {
public:
  static StaticEmitter* create() { return new StaticEmitter; }
  Object* clone(CopyContext& context) const override;

protected:
  Vector3D generateDirection(const Vector3D& position) const override;

private:
  StaticEmitter() = default;
  StaticEmitter(const StaticEmitter&) = default;
};

} // namespace SPK

#endif
