/*
 * Shared measures for the picture tests: a colour distance, and the silhouette built on it, which
 * finds what was drawn over a flat background.
 */
#ifndef IVROMEL_TESTS_DISPLAY_ASSETS_PICTURES_H
#define IVROMEL_TESTS_DISPLAY_ASSETS_PICTURES_H

#include "support/ScratchFolder.h"

#include <IImage.h>

#include <filesystem>
#include <string>

namespace assets {

//! Where the tests leave their pictures for a look.
inline std::string picturePath(const std::string& name) { return (test::pictureFolder("assets") / name).string(); }

// Adds up the three channel differences, from 0 to 765, and ignores alpha. The smaller value is
// taken from the larger because the channels are unsigned and would wrap below zero.
inline irr::u32 colourDistance(const irr::video::SColor& a, const irr::video::SColor& b) {
  auto d = [](irr::u32 x, irr::u32 y) { return x > y ? x - y : y - x; };
  return d(a.getRed(), b.getRed()) + d(a.getGreen(), b.getGreen()) + d(a.getBlue(), b.getBlue());
}

//! The bounding rectangle and count of the pixels that differ from the background.
struct SSilhouette {
  irr::core::recti Box;
  irr::u32 Pixels = 0;
};

inline SSilhouette silhouette(irr::video::IImage* image, const irr::video::SColor& background) {
  SSilhouette s;
  const irr::core::dimension2du size = image->getDimension();
  for (irr::u32 y = 0; y < size.Height; ++y)
    for (irr::u32 x = 0; x < size.Width; ++x)
      if (colourDistance(image->getPixel(x, y), background) > 24) {
        const irr::core::position2di p(static_cast<irr::s32>(x), static_cast<irr::s32>(y));
        // The first pixel sets the box; growing the default one would always take in (0, 0).
        if (s.Pixels++ == 0)
          s.Box = irr::core::recti(p, p);
        else
          s.Box.addInternalPoint(p);
      }
  return s;
}

} // namespace assets

#endif
