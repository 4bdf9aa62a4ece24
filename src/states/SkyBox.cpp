/*
 * Loads six face textures by name and joins them into one sky box node.
 */
#include "states/SkyBox.h"

#include "effects/MipMaps.h"

#include <ISceneManager.h>

#include <string>

irr::scene::ISceneNode* addSkyBox(irr::scene::ISceneManager* sceneManager, irr::video::IVideoDriver* driver,
                                  const char* folder) {
  const auto face = [&](const char* name) {
    // The folder is joined as given: "sky/" and "up" make "sky/irrlicht2_up.jpg".
    return loadWithoutMipMaps(driver, (std::string(folder) + "irrlicht2_" + name + ".jpg").c_str());
  };
  irr::video::ITexture* back = face("bk");
  irr::video::ITexture* front = face("ft");
  irr::video::ITexture* right = face("rt");
  irr::video::ITexture* left = face("lf");
  irr::video::ITexture* down = face("dn");
  irr::video::ITexture* up = face("up");
  // All six faces share one type, so a swapped pair would compile and show on the wrong sides.
  return sceneManager->addSkyBoxSceneNode(up, down, left, right, front, back, nullptr, -1);
}
