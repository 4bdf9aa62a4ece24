/*
 * An emitter that keeps one direction as its only setting.
 */
#ifndef IVROMEL_PARTICLES_STRAIGHTEMITTER_H
#define IVROMEL_PARTICLES_STRAIGHTEMITTER_H

#include "particles/Emitter.h"

namespace SPK {

//! Emits along one direction.
class StraightEmitter : public Emitter {
public:
  static StraightEmitter* create(const Vector3D& direction = Vector3D(0.0f, 0.0f, -1.0f)) {
    return new StraightEmitter(direction);
  }

  void setDirection(const Vector3D& direction);
  const Vector3D& getDirection() const { return _direction; }
  Object* clone(CopyContext& context) const override;

protected:
  Vector3D generateDirection(const Vector3D& position) const override;

private:
  // Goes through setDirection so that a direction given to create is treated just like one set
  // later; the copy constructor takes over the stored direction as it is.
  explicit StraightEmitter(const Vector3D& direction) { setDirection(direction); }
  StraightEmitter(const StraightEmitter&) = default;

  Vector3D _direction;
};

} // namespace SPK

#endif
