#ifndef TOOLS_ASSETGEN_CSKYBUILDER_H
#define TOOLS_ASSETGEN_CSKYBUILDER_H

#include "SVec3.h"

#include <irrlicht.h>

namespace assetgen {

class CAssetWriter;

//! A daylight sky over a hazy sea, evaluated per view direction so that the six faces of the
//! library's skybox meet without seams.
class CSkyBuilder {
public:
  enum EFace { Back, Front, Right, Left, Down, Up, FaceCount };

  static const char* faceFileName(int face);
  //! The view direction through texture coordinates (u, v) of a face, as the skybox node maps them.
  static SVec3 direction(int face, float u, float v);
  static SVec3 colour(const SVec3& direction);
  static irr::video::IImage* renderFace(CAssetWriter& writer, int face, irr::u32 size);
};

} // namespace assetgen

#endif
