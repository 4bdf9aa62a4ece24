#ifndef IVROMEL_PARTICLES_IRR_IRRRENDERQUEUE_H
#define IVROMEL_PARTICLES_IRR_IRRRENDERQUEUE_H

#include <ISceneManager.h>
#include <ISceneNode.h>

#include <vector>

namespace SPK {
namespace IRR {

class IRRRenderer;

//! The renderers that hold queued vertices, in the order they were first
//! queued, and a scene node that draws them all once the scene's transparent
//! pass is over (in the pass of transparent effects that follows it). Systems
//! queue their groups while the scene draws them one by one, sorted from far
//! to near, so a renderer's batch keeps that order for its blending.
class IRRRenderQueue {
public:
  static IRRRenderQueue& get();

  //! Has the scene draw the queue after its transparent pass in this frame.
  void drawAfterTransparentPass(irr::scene::ISceneManager* scene);
  //! Notes a renderer that has just queued its first vertices since it was last
  //! drawn, for the driver it will be drawn with.
  void add(const IRRRenderer* renderer, irr::video::IVideoDriver* driver);
  //! Forgets a renderer (it is going away).
  void remove(const IRRRenderer* renderer);
  //! Draws every queued renderer in turn and empties the queue.
  void draw();
  bool empty() const { return _renderers.empty(); }

private:
  //! Not part of any scene: it only ever sits in a scene's list of nodes to draw.
  class CDrawNode : public irr::scene::ISceneNode {
  public:
    CDrawNode();
    void render() override;
    const irr::core::aabbox3d<irr::f32>& getBoundingBox() const override { return _box; }

  private:
    irr::core::aabbox3d<irr::f32> _box;
  };

  IRRRenderQueue() = default;

  std::vector<const IRRRenderer*> _renderers;
  irr::video::IVideoDriver* _driver = nullptr;
  CDrawNode _node;
};

} // namespace IRR
} // namespace SPK

#endif
