#ifndef IVROMEL_GAME_LEVEL_CLEVELSCENERY_H
#define IVROMEL_GAME_LEVEL_CLEVELSCENERY_H

#include <ICameraSceneNode.h>
#include <IMeshCache.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>

#include <string>
#include <vector>

//! What a level is seen in: the sky around it and the sea under the arena, tinted and fogged
//! for the sky so that the sea's far edge melts into the sky's horizon.
class CLevelScenery {
public:
  //! The sea lies this far below the arena, under the robot's feet.
  static constexpr irr::f32 SeaLevel = -15.f;

  //! Builds the sky ("day", "dusk" or "night") and the sea in the scene and sets the fog.
  //! False when the sky is unknown; what could not be loaded is logged and left out.
  bool build(irr::scene::ISceneManager* scene, const std::string& sky);
  //! Takes the sky's and the sea's textures and the sea's mesh out of the caches, once the
  //! scene that showed them is gone.
  void release();

  //! Draws the sky and the sea, which fill most of the screen, before the rest of the scene and
  //! hands them to the renderer, which fills them while the scene animates and draws the rest;
  //! the scene leaves them out until endBackdrop.
  void drawBackdrop(irr::scene::ICameraSceneNode* camera);
  void endBackdrop();

  irr::scene::ISceneNode* getSky() const { return _sky; }
  irr::scene::ISceneNode* getSea() const { return _sea; }
  irr::video::SColor getFogColour() const { return _fog; }

private:
  irr::video::IVideoDriver* _driver = nullptr;
  irr::scene::IMeshCache* _meshCache = nullptr;
  irr::scene::ISceneNode* _sky = nullptr;
  irr::scene::ISceneNode* _sea = nullptr;
  irr::scene::IAnimatedMesh* _seaMesh = nullptr;
  std::vector<irr::video::ITexture*> _textures;
  irr::video::SColor _fog;
  bool _backdropDrawn = false;
};

#endif
