#ifndef IVROMEL_LEVELS_SWEPTCONTACT_H
#define IVROMEL_LEVELS_SWEPTCONTACT_H

#include <vector3d.h>

//! A sphere moving in a straight line during one simulation step.
struct SSweptSphere {
  irr::core::vector3df From;
  irr::core::vector3df To;
  irr::f32 Radius;
};

//! Whether two spheres overlap at some moment of the step, however far they move in it:
//! true with the first such moment (0 at the start, 1 at the end of the step) in when. As
//! IStaticBattery::collidesWith, touching is not overlapping.
bool firstContact(const SSweptSphere& a, const SSweptSphere& b, irr::f32& when);

#endif
