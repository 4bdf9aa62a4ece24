#ifndef IVROMEL_GAME_LEVEL_CPROJECTILEBATCH_H
#define IVROMEL_GAME_LEVEL_CPROJECTILEBATCH_H

#include <IAnimatedMeshSceneNode.h>
#include <ISceneManager.h>

#include <vector>

class IFleet;

//! Draws every bullet of a fleet with one mesh in a few draw calls: each bullet's node stays
//! without a mesh of its own and gives its position and rotation, and the batch draws the mesh
//! there. Hundreds of bullets then cost what a few meshes cost instead of a draw call each.
//! Beyond FarDistance from the camera, where a bullet is a few pixels across, it is drawn as a
//! disc facing the camera in the mesh's colours, bright in the middle: a twentieth of the
//! triangles, and the same dot on the screen.
class CProjectileBatch : public irr::scene::ISceneNode {
public:
  //! Draws the bullets of fleet (the visible ones) with mesh; both outlive the batch's use.
  CProjectileBatch(irr::scene::ISceneManager* scene, const IFleet* fleet, irr::scene::IAnimatedMesh* mesh);
  ~CProjectileBatch() override;

  void OnRegisterSceneNode() override;
  void render() override;
  const irr::core::aabbox3df& getBoundingBox() const override { return _box; }
  irr::u32 getMaterialCount() const override { return 1; }
  irr::video::SMaterial& getMaterial(irr::u32) override { return _material; }

  static constexpr irr::f32 FarDistance = 80.f;
  static constexpr irr::u32 DiscSides = 6;

  //! Bullets drawn in the last frame, and how many of them as discs.
  irr::u32 getDrawn() const { return _drawn; }
  irr::u32 getDrawnFar() const { return _drawnFar; }

private:
  //! Adds a copy of the mesh, or the disc, placed as the node is; draws when the indices are full.
  void addMesh(const irr::scene::IAnimatedMeshSceneNode* node);
  void addDisc(const irr::core::vector3df& centre, const irr::core::vector3df& right, const irr::core::vector3df& up);
  void makeRoom(irr::u32 vertices);
  //! One draw of what was added so far.
  void flush();

  const IFleet* _fleet;
  irr::scene::IMeshBuffer* _shape;
  irr::video::SMaterial _material;
  irr::core::aabbox3df _box;
  std::vector<irr::video::S3DVertex> _vertices;
  std::vector<irr::u16> _indices;
  irr::video::IVideoDriver* _driver = nullptr;
  //! The disc: the mesh's brightest colour in the middle, its mean colour at the rim, its radius.
  irr::video::SColor _discCentre, _discRim;
  irr::f32 _discRadius = 1.f;
  irr::u32 _drawn;
  irr::u32 _drawnFar = 0;
  //! The disc's rim on the unit circle.
  irr::core::vector2df _rim[DiscSides];
};

#endif
