/*
 * Carries the state of a CCombat into the Irrlicht scene. The constructor loads the meshes into
 * vectors indexed by kind, and sync and the batch accessors use the same index. On each call sync
 * empties the batches, fills them again from the enemies and projectiles, and moves a node for
 * whatever is not batched. Ids met on the way go into _seen, and what _nodes and _flash hold for
 * other ids is swept out at the end. drawHitboxes reads the combat directly and needs no sync
 * before it.
 */
#include "levels/CCombatView.h"

#include "corvane/data/CheckedLoad.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "levels/behaviours/PowerUps.h"
#include "levels/CProjectileBatch.h"
#include "levels/EnemyKinds.h"

#include <ICameraSceneNode.h>
#include <IFileSystem.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>

namespace {

// A null path gives null without a log entry, so a kind may leave a mesh out; a path that fails to
// load gives null and a Warning.
irr::scene::IAnimatedMesh* meshAt(irr::scene::ISceneManager* scene, const char* path) {
  if (!path)
    return nullptr;
  irr::scene::IAnimatedMesh* mesh = cvn::checkedMesh(scene, path);
  if (!mesh)
    cvn::Logger::log(cvn::Warning) << "could not load mesh [" << path << "]";
  return mesh;
}

} // namespace

// Each mesh vector gets one entry per row of its table, even where that entry is null or borrowed,
// so that a kind's number stays its index.
CCombatView::CCombatView(irr::scene::ISceneManager* scene) : _scene(scene) {
  const auto batch = [scene](irr::scene::IAnimatedMesh* mesh) {
    CProjectileBatch* made = new CProjectileBatch(scene, mesh);
    // The view places near and far itself.
    made->setFarDistance(0.f);
    // The scene holds it; the view removes it.
    made->drop();
    return made;
  };
  // Kind 0 tries its own files whether or not they exist, because front() needs an entry before a
  // later kind can borrow it.
  for (std::size_t k = 0; k < enemyKindCount(); ++k) {
    // A kind whose model is not made yet shows as a turret.
    const bool made = k == 0 || scene->getFileSystem()->existFile(enemyKinds()[k].Mesh);
    _near.push_back(made ? meshAt(scene, enemyKinds()[k].Mesh) : _near.front());
    // A missing far mesh falls back on the near one and a missing faint mesh on the far one, so
    // with both missing the near mesh serves at all three distances.
    irr::scene::IAnimatedMesh* far = made ? meshAt(scene, enemyKinds()[k].FarMesh) : _far.front();
    _far.push_back(far ? far : _near.back());
    irr::scene::IAnimatedMesh* faint = made ? meshAt(scene, enemyKinds()[k].FaintMesh) : _faint.front();
    _faint.push_back(faint ? faint : _far.back());
    _nearEnemies.push_back(batch(_near.back()));
    _farEnemies.push_back(batch(_far.back()));
    _faintEnemies.push_back(batch(_faint.back()));
  }
  // A pickup whose model is not made yet shows as a missile.
  for (const char* mesh : PickupMeshes)
    _pickups.push_back(meshAt(scene, scene->getFileSystem()->existFile(mesh) ? mesh : "models/missile.b3d"));
  for (std::size_t p = 0; p < projectileKindCount(); ++p) {
    const SProjectileKind& kind = projectileKinds()[p];
    _projectileMeshes.push_back(meshAt(scene, kind.Mesh));
    // An unbatched kind keeps its null in _batches; sync takes that null as the sign to give the
    // shot a node.
    CProjectileBatch* batch = nullptr;
    if (kind.Batched) {
      batch = new CProjectileBatch(scene, _projectileMeshes.back());
      // The scene holds it; the view removes it.
      batch->drop();
    }
    _batches.push_back(batch);
  }
}

irr::f32 CCombatView::faintFrom(irr::f32 radius, irr::f32 screenHeight, irr::f32 fieldOfView) {
  const irr::f32 distant = DistantFrom * screenHeight / DistantFromHeight;
  const irr::f32 slope = std::tan(std::clamp(fieldOfView, 0.01f, 3.f) * 0.5f);
  // Across the screen, a sphere at distance d covers radius / (d * slope) of half its height.
  return std::max(distant, radius * screenHeight / (FaintAcross * slope));
}

// The scene manager must still be alive here, since remove takes each node out of its parent.
// Unbatched projectile kinds have a null in _batches, hence the check.
CCombatView::~CCombatView() {
  for (const auto& node : _nodes)
    node.second->remove();
  for (const std::vector<CProjectileBatch*>* batches : {&_batches, &_nearEnemies, &_farEnemies, &_faintEnemies})
    for (CProjectileBatch* batch : *batches)
      if (batch)
        batch->remove();
}

// Marks the id as seen, which keeps its node through the sweep at the end of sync. The reference
// points into _nodes, so assigning a new node also stores it. The mesh is changed only when it
// differs, as when an enemy crosses into another distance band.
irr::scene::IAnimatedMeshSceneNode* CCombatView::node(irr::u32 id, irr::scene::IAnimatedMesh* mesh) {
  _seen[id] = true;
  irr::scene::IAnimatedMeshSceneNode*& node = _nodes[id];
  if (!node)
    node = _scene->addAnimatedMeshSceneNode(mesh, nullptr, -1);
  else if (mesh && node->getMesh() != mesh)
    node->setMesh(mesh);
  return node;
}

// Enemies, projectiles and pickups share _nodes and _seen, so their ids must differ from one
// another: two things with one id would fight over one node.
void CCombatView::sync(const CCombat& combat, const irr::core::vector3df& eye) {
  _seen.clear();
  // A software renderer pays for every triangle, and the enemies were a sixth of a busy frame.
  const irr::video::IVideoDriver* driver = _scene->getVideoDriver();
  const irr::f32 height = driver ? static_cast<irr::f32>(driver->getScreenSize().Height) : DistantFromHeight;
  // The limit grows with the screen: 110 at 600 pixels high, 220 at 1200.
  const irr::f32 distant = DistantFrom * height / DistantFromHeight;
  const irr::scene::ICameraSceneNode* camera = _scene->getActiveCamera();
  const irr::f32 fieldOfView = camera ? camera->getFOV() : irr::core::PI / 2.5f;
  _faintFrom.resize(enemyKindCount());
  // Kept squared so that the loop over the enemies can compare squared distances and take no
  // roots.
  for (std::size_t k = 0; k < _faintFrom.size(); ++k) {
    const irr::f32 from = faintFrom(enemyKinds()[k].Radius, height, fieldOfView);
    _faintFrom[k] = from * from;
  }
  // The lists must be emptied before the loops below, which only append; otherwise the last sync's
  // enemies and shots would be drawn again.
  for (const std::vector<CProjectileBatch*>* batches : {&_batches, &_nearEnemies, &_farEnemies, &_faintEnemies})
    for (CProjectileBatch* batch : *batches)
      if (batch)
        batch->placed().clear();
  for (const SEnemy& enemy : combat.enemies()) {
    if (enemy.Kind >= _near.size())
      continue;
    const irr::f32 away = enemy.Position.getDistanceFromSQ(eye);
    // The farthest band is tested first. As faintFrom never returns less than the distant limit,
    // what passes the second test lies between the two.
    const std::size_t detail = away > _faintFrom[enemy.Kind] ? 2 : away > distant * distant ? 1 : 0;
    const irr::core::vector3df rotation(0.f, enemy.Yaw, 0.f);
    if (!_batchedEnemies) {
      irr::scene::IAnimatedMeshSceneNode* shown = node(enemy.Id, (detail == 2   ? _faint
                                                                  : detail == 1 ? _far
                                                                                : _near)[enemy.Kind]);
      shown->setPosition(enemy.Position);
      shown->setRotation(rotation);
      continue;
    }
    const auto flash = _flash.find(enemy.Id);
    // A batched enemy has no call to node() to mark it, so it is marked here; without this its
    // flash would be erased below.
    _seen[enemy.Id] = true;
    (detail == 2   ? _faintEnemies
     : detail == 1 ? _farEnemies
                   : _nearEnemies)[enemy.Kind]
        ->placed()
        .push_back({enemy.Position, rotation, flash == _flash.end() ? 0.f : flash->second});
  }
  for (const SProjectile& shot : combat.projectiles()) {
    if (shot.Kind >= _batches.size())
      continue;
    // The gun's bullets fly as they leave the gun; the others point where they go.
    const irr::core::vector3df rotation =
        shot.Kind == EPR_PLAYER_BULLET ? irr::core::vector3df() : shot.Direction.getHorizontalAngle();
    // Batched shots are not marked as seen, since they own nothing in _nodes.
    if (CProjectileBatch* batch = _batches[shot.Kind]) {
      batch->placed().push_back({shot.Position, rotation});
      continue;
    }
    irr::scene::IAnimatedMeshSceneNode* shown = node(shot.Id, _projectileMeshes[shot.Kind]);
    shown->setPosition(shot.Position);
    shown->setRotation(rotation);
  }
  for (const SPickup& pickup : combat.pickups()) {
    // Kinds above 2 show the third pickup mesh.
    irr::scene::IAnimatedMeshSceneNode* shown = node(pickup.Id, _pickups[std::min<std::size_t>(pickup.Kind, 2)]);
    shown->setPosition(pickup.Position);
    // Turning, so that it catches the eye.
    shown->setRotation(irr::core::vector3df(0.f, static_cast<irr::f32>(pickup.AgeMs % 2000) * 0.18f, 0.f));
  }
  // Ids that were not seen lose their flash, so the map does not grow with enemies that are gone.
  // erase returns the next iterator, as the erased one is no longer valid.
  for (auto it = _flash.begin(); it != _flash.end();)
    it = _seen.count(it->first) ? std::next(it) : _flash.erase(it);
  for (auto it = _nodes.begin(); it != _nodes.end();) {
    if (_seen.count(it->first)) {
      ++it;
      continue;
    }
    // The node leaves the scene before its map entry goes, while the pointer to it is still at
    // hand.
    it->second->remove();
    it = _nodes.erase(it);
  }
}

// An amount of zero or less erases the entry, so _flash holds positive amounts only and sync reads
// a missing id as 0.
void CCombatView::setFlash(irr::u32 enemyId, irr::f32 amount) {
  if (amount > 0.f)
    _flash[enemyId] = amount;
  else
    _flash.erase(enemyId);
}

CProjectileBatch* CCombatView::nearBatchOf(irr::u32 enemyKind) const {
  return enemyKind < _nearEnemies.size() ? _nearEnemies[enemyKind] : nullptr;
}

CProjectileBatch* CCombatView::farBatchOf(irr::u32 enemyKind) const {
  return enemyKind < _farEnemies.size() ? _farEnemies[enemyKind] : nullptr;
}

CProjectileBatch* CCombatView::faintBatchOf(irr::u32 enemyKind) const {
  return enemyKind < _faintEnemies.size() ? _faintEnemies[enemyKind] : nullptr;
}

// Looks up with find, because operator[] would insert a null node for an unknown id.
irr::scene::IAnimatedMeshSceneNode* CCombatView::nodeOf(irr::u32 id) const {
  const auto found = _nodes.find(id);
  return found == _nodes.end() ? nullptr : found->second;
}

CProjectileBatch* CCombatView::batchOf(irr::u32 projectileKind) const {
  return projectileKind < _batches.size() ? _batches[projectileKind] : nullptr;
}

// Lines are given in world coordinates under an identity world matrix, so the view and projection
// of the camera must already be set on the driver. The depth test always passes, which lets the
// spheres show through the models.
void CCombatView::drawHitboxes(irr::video::IVideoDriver* driver, const CCombat& combat) const {
  irr::video::SMaterial material;
  material.Lighting = false;
  material.ZBuffer = irr::video::ECFN_ALWAYS;
  driver->setMaterial(material);
  driver->setTransform(irr::video::ETS_WORLD, irr::core::matrix4());
  const irr::u32 segments = 20;
  // Draws three circles about the centre, one in each axis plane, from 20 steps of 18 degrees: 60
  // lines for a sphere.
  const auto sphere = [&](const irr::core::vector3df& centre, irr::f32 r, irr::video::SColor colour) {
    for (irr::u32 i = 0; i < segments; ++i) {
      const irr::f32 a = irr::core::PI * 2.f * i / segments, b = irr::core::PI * 2.f * (i + 1) / segments;
      const irr::f32 ca = std::cos(a) * r, sa = std::sin(a) * r, cb = std::cos(b) * r, sb = std::sin(b) * r;
      driver->draw3DLine(centre + irr::core::vector3df(ca, 0, sa), centre + irr::core::vector3df(cb, 0, sb), colour);
      driver->draw3DLine(centre + irr::core::vector3df(ca, sa, 0), centre + irr::core::vector3df(cb, sb, 0), colour);
      driver->draw3DLine(centre + irr::core::vector3df(0, ca, sa), centre + irr::core::vector3df(0, cb, sb), colour);
    }
  };
  const irr::video::SColor ours(255, 80, 255, 120), theirs(255, 255, 90, 60);
  if (combat.player().InPlay)
    sphere(combat.player().Position, combat.craft().handling().Radius, ours);
  for (const SProjectile& shot : combat.projectiles())
    sphere(shot.Position, shot.Radius, shot.FromPlayer ? ours : theirs);
  for (const SEnemy& enemy : combat.enemies())
    sphere(enemy.Position, enemyKind(enemy.Kind)->Radius, theirs);
}
