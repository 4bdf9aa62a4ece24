#include "events/StickSteering.h"

#include "platform/KeyState.h"

#include <algorithm>
#include <cmath>

namespace NStickSteering {

irr::f32 fraction(irr::s16 axis) {
  const irr::f32 travel = std::clamp(static_cast<irr::f32>(axis) / 32767.f, -1.f, 1.f);
  const irr::f32 beyond = std::fabs(travel) - DeadZone;
  if (beyond <= 0.f)
    return 0.f;
  return std::copysign(beyond / (1.f - DeadZone), travel);
}

irr::core::vector2df now() {
  // The library's Y axis grows downwards: pushed away from the player, the stick flies forward.
  return irr::core::vector2df(fraction(irr::getJoystickAxis(0)), -fraction(irr::getJoystickAxis(1)));
}

} // namespace NStickSteering
