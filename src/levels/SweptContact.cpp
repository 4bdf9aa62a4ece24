#include "levels/SweptContact.h"

#include <vector3d.h>

#include <cmath>

bool firstContact(const SSweptSphere& a, const SSweptSphere& b, irr::f32& when) {
  // b seen from a: start + t * motion, t from 0 to 1; the spheres overlap while its length is
  // below the sum of the radii.
  const irr::core::vector3df start = b.From - a.From;
  const irr::core::vector3df motion = (b.To - b.From) - (a.To - a.From);
  const irr::f32 reach = a.Radius + b.Radius;
  const irr::f32 c = start.dotProduct(start) - reach * reach;
  if (c < 0.f) {
    when = 0.f;
    return true;
  }
  const irr::f32 a2 = motion.dotProduct(motion);
  const irr::f32 b2 = start.dotProduct(motion);
  if (a2 == 0.f || b2 >= 0.f)
    return false;
  const irr::f32 discriminant = b2 * b2 - a2 * c;
  if (discriminant <= 0.f)
    return false;
  const irr::f32 t = (-b2 - std::sqrt(discriminant)) / a2;
  if (t > 1.f)
    return false;
  when = t < 0.f ? 0.f : t;
  return true;
}
