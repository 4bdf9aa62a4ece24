#ifndef IVROMEL_PARTICLES_NORMALEMITTER_H
#define IVROMEL_PARTICLES_NORMALEMITTER_H

#include "particles/Emitter.h"

namespace SPK {

//! Emits along the normal of a zone (its own zone when no normal zone is set) at the birth point.
class NormalEmitter : public Emitter {
public:
  static NormalEmitter* create(Zone* normalZone = nullptr, bool inverted = false) {
    return new NormalEmitter(normalZone, inverted);
  }
  ~NormalEmitter() override;

  void setNormalZone(Zone* zone);
  Zone* getNormalZone() const { return _normalZone; }
  void setInverted(bool inverted) { _inverted = inverted; }
  bool isInverted() const { return _inverted; }
  Object* clone(CopyContext& context) const override;

protected:
  Vector3D generateDirection(const Vector3D& position) const override;

private:
  NormalEmitter(Zone* normalZone, bool inverted);
  NormalEmitter(const NormalEmitter& other);

  Zone* _normalZone = nullptr;
  bool _inverted = false;
};

} // namespace SPK

#endif
