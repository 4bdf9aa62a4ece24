/*
 * Calls glFlush at a chosen point of the frame, by way of a node without geometry that registers
 * for the transparent pass.
 */
#include "game/level/CFlushNode.h"

#include <GL/gl.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>

void flushToRenderer(irr::video::IVideoDriver* driver) {
  if (driver && driver->getDriverType() == irr::video::EDT_OPENGL)
    glFlush();
}

CFlushNode::CFlushNode(irr::scene::ISceneManager* scene)
    : irr::scene::ISceneNode(scene->getRootSceneNode(), scene, -1, irr::core::vector3df(0.f, 0.f, 1e9f)) {
  // The box is a single point a billion units away; culled by it, the node would not be rendered
  // and nothing flushed.
  setAutomaticCulling(irr::scene::EAC_OFF);
  _box.reset(0.f, 0.f, 0.f);
}

void CFlushNode::OnRegisterSceneNode() {
  if (IsVisible)
    SceneManager->registerNodeForRendering(this, irr::scene::ESNRP_TRANSPARENT);
  ISceneNode::OnRegisterSceneNode();
}

void CFlushNode::render() { flushToRenderer(SceneManager->getVideoDriver()); }
