#include "particles/IRR/IRRRenderQueue.h"

#include "particles/IRR/IRRRenderer.h"

#include <GL/gl.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>

#include <algorithm>

namespace SPK {
namespace IRR {

IRRRenderQueue& IRRRenderQueue::get() {
  static IRRRenderQueue queue;
  return queue;
}

IRRRenderQueue::CDrawNode::CDrawNode() : irr::scene::ISceneNode(nullptr, nullptr, -1) {
  setAutomaticCulling(irr::scene::EAC_OFF);
}

void IRRRenderQueue::CDrawNode::render() { IRRRenderQueue::get().draw(); }

void IRRRenderQueue::drawAfterTransparentPass(irr::scene::ISceneManager* scene) {
  // Every system of the scene asks; the node is then drawn that many times,
  // and the first time draws everything.
  scene->registerNodeForRendering(&_node, irr::scene::ESNRP_TRANSPARENT_EFFECT);
}

void IRRRenderQueue::add(const IRRRenderer* renderer, irr::video::IVideoDriver* driver) {
  _renderers.push_back(renderer);
  _driver = driver;
}

void IRRRenderQueue::remove(const IRRRenderer* renderer) {
  _renderers.erase(std::remove(_renderers.begin(), _renderers.end(), renderer), _renderers.end());
}

void IRRRenderQueue::draw() {
  if (_renderers.empty() || !_driver)
    return;
  // Taken out first: a renderer takes itself off the list when it is drawn.
  std::vector<const IRRRenderer*> renderers;
  renderers.swap(_renderers);
  _driver->setTransform(irr::video::ETS_WORLD, irr::core::IdentityMatrix);
  // On OpenGL, once renderers have handed over many vertices, they are flushed:
  // a software rasteriser's threads then fill them while the next renderer's
  // vertices are made and set up, instead of all at the end of the frame. For a
  // few particles a flush would cost more than it lets overlap.
  const bool openGL = _driver->getDriverType() == irr::video::EDT_OPENGL;
  const size_t verticesPerFlush = 8192;
  size_t flushedAt = IRRRenderer::getVerticesHandedOver();
  for (const IRRRenderer* renderer : renderers) {
    renderer->draw(_driver);
    if (openGL && IRRRenderer::getVerticesHandedOver() - flushedAt >= verticesPerFlush) {
      glFlush();
      flushedAt = IRRRenderer::getVerticesHandedOver();
    }
  }
  renderers.clear();
  if (_renderers.empty())
    _renderers.swap(renderers); // keeps the capacity
}

} // namespace IRR
} // namespace SPK
