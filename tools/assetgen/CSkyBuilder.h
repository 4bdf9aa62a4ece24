#ifndef IVROMEL_TOOLS_ASSETGEN_CSKYBUILDER_H
#define IVROMEL_TOOLS_ASSETGEN_CSKYBUILDER_H

#include "SVec3.h"

#include <IImage.h>

#include <cstdint>

namespace assetgen {

class CAssetWriter;

//! The sky's colour from the horizon up: the horizon's gives way to the zenith's the faster, the smaller the exponent.
struct SSkyGradient {
  SVec3 Horizon, Zenith;
  float Exponent = 0.55f;
};

//! The sea below and at the horizon, and how much the light's path glitters on it (0: not at all).
struct SSeaStyle {
  SVec3 Near, Haze;
  float Glitter = 0;
};

//! The sun or the moon: where it is, the halo round it, and the colour it gives the horizon towards it.
struct SLightStyle {
  SVec3 Direction; //!< a unit vector
  SVec3 Glow;
  float GlowStrength = 0.3f, GlowExponent = 12.0f;
  SVec3 Horizon{};
  float HorizonStrength = 0; //!< 0: none
};

//! The disc of the sun or the moon, whose edge spans these cosines of the angle to its centre.
struct SDiscStyle {
  SVec3 Colour;
  float Inner = 0.997f, Outer = 0.9995f;
};

//! Clouds: noise of a seed and frequency, the cover between two thresholds of it, and how
//! they are lit, tinted away from and towards the light.
struct SCloudStyle {
  uint32_t Seed = 7;
  float Scale = 4.5f, From = 0.52f, To = 0.8f;
  float Opacity = 0.85f, Shade = 0.74f, Light = 0.2f;
  SVec3 Tint{1, 1, 1}, SunTint{1, 1, 1};
};

//! What tells one sky from another.
struct SSkyStyle {
  SSkyGradient Sky;
  SSeaStyle Sea;
  SLightStyle Sun;
  SDiscStyle Disc;
  SCloudStyle Clouds;
  float StarDensity = 0; //!< share of the star lattice's cells that hold a star
};

//! The menu's and the test level's daylight sky, and the levels' day, dusk and night.
SSkyStyle stockSkyStyle();
SSkyStyle daySkyStyle();
SSkyStyle duskSkyStyle();
SSkyStyle nightSkyStyle();

//! A sky over a hazy sea, evaluated per view direction so that the six faces of the library's
//! skybox meet without seams.
class CSkyBuilder {
public:
  enum EFace { Back, Front, Right, Left, Down, Up, FaceCount };

  static const char* faceFileName(int face);
  //! The view direction through texture coordinates (u, v) of a face, as the skybox node maps them.
  static SVec3 direction(int face, float u, float v);
  static SVec3 colour(const SSkyStyle& style, const SVec3& direction);
  static irr::video::IImage* renderFace(CAssetWriter& writer, const SSkyStyle& style, int face, irr::u32 size);
};

} // namespace assetgen

#endif
