#ifndef IVROMEL_FUZZ_SUPPORT_IMAGETARGET_H
#define IVROMEL_FUZZ_SUPPORT_IMAGETARGET_H

#include "corvane/data/CheckedLoad.h"
#include "corvane/data/DataChecks.h"
#include "support/FuzzSupport.h"

namespace fuzz {

//! An image file as the engine loads one: written under fileName (whose
//! extension picks the check and the loader), checked, then, when sound,
//! decoded by the 3D library's loader, whose every pixel is then read.
inline int loadImage(const char* fileName, const std::uint8_t* data, std::size_t size) {
  silenceLog();
  irr::video::IVideoDriver* driver = nullDevice()->getVideoDriver();
  const std::string path = writeScratchFile(fileName, data, size);
  irr::video::IImage* image = cvn::checkedImage(driver, path);
  if (!image)
    return 0;
  // The check bounds what the loader may make; every pixel must then be there to read.
  const irr::core::dimension2du dimension = image->getDimension();
  if (dimension.Width > cvn::MaxImageSide || dimension.Height > cvn::MaxImageSide)
    std::abort();
  for (irr::u32 y = 0; y < dimension.Height; ++y)
    for (irr::u32 x = 0; x < dimension.Width; ++x)
      image->getPixel(x, y);
  image->drop();
  return 0;
}

} // namespace fuzz

#endif
