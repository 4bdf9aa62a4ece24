#ifndef TOOLS_ASSETGEN_CSKYBUILDER_H
#define TOOLS_ASSETGEN_CSKYBUILDER_H

#include "SVec3.h"

#include <IImage.h>

#include <cstdint>

namespace assetgen {

class CAssetWriter;

//! What tells one sky from another: gradient, sea, sun (or moon), clouds and stars.
struct SSkyStyle {
  SVec3 Horizon, Zenith;
  float ZenithExponent = 0.55f; //!< how fast the horizon colour gives way to the zenith's
  SVec3 SeaNear, SeaHaze;       //!< the sea below and at the horizon
  SVec3 SunDirection;           //!< unit vector towards the sun or the moon
  SVec3 Glow;                   //!< the halo round it ...
  float GlowStrength = 0.3f, GlowExponent = 12.0f;
  SVec3 Disc;                                    //!< ... and its disc, whose edge spans
  float DiscInner = 0.997f, DiscOuter = 0.9995f; //!< these cosines of the angle to its centre
  SVec3 SunHorizon;                              //!< the horizon's colour towards the sun ...
  float SunHorizonStrength = 0;                  //!< ... and how much of it (0: none)
  uint32_t CloudSeed = 7;
  float CloudScale = 4.5f, CloudFrom = 0.52f, CloudTo = 0.8f; //!< noise frequency, cover thresholds
  float CloudOpacity = 0.85f, CloudShade = 0.74f, CloudLight = 0.2f;
  SVec3 CloudTint{1, 1, 1}, CloudSunTint{1, 1, 1}; //!< away from and towards the sun
  float StarDensity = 0;                           //!< share of the star lattice's cells that hold a star
  float Glitter = 0;                               //!< the light's path on the sea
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
