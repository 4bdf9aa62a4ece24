#ifndef IVROMEL_GAME_LEVEL_CLEVELPAUSESTATE_H
#define IVROMEL_GAME_LEVEL_CLEVELPAUSESTATE_H

#include "states/CIngamePauseState.h"

//! The engine's pause menu over a still picture of the level as it stood when
//! it was paused, dimmed so that the buttons read over it. The picture is also
//! the pause screen's scene, so that the options opened from it blur the level
//! behind their panel. Without a picture (a driver without render targets) it
//! is the engine's pause menu as it is.
class CLevelPauseState : public CIngamePauseState {
public:
  //! Takes over picture, a render target of the driver's: it leaves the driver
  //! when the pause screen unloads.
  explicit CLevelPauseState(irr::video::ITexture* picture);

  //! The pause menu, and the picture as the scene.
  bool load(irr::scene::ISceneManager* sceneManager) override;
  void unload() override;
  //! The picture over the whole screen, then the pause menu.
  void draw() override;
  //! The player's pause key goes back to the game, as Escape does.
  bool OnEvent(const irr::SEvent& event) override;

  irr::video::ITexture* getPicture() const { return _picture; }
  //! The colour the picture is multiplied by.
  static const irr::video::SColor Dimming;

private:
  irr::video::ITexture* _picture;
};

#endif
