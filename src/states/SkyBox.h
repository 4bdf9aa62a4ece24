#ifndef IVROMEL_STATES_SKYBOX_H
#define IVROMEL_STATES_SKYBOX_H

namespace irr {
namespace scene {
class ISceneManager;
class ISceneNode;
} // namespace scene
namespace video {
class IVideoDriver;
} // namespace video
} // namespace irr

//! A sky box node at the scene's root, of the six faces "irrlicht2_<face>.jpg"
//! in folder (a path ending in '/'), each made without mip-maps: they are only
//! ever seen magnified.
irr::scene::ISceneNode* addSkyBox(irr::scene::ISceneManager* sceneManager, irr::video::IVideoDriver* driver,
                                  const char* folder);

#endif
