#ifndef IVROMEL_GAME_VSYNC_H
#define IVROMEL_GAME_VSYNC_H

#include <string>

namespace irr {
namespace video {
class IVideoDriver;
}
} // namespace irr

//! Asks the OpenGL driver to wait for the screen's refresh at each buffer swap,
//! through whichever GLX swap control the driver offers. Must run with the
//! driver's context current (after the device has opened). False, with the
//! reason in problem, when the driver is not OpenGL or offers no swap control;
//! nothing is changed then.
//!
//! The 3D library's own request (its Vsync creation parameter) asks before its
//! context is current and without looking for the extension, which ends the
//! process with an X error on Mesa's GLX: the game asks here instead.
bool requestVsync(irr::video::IVideoDriver* driver, std::string& problem);

#endif
