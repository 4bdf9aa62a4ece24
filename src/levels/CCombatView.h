#ifndef IVROMEL_LEVELS_CCOMBATVIEW_H
#define IVROMEL_LEVELS_CCOMBATVIEW_H

#include "levels/CCombat.h"

#include <IAnimatedMesh.h>
#include <IAnimatedMeshSceneNode.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>

#include <unordered_map>
#include <vector>

class CProjectileBatch;

//! The scene of a combat: the enemies of each kind in three batches, of its mesh near the camera,
//! of its distant mesh far off and of its faint mesh where it is a few pixels across, a node for each missile, and one
//! batch for each kind of bullet. sync places, makes, moves and removes them after the combat; the view owns them and
//! removes them when it goes. The meshes come from the tables of kinds.
class CCombatView {
public:
  //! Beyond this distance from the camera, on a screen 600 pixels high (proportionally farther
  //! on a taller one), an enemy is under about 30 pixels across and its distant mesh shows.
  static constexpr irr::f32 DistantFrom = 110.f;
  static constexpr irr::f32 DistantFromHeight = 600.f;
  //! Under this many pixels across, an enemy shows its faint mesh.
  static constexpr irr::f32 FaintAcross = 12.f;

  //! Where an enemy of that collision radius is FaintAcross pixels across on a screen that many
  //! pixels high through a lens of that vertical field of view (radians); never nearer than where
  //! the distant mesh shows.
  static irr::f32 faintFrom(irr::f32 radius, irr::f32 screenHeight, irr::f32 fieldOfView);

  //! Loads every kind's meshes (a Warning for one that is missing) and adds the bullet batches.
  explicit CCombatView(irr::scene::ISceneManager* scene);
  ~CCombatView();
  CCombatView(const CCombatView&) = delete;
  CCombatView& operator=(const CCombatView&) = delete;

  //! The nodes as the combat stands, seen from eye.
  void sync(const CCombat& combat, const irr::core::vector3df& eye);
  //! The collision spheres in lines: the craft's (while it is in play) and the player's shots in
  //! green, the enemies and their shots in red.
  void drawHitboxes(irr::video::IVideoDriver* driver, const CCombat& combat) const;

  //! Whether the enemies are drawn in their kind's batches (the default) or as a node each (the
  //! node of an enemy is then nodeOf its id).
  void setBatchedEnemies(bool batched) { _batchedEnemies = batched; }

  //! The enemy of that id is drawn with its colours that much towards white (0 to 1) until told
  //! otherwise or it is gone.
  void setFlash(irr::u32 enemyId, irr::f32 amount);
  //! The batches of an enemy kind's near, far and faint meshes, or null.
  CProjectileBatch* nearBatchOf(irr::u32 enemyKind) const;
  CProjectileBatch* farBatchOf(irr::u32 enemyKind) const;
  CProjectileBatch* faintBatchOf(irr::u32 enemyKind) const;

  //! The node of the missile (or unbatched enemy) of that id, or null.
  irr::scene::IAnimatedMeshSceneNode* nodeOf(irr::u32 id) const;
  std::size_t nodeCount() const { return _nodes.size(); }
  //! The batch of a batched projectile kind, or null.
  CProjectileBatch* batchOf(irr::u32 projectileKind) const;

private:
  irr::scene::IAnimatedMeshSceneNode* node(irr::u32 id, irr::scene::IAnimatedMesh* mesh);

  irr::scene::ISceneManager* _scene;
  //! Row by row of the kind tables.
  std::vector<irr::scene::IAnimatedMesh*> _near, _far, _faint, _projectileMeshes;
  //! In the order of EPickup.
  std::vector<irr::scene::IAnimatedMesh*> _pickups;
  std::vector<CProjectileBatch*> _batches, _nearEnemies, _farEnemies, _faintEnemies;
  //! Squared, kind by kind: beyond it the faint mesh shows.
  std::vector<irr::f32> _faintFrom;
  std::unordered_map<irr::u32, irr::f32> _flash;
  bool _batchedEnemies = true;
  std::unordered_map<irr::u32, irr::scene::IAnimatedMeshSceneNode*> _nodes;
  //! Ids seen in this sync: the nodes of the others go.
  std::unordered_map<irr::u32, bool> _seen;
};

#endif
