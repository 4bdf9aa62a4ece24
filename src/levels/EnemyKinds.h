#ifndef IVROMEL_LEVELS_ENEMYKINDS_H
#define IVROMEL_LEVELS_ENEMYKINDS_H

#include "levels/behaviours/KindBehaviours.h"
#include "levels/CombatTypes.h"
#include "levels/SLevel.h"

#include <irrTypes.h>

#include <cstddef>
#include <string_view>
#include <vector>

//! Moves an enemy by one tick (context.TickMs): its position, its yaw, its path time.
typedef void (*TEnemyMove)(SEnemy& enemy, const SCombatContext& context);
//! Called each tick the enemy is loaded (ReloadMs at 0) and the player in play: appends the
//! shots it fires now to shots and returns whether it fired. The combat then reloads it for its
//! fire interval, unless the function set ReloadMs itself.
typedef bool (*TEnemyFire)(SEnemy& enemy, const SCombatContext& context, std::vector<SShot>& shots);
//! Makes the enemies one placed enemy is (a boss and its parts, Parent set to the whole's
//! Id, which is already given); the combat gives the parts their ids after it returns.
typedef void (*TEnemySpawn)(const SEnemy& whole, std::vector<SEnemy>& parts);

//! A number of an enemy kind's own that a level file may give (a path's radius, a speed).
struct SKindParam {
  //! The field's name in the level file; null ends the list.
  const char* Name = nullptr;
  irr::f32 Default = 0.f;
  irr::f32 Low = 0.f;
  irr::f32 High = 0.f;
};

//! The fields of SEnemySpec a level file must give for a kind; the others take the row's
//! defaults.
enum EEnemyField : irr::u32 {
  EEF_LIFE = 1,
  EEF_SCORE = 2,
  EEF_INTERVAL = 4,
  EEF_RANGE = 8,
  EEF_DAMAGE = 16,
  EEF_SPEED = 32
};

//! What sets a kind apart in the loader and the combat.
enum EEnemyTrait : irr::u32 {
  //! Placed by a path and a formation (see SPath), not at x and z: one entry of the level file
  //! is a flight of several.
  EKT_FLIES = 1,
  //! It bursts on touching the craft: its damage once, and it is gone, worth nothing.
  EKT_MINE = 2,
  //! A boss: the level file gives its guns and its phases.
  EKT_BOSS = 4,
  //! A part its whole makes (a boss's gun), never a list of a wave.
  EKT_PART = 8
};

//! One kind of enemy: everything the loader, the combat, the view and the HUD know of it.
struct SEnemyKind {
  //! The list of a wave that holds enemies of this kind in a level file ("turrets").
  const char* Key;
  //! One of them, in messages and on the HUD ("turret").
  const char* Name;
  //! Models, relative to the data folder: near the camera, with fewer triangles far off, and a
  //! few dozen triangles where it is a dozen pixels across or less.
  const char* Mesh;
  const char* FarMesh;
  const char* FaintMesh;
  //! Of its collision sphere.
  irr::f32 Radius;
  //! What it is where the level file says nothing (X and Z are always given).
  SEnemySpec Defaults;
  //! EEnemyField flags of what the file must give.
  irr::u32 Required;
  //! Its row in the table of projectile kinds: what it fires.
  irr::u32 Projectile;
  //! Life it takes from the player for each tick the craft touches it.
  irr::s32 RamDamage;
  TEnemyMove Move;
  TEnemyFire Fire;
  //! Null: the placed enemy is one enemy.
  TEnemySpawn Spawn;
  SKindParam Params[MaxKindParams];
  //! EEnemyTrait flags.
  irr::u32 Traits;
};

//! A projectile kind: its look and how it flies.
struct SProjectileKind {
  const char* Key;
  //! Model, relative to the data folder.
  const char* Mesh;
  irr::f32 Radius;
  //! A shootable one (a missile) takes that many hits of the player's shots' damage.
  irr::s32 Life;
  bool Shootable;
  //! Turns towards its target by at most this many degrees a tick; 0 flies straight.
  irr::f32 TurnPerTick;
  //! It goes up after this long (0: it flies until it leaves the arena).
  irr::u32 LifetimeMs;
  //! Drawn by the view's batch of its kind rather than as a node of its own.
  bool Batched;
  //! The sound of its firing, relative to the data folder.
  const char* Sound;
};

//! The projectile kinds the combat itself fires: the player's gun and missiles, and the two the
//! first enemy kinds fire.
enum EProjectileRow : irr::u32 { EPR_PLAYER_BULLET = 0, EPR_PLAYER_MISSILE, EPR_ENEMY_BULLET, EPR_ENEMY_MISSILE };

//! The enemy kinds whose rows others name.
enum EEnemyRow : irr::u32 {
  EER_TURRET = 0,
  EER_LAUNCHER = 1,
  EER_FIGHTER = 2,
  EER_GUNBOAT = 3,
  EER_DRONE = 4,
  EER_BOSS = 5,
  EER_BOSS_GUN = 6
};

//! The table of enemy kinds, row i for kind i.
const SEnemyKind* enemyKinds();
std::size_t enemyKindCount();
//! The kind's row; null for a number that is no row.
const SEnemyKind* enemyKind(irr::u32 kind);
//! The row whose Key that is, or enemyKindCount().
irr::u32 enemyKindKeyed(std::string_view key);

const SProjectileKind* projectileKinds();
std::size_t projectileKindCount();
const SProjectileKind* projectileKind(irr::u32 kind);

//! The plain behaviours the first kinds use, for new rows to reuse.
namespace behaviour {

//! Stands where it was placed and turns towards the player by at most TurnPerTick degrees a tick.
void turnTowardsPlayer(SEnemy& enemy, const SCombatContext& context);
//! One shot of its kind's projectile straight ahead from its muzzle, when the player is in range
//! and at most AimCone degrees off its heading.
bool fireAhead(SEnemy& enemy, const SCombatContext& context, std::vector<SShot>& shots);

constexpr irr::f32 TurnPerTick = 5.f;
constexpr irr::f32 AimCone = 4.f;

//! The heading of a yaw, in the horizontal plane.
irr::core::vector3df headingOf(irr::f32 yawDegrees);
//! The yaw change in (-180, 180] that turns from yawDegrees towards the point.
irr::f32 turnTowards(const irr::core::vector3df& from, irr::f32 yawDegrees, const irr::core::vector3df& point);
irr::f32 flatDistance(const irr::core::vector3df& a, const irr::core::vector3df& b);

} // namespace behaviour

#endif
