#ifndef IVROMEL_PARTICLES_IRR_IRRSYSTEM_H
#define IVROMEL_PARTICLES_IRR_IRRSYSTEM_H

#include "particles/System.h"

#include <ISceneManager.h>

namespace SPK {
namespace IRR {

//! A particle system as a scene node: it simulates when the scene animates it
//! (by the time passed since its previous animation) and draws its groups in
//! the scene's transparent pass. In a world-transformed system the particles
//! live in world space and only their births follow the node; otherwise they
//! live in the node's space and move with it.
//!
//! A system made by create or by a copy belongs to the object registry (the
//! node's first reference); a parent holds one more. A destroyable system,
//! once its emitters are empty and its last particle has died, leaves the scene
//! and the registry, and is then gone.
class IRRSystem : public irr::scene::ISceneNode, public System {
public:
  static IRRSystem* create(irr::scene::ISceneNode* parent, irr::scene::ISceneManager* sceneManager,
                           bool worldTransformed = true, irr::s32 id = -1);

  bool isWorldTransformed() const { return _worldTransformed; }

  //! Update on animation (the default), and then only while visible if asked.
  void setAutoUpdateEnabled(bool autoUpdate, bool onlyWhenVisible);
  bool isAutoUpdateEnabled() const { return _autoUpdate; }
  bool isUpdateOnlyWhenVisible() const { return _onlyWhenVisible; }

  void setDestroyable(bool destroyable) { _destroyable = destroyable; }
  bool isDestroyable() const { return _destroyable; }

  void OnAnimate(irr::u32 timeMs) override;
  void OnRegisterSceneNode() override;
  //! As the library makes it, kept until the position, rotation or scale changes.
  irr::core::matrix4 getRelativeTransformation() const override;
  //! Made again only when the parent's or the relative transformation changed.
  void updateAbsolutePosition() override;
  void render() override;
  const irr::core::aabbox3d<irr::f32>& getBoundingBox() const override { return _box; }

  //! The scene node's own clone stays in view beside the particle engine's.
  using irr::scene::ISceneNode::clone;
  Object* clone(CopyContext& context) const override;
  void releaseFromRegistry() override;

protected:
  IRRSystem(irr::scene::ISceneNode* parent, irr::scene::ISceneManager* sceneManager, bool worldTransformed,
            irr::s32 id);

  const irr::core::matrix4* getWorldTransform() const override;
  void destroy() override;

private:
  void updateBoundingBox();

  bool _worldTransformed;
  bool _autoUpdate = true;
  bool _onlyWhenVisible = false;
  bool _destroyable = false;
  bool _leaving = false;
  bool _animated = false;
  irr::u32 _lastTime = 0;
  irr::core::aabbox3d<irr::f32> _box;

  //! What the kept transformations were made from.
  struct SPlacement {
    irr::core::vector3df Translation, Rotation, Scale;
    bool operator==(const SPlacement& o) const {
      return Translation == o.Translation && Rotation == o.Rotation && Scale == o.Scale;
    }
  };
  SPlacement placement() const { return SPlacement{RelativeTranslation, RelativeRotation, RelativeScale}; }
  mutable bool _relativeKnown = false;
  mutable SPlacement _relativeOf;
  mutable irr::core::matrix4 _relative;
  bool _absoluteKnown = false;
  SPlacement _absoluteOf;
  irr::core::matrix4 _absoluteParent;
};

} // namespace IRR
} // namespace SPK

#endif
