#ifndef IVROMEL_TESTS_SUPPORT_RENDERCHECKS_H
#define IVROMEL_TESTS_SUPPORT_RENDERCHECKS_H

#include <IVideoDriver.h>

#include <string>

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

//! How far a picture may stray from its reference.
struct SPictureTolerance {
  //! Mean over every pixel of the largest red, green or blue difference.
  double MeanDifference;
  //! A pixel whose largest difference exceeds this counts as changed.
  unsigned PixelThreshold;
  //! Share of changed pixels allowed.
  double PixelsOver;
};

struct SPictureDifference {
  bool SameSize = false;
  unsigned Max = 0;
  double Mean = 0.0;
  //! Share of pixels whose largest difference exceeds the threshold.
  double Over = 0.0;

  bool within(const SPictureTolerance& t) const { return SameSize && Mean <= t.MeanDifference && Over <= t.PixelsOver; }
  std::string describe() const;
};

//! The per-pixel differences of two pictures of the same size.
SPictureDifference comparePictures(irr::video::IImage* a, irr::video::IImage* b, unsigned threshold);

//! Saves an image as PNG to path (for looking at it); false on failure.
bool savePicture(irr::video::IVideoDriver* driver, irr::video::IImage* image, const char* path);

} // namespace test

#endif
