#ifndef IVROMEL_GAME_LEVEL_CDRAWORDERNODES_H
#define IVROMEL_GAME_LEVEL_CDRAWORDERNODES_H

#include <irrlicht.h>

//! A mesh drawn with the sky, before anything else of the scene: the backdrop everything
//! stands on (the sea). It writes depth like any solid mesh.
class CBackdropMeshNode : public irr::scene::ISceneNode {
public:
  CBackdropMeshNode(irr::scene::ISceneManager* scene, irr::scene::IMesh* mesh, const irr::core::vector3df& position);
  ~CBackdropMeshNode() override;

  void OnRegisterSceneNode() override;
  void render() override;
  const irr::core::aabbox3df& getBoundingBox() const override { return _mesh->getBoundingBox(); }
  irr::u32 getMaterialCount() const override { return _mesh->getMeshBufferCount(); }
  irr::video::SMaterial& getMaterial(irr::u32 i) override { return _mesh->getMeshBuffer(i)->getMaterial(); }

private:
  irr::scene::IMesh* _mesh;
};

//! Hands what the scene has drawn so far to the renderer, at a point of the frame: after the
//! sky and the sea (ESNRP_SKY_BOX), or after every solid (ESNRP_TRANSPARENT, drawn first of
//! its pass). On OpenGL with a software renderer that fills in threads of its own (llvmpipe),
//! the threads fill what was handed over while the frame's thread goes on with the rest; a
//! frame drawn in one go is filled only once all of it has been sent.
class CFlushNode : public irr::scene::ISceneNode {
public:
  CFlushNode(irr::scene::ISceneManager* scene, irr::scene::E_SCENE_NODE_RENDER_PASS pass);

  void OnRegisterSceneNode() override;
  void render() override;
  const irr::core::aabbox3df& getBoundingBox() const override { return _box; }

private:
  irr::scene::E_SCENE_NODE_RENDER_PASS _pass;
  irr::core::aabbox3df _box;
};

#endif
