#ifndef IVROMEL_TOOLS_ASSETGEN_CTEXTUREBUILDER_H
#define IVROMEL_TOOLS_ASSETGEN_CTEXTUREBUILDER_H

#include <IImage.h>

namespace assetgen {

class CAssetWriter;

//! The HUD images and the explosion's particle textures. Every image is A8R8G8B8 with straight
//! (not premultiplied) alpha; the particle textures are white or near white so that the
//! particles' own colours tint them.
class CTextureBuilder {
public:
  static irr::video::IImage* lifeBar(CAssetWriter& writer);
  static irr::video::IImage* lifePictogram(CAssetWriter& writer);

  static irr::video::IImage* explosionAtlas(CAssetWriter& writer);
  static irr::video::IImage* spark(CAssetWriter& writer);
  static irr::video::IImage* point(CAssetWriter& writer);
  static irr::video::IImage* flash(CAssetWriter& writer);
  static irr::video::IImage* wave(CAssetWriter& writer);

  //! The victory screen's picture, 512 x 256 and opaque: a craft climbing away on two contrails
  //! out of a golden sunrise over the sea, under a sky going from gold to night blue.
  static irr::video::IImage* victory(CAssetWriter& writer);
};

} // namespace assetgen

#endif
