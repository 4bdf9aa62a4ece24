/*
 * Paints a dimmed still picture behind the pause menu by two routes that share one drawing helper:
 * draw() puts it straight under the menu, and a scene node added in load() paints it whenever the
 * scene manager draws. Both use the same raw texture pointer, which unload() takes out of the
 * driver. With a null picture both routes are skipped.
 */
#include "game/level/CLevelPauseState.h"

#include "CGameEngine.h"
#include "game/screens/PauseKey.h"

#include <ISceneManager.h>
#include <IVideoDriver.h>

namespace {

//! Draws the picture over the whole screen, dimmed.
void drawDimmed(irr::video::IVideoDriver* driver, irr::video::ITexture* picture) {
  const irr::core::dimension2du size = picture->getSize();
  const irr::video::SColor& dim = CLevelPauseState::Dimming;
  const irr::video::SColor colours[4] = {dim, dim, dim, dim};
  // Measured on the current target, so the picture also fills a texture being rendered into.
  const irr::core::dimension2du target = driver->getCurrentRenderTargetSize();
  driver->draw2DImage(picture,
                      irr::core::recti(0, 0, static_cast<irr::s32>(target.Width), static_cast<irr::s32>(target.Height)),
                      irr::core::recti(0, 0, static_cast<irr::s32>(size.Width), static_cast<irr::s32>(size.Height)),
                      nullptr, colours, false);
}

//! A scene of one picture: what the scene manager draws when the pause screen
//! is drawn as a scene (the options capture the screen they open over that way).
class CPictureNode : public irr::scene::ISceneNode {
public:
  CPictureNode(irr::scene::ISceneManager* sceneManager, irr::video::ITexture* picture)
      : ISceneNode(sceneManager->getRootSceneNode(), sceneManager), _picture(picture) {
    // _box is never fitted to the picture, so culling by it could drop the node.
    setAutomaticCulling(irr::scene::EAC_OFF);
  }
  void OnRegisterSceneNode() override {
    if (IsVisible)
      SceneManager->registerNodeForRendering(this, irr::scene::ESNRP_SKY_BOX);
    ISceneNode::OnRegisterSceneNode();
  }
  void render() override { drawDimmed(SceneManager->getVideoDriver(), _picture); }
  const irr::core::aabbox3df& getBoundingBox() const override { return _box; }

private:
  irr::video::ITexture* _picture;
  irr::core::aabbox3df _box;
};

} // namespace

// Each channel scales by value / 255: white comes out as (110, 110, 120), slightly blue.
const irr::video::SColor CLevelPauseState::Dimming(255, 110, 110, 120);

CLevelPauseState::CLevelPauseState(irr::video::ITexture* picture) : _picture(picture) {}

bool CLevelPauseState::load(irr::scene::ISceneManager* sceneManager) {
  if (!CIngamePauseState::load(sceneManager))
    return false;
  // The root holds its own reference from the constructor, so dropping ours leaves it sole owner.
  if (_picture)
    (new CPictureNode(sceneManager, _picture))->drop();
  return true;
}

void CLevelPauseState::unload() {
  // The picture node goes first, as it keeps a raw pointer to the texture removed next.
  if (_sceneManager)
    _sceneManager->getRootSceneNode()->removeAll();
  if (_picture)
    _engine->getVideoDriver()->removeTexture(_picture);
  _picture = nullptr;
  CIngamePauseState::unload();
}

bool CLevelPauseState::OnEvent(const irr::SEvent& event) {
  if (!pressesPauseKey(event))
    return CIngamePauseState::OnEvent(event);
  _engine->popState();
  return true;
}

void CLevelPauseState::draw() {
  if (_picture)
    drawDimmed(_engine->getVideoDriver(), _picture);
  CIngamePauseState::draw();
}
