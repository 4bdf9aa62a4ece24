#ifndef IVROMEL_STATES_CDUMMYPLAYSTATE_H
#define IVROMEL_STATES_CDUMMYPLAYSTATE_H

#include "states/IPlayableState.h"

#include <ICameraSceneNode.h>
#include <ISceneManager.h>

//! The test level: the player's craft under a camera, in a skybox.
class CDummyPlayState : public IPlayableState {
public:
  CDummyPlayState();
  ~CDummyPlayState() override;

  //! The level's base, then the camera, the craft and the skybox.
  bool load(irr::scene::ISceneManager* sceneManager) override;
  //! Does nothing: the level keeps its scene until it is deleted.
  void unload() override;
  //! The common keys first; D starts a dialog, M is also noted here.
  bool OnEvent(const irr::SEvent& event) override;
  //! The player's update, movement and mode, then the camera at the craft's offset.
  void update(const irr::u32& elapsedMs) override;
  void onResume() override {}
  void onPause() override {}

  irr::scene::ICameraSceneNode* getMainCamera() const { return _mainCamera; }

protected:
  irr::scene::ICameraSceneNode* _mainCamera;
};

#endif
