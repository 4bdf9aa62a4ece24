#ifndef IVROMEL_TESTS_SUPPORT_CRAFTPIXELS_H
#define IVROMEL_TESTS_SUPPORT_CRAFTPIXELS_H

#include <IImage.h>

#include <algorithm>

namespace test {

//! The pixels of a level's picture that show the craft: its light grey and
//! white, looked for below the top third (the horizon's haze is as light; the
//! sea below it is dark blue).
struct SCraftPixels {
  unsigned Count = 0;
  double MeanX = 0.0;
  //! How much lower on the picture its left half lies than its right half (a bank to the
  //! left, in pixels).
  double LeftLower = 0.0;
};

inline SCraftPixels craftPixels(irr::video::IImage* image) {
  SCraftPixels found;
  const irr::core::dimension2du size = image->getDimension();
  for (irr::u32 y = size.Height / 3; y < size.Height; ++y)
    for (irr::u32 x = 0; x < size.Width; ++x) {
      const irr::video::SColor c = image->getPixel(x, y);
      const irr::u32 low = std::min({c.getRed(), c.getGreen(), c.getBlue()});
      const irr::u32 high = std::max({c.getRed(), c.getGreen(), c.getBlue()});
      if (low > 150 && high - low < 40) {
        ++found.Count;
        found.MeanX += x;
      }
    }
  if (found.Count)
    found.MeanX /= found.Count;
  double left = 0.0, right = 0.0;
  unsigned lefts = 0, rights = 0;
  for (irr::u32 y = size.Height / 3; y < size.Height; ++y)
    for (irr::u32 x = 0; x < size.Width; ++x) {
      const irr::video::SColor c = image->getPixel(x, y);
      const irr::u32 low = std::min({c.getRed(), c.getGreen(), c.getBlue()});
      const irr::u32 high = std::max({c.getRed(), c.getGreen(), c.getBlue()});
      if (low > 150 && high - low < 40) {
        (x < found.MeanX ? left : right) += y;
        ++(x < found.MeanX ? lefts : rights);
      }
    }
  if (lefts && rights)
    found.LeftLower = left / lefts - right / rights;
  return found;
}

} // namespace test

#endif
