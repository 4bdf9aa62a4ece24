/*
 * Builds sprites on the heap, loads their sheet and hands them out as raw pointers without keeping
 * track of them. One shared manager sits in a function-local static that the free functions read
 * and replace.
 */
#include "effects/CSpriteManager.h"

#include <IBillboardSceneNode.h>
#include <IrrlichtDevice.h>
#include <ISceneManager.h>

namespace {
boost::shared_ptr<CSpriteManager>& spriteManagerHolder() {
  // Constructed on first use, so it is ready even for a call made during static initialisation.
  static boost::shared_ptr<CSpriteManager> holder;
  return holder;
}
} // namespace

// Returns a copy of the pointer, so a caller's manager outlives a replacement made meanwhile.
boost::shared_ptr<CSpriteManager> getSpriteManager() { return spriteManagerHolder(); }

void setSpriteManager(const boost::shared_ptr<CSpriteManager>& manager) { spriteManagerHolder() = manager; }

CSpriteManager::CSpriteManager(irr::IrrlichtDevice* device) : _device(device) {}

C2DSprite* CSpriteManager::create2DSprite(irr::video::ITexture* texture, const irr::s32& columns,
                                          const irr::s32& rows) {
  C2DSprite* sprite = new C2DSprite;
  sprite->load(texture, columns, rows);
  return sprite;
}

CBillboardSprite* CSpriteManager::createBillboardSprite(irr::video::ITexture* texture, const irr::s32& columns,
                                                        const irr::s32& rows) {
  const irr::video::SColor white(255, 255, 255, 255);
  // A parent of 0 places the billboard under the scene's root node.
  irr::scene::IBillboardSceneNode* billboard = _device->getSceneManager()->addBillboardSceneNode(
      0, irr::core::dimension2d<irr::f32>(10.f, 10.f), irr::core::vector3df(0.f, 0.f, 0.f), -1, white, white);
  CBillboardSprite* sprite = new CBillboardSprite(billboard);
  sprite->load(texture, columns, rows);
  return sprite;
}
