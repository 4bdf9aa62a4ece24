#ifndef IVROMEL_ENTITIES_ITRANSFORMER_H
#define IVROMEL_ENTITIES_ITRANSFORMER_H

#include <IAnimatedMeshSceneNode.h>

#include <functional>

//! Plays one animated node between key frames and notices when it gets there.
class ITransformer : public irr::scene::IAnimationEndCallBack {
public:
  void OnAnimationEnd(irr::scene::IAnimatedMeshSceneNode* node) override;
  ~ITransformer() override = default;

  //! The node must not be null. Stops any transformation and switches looping off.
  void setNode(irr::scene::IAnimatedMeshSceneNode* node);
  irr::scene::IAnimatedMeshSceneNode* getNode() const { return _animatedNode; }
  bool isTransforming() const { return _transforming; }

  //! From 1 / frame count at the first frame of the transformation up to 1 at its last;
  //! 1 when idle.
  irr::f32 getTransformationProgress() const;

  //! Plays the node from its current frame to keyFrame at 5 frames per second.
  //! Returns whether an animation started.
  bool playToFrame(const irr::s32& keyFrame);

  //! Called each time an animation starts (a transformation sound, say); none by default.
  void setOnTransformationStart(std::function<void()> handler) { _onStart = std::move(handler); }
  const std::function<void()>& getOnTransformationStart() const { return _onStart; }

protected:
  //! The Notice records of a multi-mode transformer, written here so that its template needs no logger.
  static void logModeReached(irr::u32 index);
  static void logModeTargeted(irr::s32 frame);

  bool _transforming = false;
  irr::scene::IAnimatedMeshSceneNode* _animatedNode = nullptr;

private:
  std::function<void()> _onStart;
};

#endif
