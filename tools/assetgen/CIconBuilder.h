#ifndef IVROMEL_TOOLS_ASSETGEN_CICONBUILDER_H
#define IVROMEL_TOOLS_ASSETGEN_CICONBUILDER_H

#include <IImage.h>

namespace assetgen {

class CAssetWriter;

//! The game's application icon: the craft seen from above, nose up, white on a
//! blue rounded square, drawn with bold shapes so that it still reads at 16 px.
class CIconBuilder {
public:
  //! The sizes of the hicolor theme the game installs icons at.
  static constexpr irr::u32 Sizes[] = {16, 32, 48, 64, 128, 256};

  //! A size x size A8R8G8B8 picture, anti-aliased (4 x 4 samples a pixel).
  static irr::video::IImage* icon(CAssetWriter& writer, irr::u32 size);
};

} // namespace assetgen

#endif
