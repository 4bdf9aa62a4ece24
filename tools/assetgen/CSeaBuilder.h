#ifndef IVROMEL_TOOLS_ASSETGEN_CSEABUILDER_H
#define IVROMEL_TOOLS_ASSETGEN_CSEABUILDER_H

#include <IImage.h>

namespace assetgen {

class CAssetWriter;

//! A tile of sea seen from above: long swells, chop and foam on the crests, repeating seamlessly
//! in both directions so that a plane can tile it, and with features large enough to survive
//! mip-mapping (the pattern, not single texels, carries the motion).
class CSeaBuilder {
public:
  //! The height of the water at (u, v) of the tile, both in [0, 1); about -1 to 1.
  static float height(float u, float v);
  static irr::video::IImage* renderTile(CAssetWriter& writer, irr::u32 size);
};

} // namespace assetgen

#endif
