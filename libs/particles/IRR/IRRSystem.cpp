/*
 * Places a particle system in an Irrlicht scene as a node. Each frame OnAnimate first refreshes
 * the node's transform, then steps the particles and refits the box; OnRegisterSceneNode asks for
 * a place in the transparent pass when there are particles, and render describes the view in an
 * SRenderContext and hands the groups to their renderers. _worldTransformed decides the space
 * throughout: when set, particles already live in world coordinates, otherwise the node's absolute
 * transform is applied as they are drawn. Lifetime rests on Irrlicht reference counts shared
 * between the registry and a parent.
 */
#include "particles/IRR/IRRSystem.h"

#include "particles/IRR/IRRRenderer.h"
#include "particles/IRR/IRRRenderQueue.h"
#include "particles/ObjectRegistry.h"

#include <ICameraSceneNode.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace SPK {
namespace IRR {

IRRSystem::IRRSystem(irr::scene::ISceneNode* parent, irr::scene::ISceneManager* sceneManager, bool worldTransformed,
                     irr::s32 id)
    : irr::scene::ISceneNode(parent, sceneManager, id), _worldTransformed(worldTransformed) {
  // Particles move far from any box made in advance.
  setAutomaticCulling(irr::scene::EAC_OFF);
}

IRRSystem* IRRSystem::create(irr::scene::ISceneNode* parent, irr::scene::ISceneManager* sceneManager,
                             bool worldTransformed, irr::s32 id) {
  // The node's first reference is the registry's; a parent takes its own.
  return new IRRSystem(parent, sceneManager, worldTransformed, id);
}

void IRRSystem::setAutoUpdateEnabled(bool autoUpdate, bool onlyWhenVisible) {
  _autoUpdate = autoUpdate;
  _onlyWhenVisible = onlyWhenVisible;
}

// The matrix is rebuilt only when the placement differs from the one it was made from; otherwise
// the kept copy is returned.
irr::core::matrix4 IRRSystem::getRelativeTransformation() const {
  const SPlacement now = placement();
  if (!_relativeKnown || !(now == _relativeOf)) {
    _relative = irr::scene::ISceneNode::getRelativeTransformation();
    _relativeOf = now;
    _relativeKnown = true;
  }
  return _relative;
}

// The base class multiplies the parent's transform by the relative one, so the result is kept only
// while both inputs match. A moved parent alone forces a new product; a node without a parent
// compares against the identity.
void IRRSystem::updateAbsolutePosition() {
  const irr::core::matrix4& parent = Parent ? Parent->getAbsoluteTransformation() : irr::core::IdentityMatrix;
  const SPlacement now = placement();
  if (_absoluteKnown && now == _absoluteOf && parent == _absoluteParent)
    return;
  irr::scene::ISceneNode::updateAbsolutePosition();
  _absoluteOf = now;
  _absoluteParent = parent;
  _absoluteKnown = true;
}

const irr::core::matrix4* IRRSystem::getWorldTransform() const {
  return _worldTransformed ? &AbsoluteTransformation : nullptr;
}

void IRRSystem::OnAnimate(irr::u32 timeMs) {
  irr::scene::ISceneNode::OnAnimate(timeMs);
  if (_leaving || !_autoUpdate || (_onlyWhenVisible && !isTrulyVisible()))
    return;
  // The first step is 0 because there is no earlier time to subtract; after that, 1000 then 1016
  // ms gives 0.016 s. _lastTime stands still while updates are skipped, so the next step spans the
  // whole gap.
  const float deltaTime = _animated ? static_cast<float>(timeMs - _lastTime) / 1000.0f : 0.0f;
  _animated = true;
  _lastTime = timeMs;
  const bool alive = updateParticles(deltaTime);
  updateBoundingBox();
  if (!alive && _destroyable) {
    // Leaves after the scene has finished drawing; the deletion queue holds it until then.
    _leaving = true;
    // The deletion queue takes its own reference, so this must come before the registry gives up
    // its hold below. _leaving keeps later frames from queueing the node twice.
    if (SceneManager && Parent)
      SceneManager->addToDeletionQueue(this);
    // Keep this last: without a parent, the object may no longer exist once the call returns.
    ObjectRegistry::get().destroyObject(getSPKID());
  }
}

// Empty groups and those not computing a box are passed over; if none is left, the box shrinks to
// a point at the origin.
void IRRSystem::updateBoundingBox() {
  bool first = true;
  for (size_t g = 0; g < getNbGroups(); ++g) {
    const Group* group = getGroup(g);
    if (!group->isAABBComputingEnabled() || group->getNbParticles() == 0)
      continue;
    const irr::core::aabbox3d<irr::f32> box(group->getAABBMin(), group->getAABBMax());
    if (first)
      _box = box;
    else
      _box.addInternalBox(box);
    first = false;
  }
  if (first)
    _box.reset(0.0f, 0.0f, 0.0f);
  else if (_worldTransformed) {
    // The scene places the box with the node's transform: bring it back into the node's space.
    irr::core::matrix4 inverse;
    // With the node at x = 10, particles spanning 9 to 11 in the world give a box from -1 to 1. A
    // transform that has no inverse leaves the box in world coordinates.
    if (AbsoluteTransformation.getInverse(inverse))
      inverse.transformBoxEx(_box);
  }
}

void IRRSystem::OnRegisterSceneNode() {
  if (IsVisible && hasParticles() && SceneManager->registerNodeForRendering(this, irr::scene::ESNRP_TRANSPARENT))
    IRRRenderQueue::get().drawAfterTransparentPass(SceneManager);
  // Called even when the system has no particles, since the base class registers the children.
  irr::scene::ISceneNode::OnRegisterSceneNode();
}

void IRRSystem::render() {
  irr::video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
  irr::scene::ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : nullptr;
  if (!driver || !camera)
    return;

  SRenderContext context;
  context.Driver = driver;
  context.World = _worldTransformed ? irr::core::IdentityMatrix : AbsoluteTransformation;

  // The camera's axes, taken from its view matrix, brought into the particles'
  // space: by the inverse of the world transform's linear part, the adjugate
  // over the determinant, whose size the normalisation drops.
  const irr::core::matrix4& w = context.World;
  const Vector3D x(w[0], w[1], w[2]), y(w[4], w[5], w[6]), z(w[8], w[9], w[10]);
  const Vector3D row0 = y.crossProduct(z), row1 = z.crossProduct(x), row2 = x.crossProduct(y);
  const float determinant = x.dotProduct(row0);
  // A transform that flattens space, such as a zero scale on one axis, has no inverse, so nothing
  // is drawn.
  if (std::fabs(determinant) <= FLT_MIN)
    return;
  // The sign must survive the normalisation: with x mirrored the determinant is -1, and camera
  // right (1, 0, 0) has to become (-1, 0, 0) in the particles' space.
  const float sign = determinant > 0.0f ? 1.0f : -1.0f;
  auto toParticles = [&](const Vector3D& v) {
    const Vector3D turned(row0.dotProduct(v), row1.dotProduct(v), row2.dotProduct(v));
    const float lengthSq = turned.getLengthSQ();
    return lengthSq > 0.0f ? turned * (sign / std::sqrt(lengthSq)) : turned;
  };
  const irr::core::matrix4& view = camera->getViewMatrix();
  context.CameraRight = toParticles(Vector3D(view[0], view[4], view[8]));
  context.CameraUp = toParticles(Vector3D(view[1], view[5], view[9]));
  context.CameraLook = toParticles(Vector3D(view[2], view[6], view[10]));
  context.CameraPosition = camera->getAbsolutePosition();

  const irr::video::E_DRIVER_TYPE type = driver->getDriverType();
  context.SoftwareDriver = type == irr::video::EDT_SOFTWARE || type == irr::video::EDT_BURNINGSVIDEO;
  context.PointSprites = !context.SoftwareDriver;
  // Element 5 of a perspective projection is the cotangent of half the vertical field of view. At
  // 90 degrees it is 1, so a 600 pixel viewport gives 300, and one unit at distance 10 covers 30
  // pixels. The near value bounds the distance from below, for a camera sitting on the system.
  const float focal = camera->getProjectionMatrix()[5] * 0.5f * static_cast<float>(driver->getViewPort().getHeight());
  const float distance =
      std::max(camera->getAbsolutePosition().getDistanceFrom(getAbsolutePosition()), camera->getNearValue());
  const float scale = _worldTransformed ? 1.0f : AbsoluteTransformation.getScale().Y;
  context.PixelsPerUnit = focal * scale / distance;

  // In the scene's transparent pass the groups join their renderers' batches,
  // drawn once that pass is over; drawn on its own, the system draws at once.
  const bool batched = SceneManager->getSceneNodeRenderPass() == irr::scene::ESNRP_TRANSPARENT;
  for (size_t g = 0; g < getNbGroups(); ++g) {
    const Group* group = getGroup(g);
    const Renderer* any = group->getRenderer();
    // Groups with no renderer, or one that isn't an IRRRenderer, are skipped.
    if (const IRRRenderer* renderer = any ? any->asIRRRenderer() : nullptr) {
      if (batched)
        renderer->queue(*group, context);
      else
        renderer->render(*group, context);
    }
  }
}

// The copy has no parent, so the caller must attach it to a scene. The animation clock is not
// carried over.
Object* IRRSystem::clone(CopyContext& context) const {
  IRRSystem* copy = new IRRSystem(nullptr, SceneManager, _worldTransformed, ID);
  context.remember(this, copy);
  copy->setShared(isShared());
  copy->copyGroups(*this, context);
  copy->setPosition(getPosition());
  copy->setRotation(getRotation());
  copy->setScale(getScale());
  copy->setVisible(isVisible());
  copy->setName(getName());
  copy->_autoUpdate = _autoUpdate;
  copy->_onlyWhenVisible = _onlyWhenVisible;
  copy->_destroyable = _destroyable;
  copy->_box = _box;
  return copy;
}

// Gives up one reference only; a parent still holding the node keeps it alive.
void IRRSystem::releaseFromRegistry() { drop(); }

void IRRSystem::destroy() { drop(); }

} // namespace IRR
} // namespace SPK
