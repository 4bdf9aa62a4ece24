#ifndef IVROMEL_EFFECTS_CSPRITEMANAGER_H
#define IVROMEL_EFFECTS_CSPRITEMANAGER_H

#include "effects/C2DSprite.h"
#include "effects/CBillboardSprite.h"

#include <boost/shared_ptr.hpp>
#include <irrTypes.h>

namespace irr {
class IrrlichtDevice;
namespace video {
class ITexture;
} // namespace video
} // namespace irr

//! Creates sprites for one device. The caller owns the sprites it creates.
class CSpriteManager {
public:
  //! The device is not owned.
  explicit CSpriteManager(irr::IrrlichtDevice* device);
  virtual ~CSpriteManager() = default;

  //! A sprite playing every frame of a columns x rows sheet; returned even when the
  //! texture is null (the sprite is then not loaded).
  C2DSprite* create2DSprite(irr::video::ITexture* texture, const irr::s32& columns, const irr::s32& rows);
  //! The same on a new 10 x 10 billboard at the origin of the device's scene.
  CBillboardSprite* createBillboardSprite(irr::video::ITexture* texture, const irr::s32& columns, const irr::s32& rows);

protected:
  irr::IrrlichtDevice* _device;
};

//! The process-wide sprite manager; null until start-up stores one.
boost::shared_ptr<CSpriteManager> getSpriteManager();
//! Replaces the process-wide sprite manager, releasing the one held before.
void setSpriteManager(const boost::shared_ptr<CSpriteManager>& manager);

#endif
