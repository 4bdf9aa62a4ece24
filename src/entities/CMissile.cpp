/*
 * Flies a missile by one _direction per update, first bending that direction towards the target if
 * there is one. Steering works in the horizontal plane only, so the vertical speed stays as it was
 * set.
 */
#include "entities/CMissile.h"

#include <vector3d.h>

#include <algorithm>

namespace {

//! An angle in degrees brought into (-180, 180].
irr::f32 signedAngle(irr::f32 degrees) {
  while (degrees > 180.f)
    degrees -= 360.f;
  while (degrees <= -180.f)
    degrees += 360.f;
  return degrees;
}

} // namespace

bool CMissile::init(const std::string&, IFleet*, const irr::f32&, const irr::core::vector3df& direction) {
  _direction = direction;
  return true;
}

bool CMissile::update(const irr::u32&) {
  if (_target)
    steerTowardsTarget();
  setPosition(getPosition() + _direction);
  checkArena();
  return true;
}

void CMissile::steerTowardsTarget() {
  irr::core::vector3df toTarget = _target->predictPosition(0) - getPosition();
  toTarget.Y = 0.f;
  irr::core::vector3df flat(_direction.X, 0.f, _direction.Z);
  // With no horizontal distance or no horizontal motion there is no angle to steer by.
  if (toTarget.getLengthSQ() == 0.f || flat.getLengthSQ() == 0.f)
    return;
  const irr::f32 wanted = signedAngle(toTarget.getHorizontalAngle().Y);
  const irr::f32 heading = signedAngle(flat.getHorizontalAngle().Y);
  // Wrapping the difference picks the shorter way round: heading 170 and wanted -170 differ by
  // -340, which becomes 20. The clamp needs a _turnRate that is not negative.
  const irr::f32 turn = std::clamp(signedAngle(wanted - heading), -_turnRate, _turnRate);
  // rotateXZBy turns the other way round from the horizontal angle.
  flat.rotateXZBy(-turn);
  // Rotation keeps the horizontal length, so turning does not change the speed.
  _direction.X = flat.X;
  _direction.Z = flat.Z;
}

void CMissile::kill() { IStaticBattery::kill(); }
