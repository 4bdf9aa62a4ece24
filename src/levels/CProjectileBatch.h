#ifndef IVROMEL_LEVELS_CPROJECTILEBATCH_H
#define IVROMEL_LEVELS_CPROJECTILEBATCH_H

#include <IAnimatedMesh.h>
#include <ISceneManager.h>
#include <ISceneNode.h>

#include <vector>

//! Draws many copies of one mesh (its first buffer) in a few draw calls: its owner lists where each copy goes
//! (placed()), and the batch draws the mesh there. Hundreds of bullets then cost what a few meshes cost instead of a
//! draw call each. Beyond FarDistance from the camera, where a bullet is a few pixels across, it is drawn as a pentagon
//! facing the camera as big as its widest section, in the mesh's colours, bright in the middle (which keeps a crowd of
//! them apart): five triangles, and the same dot on the screen.
class CProjectileBatch : public irr::scene::ISceneNode {
public:
  //! Where one copy goes.
  struct SPlace {
    irr::core::vector3df Position;
    //! In degrees, as a scene node's.
    irr::core::vector3df Rotation;
    //! From 0 to 1: the copy's colours mixed that much towards white (a hit).
    irr::f32 Flash = 0.f;
  };

  //! Draws mesh, which outlives the batch's use, where placed() says.
  CProjectileBatch(irr::scene::ISceneManager* scene, irr::scene::IAnimatedMesh* mesh);
  ~CProjectileBatch() override;

  void OnRegisterSceneNode() override;
  void render() override;
  const irr::core::aabbox3df& getBoundingBox() const override { return _box; }
  irr::u32 getMaterialCount() const override { return 1; }
  irr::video::SMaterial& getMaterial(irr::u32) override { return _material; }

  static constexpr irr::f32 FarDistance = 80.f;
  static constexpr irr::u32 DiscSides = 5;

  //! The copies the next frames draw: the owner fills it.
  std::vector<SPlace>& placed() { return _placed; }
  //! Beyond this distance from the camera a copy is a disc (FarDistance unless set); 0: never.
  void setFarDistance(irr::f32 distance) { _farDistance = distance; }

  //! Bullets drawn in the last frame, and how many of them as discs.
  irr::u32 getDrawn() const { return _drawn; }
  irr::u32 getDrawnFar() const { return _drawnFar; }
  //! Copies left out of the last frame because the camera could not see them.
  irr::u32 getCulled() const { return _culled; }

private:
  //! Adds a copy of the mesh, or the disc, placed as the node is; draws when the indices are full.
  void addMesh(const SPlace& place);
  void addDisc(const irr::core::vector3df& centre, const irr::core::vector3df& right, const irr::core::vector3df& up);
  void makeRoom(irr::u32 vertices);
  //! One draw of what was added so far.
  void flush();

  std::vector<SPlace> _placed;
  irr::f32 _farDistance = FarDistance;
  irr::scene::IMeshBuffer* _shape;
  irr::video::SMaterial _material;
  irr::core::aabbox3df _box;
  std::vector<irr::video::S3DVertex> _vertices;
  std::vector<irr::u16> _indices;
  irr::video::IVideoDriver* _driver = nullptr;
  //! The disc: the mesh's brightest colour in the middle, its mean colour at the rim, its radius.
  irr::video::SColor _discCentre, _discRim;
  irr::f32 _discRadius = 1.f;
  //! A sphere about the mesh's origin that holds it however it is turned.
  irr::f32 _reach = 0.f;
  irr::u32 _drawn;
  irr::u32 _drawnFar = 0;
  irr::u32 _culled = 0;
  //! The disc's rim on the unit circle.
  irr::core::vector2df _rim[DiscSides];
};

#endif
