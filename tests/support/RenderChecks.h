#ifndef TESTS_SUPPORT_RENDERCHECKS_H
#define TESTS_SUPPORT_RENDERCHECKS_H

#include <irrlicht.h>

namespace test {

//! Makes "shaders/..." readable from the working directory: when the data
//! folder has no shaders yet, moves the working directory to the source tree's
//! data folder. Returns false when neither has them.
bool useShaderData();

//! Reads the colour buffer of a render target into an A8R8G8B8 image, top row
//! first, leaving that target active. The caller drops the image. OpenGL only.
irr::video::IImage* readRenderTarget(irr::video::IVideoDriver* driver, irr::video::ITexture* target);

//! The largest difference of red, green or blue between two images; 256 when
//! their sizes differ.
unsigned maxColourDifference(irr::video::IImage* a, irr::video::IImage* b);

//! Saves an image as PNG to path (for looking at it); false on failure.
bool savePicture(irr::video::IVideoDriver* driver, irr::video::IImage* image, const char* path);

} // namespace test

#endif
