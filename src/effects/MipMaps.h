#ifndef IVROMEL_EFFECTS_MIPMAPS_H
#define IVROMEL_EFFECTS_MIPMAPS_H

#include <path.h>

#include <vector>

namespace irr {
namespace video {
class ITexture;
class IVideoDriver;
} // namespace video
} // namespace irr

//! Replaces a texture's mip-maps below its full size with 2 x 2 box averages,
//! each level made from the one above, across then down, rounded half up (what
//! the OpenGL driver's own generation gives on llvmpipe). The library makes
//! them itself when the driver's automatic mip-map update is off, but by
//! picking pixels, not averaging them, which shows once a texture is drawn
//! small. Only 32-bit OpenGL textures with mip-maps that are not render
//! targets are changed (other drivers make their own); returns whether this one was.
//!
//! Each level goes through its own lock: the library's regenerateMipMapLevels
//! with data of one's own writes into whichever texture is bound at the time.
bool buildBoxMipMaps(irr::video::ITexture* texture);

//! The texture of that file, made without mip-maps if it is not loaded yet: for
//! textures only ever drawn at their size or larger (a skybox's faces), which
//! never show a mip-map.
irr::video::ITexture* loadWithoutMipMaps(irr::video::IVideoDriver* driver, const irr::io::path& file);

//! Gives every texture of a driver box mip-maps once (see buildBoxMipMaps).
class CMipMapKeeper {
public:
  //! Looks at the driver's textures and rebuilds the mip-maps of those it has not seen.
  void update(irr::video::IVideoDriver* driver);

private:
  struct SSeen {
    const irr::video::ITexture* Texture;
    //! An address may be reused by a texture of another name.
    irr::io::path Name;
  };

  irr::video::IVideoDriver* _driver = nullptr;
  //! The driver's textures, in its order, when last looked at.
  std::vector<SSeen> _seen;
};

#endif
