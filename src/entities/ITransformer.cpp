/*
 * Runs one-shot animations on a node and tracks whether one is under way. playToFrame registers
 * this object as the node's end callback and raises the flag; OnAnimationEnd lowers it again. A
 * node must be set before playToFrame.
 */
#include "entities/ITransformer.h"

#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"

#include <IAnimatedMeshSceneNode.h>

#include <cassert>

namespace {
const irr::f32 TransformationSpeed = 5.f;
}

void ITransformer::OnAnimationEnd(irr::scene::IAnimatedMeshSceneNode*) {
  _transforming = false;
  if (_animatedNode)
    _animatedNode->setAnimationEndCallback(0);
}

// Looping must be off, because Irrlicht reports the end of an animation only for a node that does
// not loop.
void ITransformer::setNode(irr::scene::IAnimatedMeshSceneNode* node) {
  assert(node);
  _animatedNode = node;
  _transforming = false;
  _animatedNode->setLoopMode(false);
}

irr::f32 ITransformer::getTransformationProgress() const {
  if (!_transforming)
    return 1.f;
  const irr::f32 frame = _animatedNode->getFrameNr();
  const irr::s32 start = _animatedNode->getStartFrame();
  const irr::s32 end = _animatedNode->getEndFrame();
  const irr::f32 count = static_cast<irr::f32>(end - start + 1);
  if (_animatedNode->getAnimationSpeed() > 0.f)
    return (frame - start + 1.f) / count;
  // Played backwards, progress is measured from the end frame: 12 down to 3 starts at 0.1 and
  // reaches 1 at frame 3.
  return (end - frame + 1.f) / count;
}

bool ITransformer::playToFrame(const irr::s32& keyFrame) {
  const irr::s32 current = static_cast<irr::s32>(_animatedNode->getFrameNr());
  if (keyFrame == current) {
    cvn::Logger::log(cvn::Warning) << "Frames are equal";
    return false;
  }
  // Set before setFrameLoop, which starts at the end frame when the speed is negative.
  _animatedNode->setAnimationSpeed(keyFrame < current ? -TransformationSpeed : TransformationSpeed);
  if (!_animatedNode->setFrameLoop(current, keyFrame)) {
    cvn::Logger::log(cvn::Warning) << "setFrameLoop returned false for animation" << current << " to " << keyFrame;
    return false;
  }
  // Callback and flag are in place before the handler runs, so the handler already sees a
  // transformation in progress.
  _animatedNode->setAnimationEndCallback(this);
  _transforming = true;
  if (_onStart)
    _onStart();
  return true;
}

void ITransformer::logModeReached(irr::u32 index) {
  cvn::Logger::log(cvn::Notice) << "IMultiMode transformation finished. Current mode [" << index << "]";
}

void ITransformer::logModeTargeted(irr::s32 frame) {
  cvn::Logger::log(cvn::Notice) << "Targetting mode ["
                                << "] -- Frame [" << frame << "]";
}
