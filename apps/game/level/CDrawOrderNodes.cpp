/*
 * Places a mesh and a flush at chosen points of the scene's draw order. When the scene collects
 * its nodes, OnRegisterSceneNode puts each visible one in a render pass, and render() runs when
 * that pass is drawn.
 */
#include "game/level/CDrawOrderNodes.h"

#include <GL/gl.h>

CBackdropMeshNode::CBackdropMeshNode(irr::scene::ISceneManager* scene, irr::scene::IMesh* mesh,
                                     const irr::core::vector3df& position)
    : irr::scene::ISceneNode(scene->getRootSceneNode(), scene, -1, position), _mesh(mesh) {
  // Paired with the drop() in the destructor, so the mesh outlives its creator's reference.
  _mesh->grab();
}

CBackdropMeshNode::~CBackdropMeshNode() { _mesh->drop(); }

void CBackdropMeshNode::OnRegisterSceneNode() {
  if (IsVisible)
    SceneManager->registerNodeForRendering(this, irr::scene::ESNRP_SKY_BOX);
  // The base call registers the children; without it they would not be drawn.
  ISceneNode::OnRegisterSceneNode();
}

void CBackdropMeshNode::render() {
  irr::video::IVideoDriver* driver = SceneManager->getVideoDriver();
  driver->setTransform(irr::video::ETS_WORLD, AbsoluteTransformation);
  for (irr::u32 i = 0; i < _mesh->getMeshBufferCount(); ++i) {
    irr::scene::IMeshBuffer* buffer = _mesh->getMeshBuffer(i);
    driver->setMaterial(buffer->getMaterial());
    driver->drawMeshBuffer(buffer);
  }
}

CFlushNode::CFlushNode(irr::scene::ISceneManager* scene, irr::scene::E_SCENE_NODE_RENDER_PASS pass)
    : irr::scene::ISceneNode(scene->getRootSceneNode(), scene, -1), _pass(pass) {
  // The box is a single point, so culling could drop the node and skip the flush.
  setAutomaticCulling(irr::scene::EAC_OFF);
  // The transparent pass draws the farthest first: this node is farther than anything.
  if (pass == irr::scene::ESNRP_TRANSPARENT)
    setPosition(irr::core::vector3df(0.f, 0.f, 1e9f));
  _box.reset(0.f, 0.f, 0.f);
}

void CFlushNode::OnRegisterSceneNode() {
  if (IsVisible && SceneManager->getVideoDriver()->getDriverType() == irr::video::EDT_OPENGL)
    SceneManager->registerNodeForRendering(this, _pass);
  ISceneNode::OnRegisterSceneNode();
}

void CFlushNode::render() { glFlush(); }
