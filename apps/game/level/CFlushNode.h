#ifndef IVROMEL_GAME_LEVEL_CFLUSHNODE_H
#define IVROMEL_GAME_LEVEL_CFLUSHNODE_H

#include <ISceneManager.h>
#include <IVideoDriver.h>

//! Hands what the frame has drawn so far to the renderer. On OpenGL with a software renderer
//! that fills in threads of its own (llvmpipe), those threads fill what was handed over while
//! the frame's thread goes on with the rest; a frame sent in one go is filled only once all of
//! it has been sent. Nothing on other drivers.
void flushToRenderer(irr::video::IVideoDriver* driver);

//! A point of the scene where it is flushed to the renderer: drawn first of the transparent
//! pass (it stands farther than anything), so after every solid.
class CFlushNode : public irr::scene::ISceneNode {
public:
  explicit CFlushNode(irr::scene::ISceneManager* scene);

  void OnRegisterSceneNode() override;
  void render() override;
  const irr::core::aabbox3df& getBoundingBox() const override { return _box; }

private:
  irr::core::aabbox3df _box;
};

#endif
