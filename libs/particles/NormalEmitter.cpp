/*
 * Emits along the normal of a zone and keeps a counted reference on the optional normal zone.
 */
#include "particles/NormalEmitter.h"

namespace SPK {

Object* NormalEmitter::clone(CopyContext& context) const {
  NormalEmitter* copy = new NormalEmitter(*this);
  context.remember(this, copy);
  copy->copyChildren(context);
  // The copy constructor takes over the bare pointer without a reference. This line replaces it
  // with the zone that belongs to the copy and holds it, which the destructor's release relies on.
  copy->_normalZone = hold(context.child(_normalZone));
  return copy;
}

NormalEmitter::NormalEmitter(Zone* normalZone, bool inverted) : _normalZone(hold(normalZone)), _inverted(inverted) {}

NormalEmitter::NormalEmitter(const NormalEmitter& other)
    : Emitter(other), _normalZone(other._normalZone), _inverted(other._inverted) {}

NormalEmitter::~NormalEmitter() { release(_normalZone); }

void NormalEmitter::setNormalZone(Zone* zone) {
  // Held before the old one is released, in case both are the same zone.
  hold(zone);
  release(_normalZone);
  _normalZone = zone;
}

Vector3D NormalEmitter::generateDirection(const Vector3D& position) const {
  const Zone* zone = _normalZone ? _normalZone : getZone();
  if (!zone)
    return Vector3D();
  const Vector3D normal = zone->computeNormal(position);
  return _inverted ? -normal : normal;
}

} // namespace SPK
