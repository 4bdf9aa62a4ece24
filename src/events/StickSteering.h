#ifndef IVROMEL_EVENTS_STICKSTEERING_H
#define IVROMEL_EVENTS_STICKSTEERING_H

#include <irrTypes.h>
#include <vector2d.h>

//! A joystick's left stick as steering: X from -1 (left) to 1 (right), Y from -1 (back) to 1
//! (forward), each in proportion to how far the stick is pushed beyond the dead zone.
namespace NStickSteering {

//! The part of an axis's travel around the centre that steers nothing (a worn stick rests
//! off its centre).
inline constexpr irr::f32 DeadZone = 0.2f;

//! One axis value (-32768 to 32767) as a fraction from -1 to 1: 0 inside the dead zone, then
//! growing in proportion to the travel beyond it.
irr::f32 fraction(irr::s16 axis);

//! The left stick (axes 0 and 1) of the joysticks the device reported last; zero without one.
irr::core::vector2df now();

} // namespace NStickSteering

#endif
