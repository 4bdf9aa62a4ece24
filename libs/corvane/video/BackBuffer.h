#ifndef IVROMEL_CORVANE_VIDEO_BACKBUFFER_H
#define IVROMEL_CORVANE_VIDEO_BACKBUFFER_H

#include <IVideoDriver.h>

namespace cvn {

//! Reads the frame being drawn from the OpenGL back buffer into a new
//! A8R8G8B8 image (top row first); call it before endScene. The library's own
//! screenshot reads the front buffer, which some drivers leave black.
//! Returns null for a driver that is not OpenGL. The caller drops the image.
irr::video::IImage* captureBackBuffer(irr::video::IVideoDriver* driver);

//! Makes target the render target (keeping its contents) and reads it into a
//! new A8R8G8B8 image, top row first. OpenGL only, as above.
irr::video::IImage* captureRenderTarget(irr::video::IVideoDriver* driver, irr::video::ITexture* target);

} // namespace cvn

#endif
