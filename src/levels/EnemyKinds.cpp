/*
 * Holds one constant row per enemy kind and per projectile kind, the lookups into both tables, and
 * plain behaviours that rows point to. A row carries its functions as pointers, so code that has
 * an enemy's Kind finds the row and calls through it. The loader copies a row's Defaults for an
 * enemy, then lays the level file's values over them. Row numbers link everything: EEnemyRow and
 * EProjectileRow name rows by position, so the order here must match those enums.
 */
#include "levels/EnemyKinds.h"

#include <vector2d.h>
#include <vector3d.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Life, score, interval and range keep what SEnemySpec starts with, so a row built from this
// overload needs Placing to make the file give them.
SEnemySpec defaults(irr::s32 damage, irr::f32 shotSpeed, SFirePattern pattern = SFirePattern(), irr::f32 drop = 0.f) {
  SEnemySpec placement;
  placement.Damage = damage;
  placement.ShotSpeed = shotSpeed;
  placement.Pattern = pattern;
  placement.DropChance = drop;
  return placement;
}

//! A flying or moving kind's defaults beyond the shots: life, score, interval and range.
SEnemySpec defaults(irr::s32 life, irr::s32 score, irr::u32 intervalMs, irr::f32 range, irr::s32 damage,
                    irr::f32 shotSpeed, SFirePattern pattern, irr::f32 drop) {
  SEnemySpec placement = defaults(damage, shotSpeed, pattern, drop);
  placement.Life = life;
  placement.Score = score;
  placement.FireIntervalMs = intervalMs;
  placement.Range = range;
  return placement;
}

// Damage, speed and drop stay optional: a turret entry without them gets 8, 45 and 0.1 from its
// row.
const irr::u32 Placing = EEF_LIFE | EEF_SCORE | EEF_INTERVAL | EEF_RANGE;

// A turret's bullets hurt less and fly faster than a launcher's missiles. A fighter fires
// single aimed shots, a gunboat spreads, a drone does not fire but bursts on the craft; a boss
// is a hull that fires in its later phases and guns that each fire in their own pattern.
const SEnemyKind Kinds[] = {
    {"turrets",
     "turret",
     "models/turret.b3d",
     "models/turret_far.b3d",
     "models/turret_faint.b3d",
     3.f,
     defaults(8, 45.f, {}, 0.1f),
     Placing,
     EPR_ENEMY_BULLET,
     1,
     behaviour::turnTowardsPlayer,
     behaviour::fireAhead,
     nullptr,
     {},
     0},
    {"launchers",
     "launcher",
     "models/launcher.b3d",
     "models/launcher_far.b3d",
     "models/launcher_faint.b3d",
     3.2f,
     defaults(20, 30.f, {}, 0.25f),
     Placing,
     EPR_ENEMY_MISSILE,
     1,
     behaviour::turnTowardsPlayer,
     behaviour::fireAhead,
     nullptr,
     {},
     0},
    {"fighters",
     "fighter",
     "models/fighter.b3d",
     "models/fighter_far.b3d",
     "models/fighter_faint.b3d",
     2.5f,
     defaults(10, 100, 2000, 130.f, 6, 50.f, {SFirePattern::Aimed, 1, 0.f, 150}, 0.12f),
     0,
     EPR_ENEMY_BULLET,
     5,
     behaviour::flyFormation,
     behaviour::fireFighter,
     nullptr,
     {},
     EKT_FLIES},
    {"gunboats",
     "gunboat",
     "models/gunboat.b3d",
     "models/gunboat_far.b3d",
     "models/gunboat_faint.b3d",
     4.5f,
     defaults(60, 400, 2200, 150.f, 7, 38.f, {SFirePattern::Spread, 3, 30.f, 150}, 0.5f),
     0,
     EPR_ENEMY_BULLET,
     2,
     behaviour::weave,
     behaviour::fireGunboat,
     nullptr,
     {{"hold", 90.f, 20.f, 300.f},
      {"amplitude", 10.f, 0.f, 20.f},
      {"period", 4.f, 0.5f, 30.f},
      {"pace", 12.f, 1.f, 60.f},
      {"strafe", 0.f, 0.f, 1.f}},
     0},
    {"drones",
     "drone",
     "models/drone.b3d",
     "models/drone_far.b3d",
     "models/drone_faint.b3d",
     2.f,
     defaults(8, 80, 1000, 1.f, 18, 1.f, {}, 0.08f),
     0,
     EPR_ENEMY_BULLET,
     0,
     behaviour::home,
     nullptr,
     nullptr,
     {{"pace", 14.f, 1.f, 60.f}, {"turn", 90.f, 5.f, 720.f}},
     EKT_MINE},
    {"bosses",
     "boss",
     "models/boss_hull.b3d",
     "models/boss_hull_far.b3d",
     "models/boss_hull_faint.b3d",
     boss::HullRadius,
     defaults(300, 3000, 2000, 400.f, 8, 40.f, {SFirePattern::Ring, 12, 0.f, 150}, 1.f),
     0,
     EPR_ENEMY_BULLET,
     3,
     behaviour::moveBoss,
     behaviour::fireBossHull,
     behaviour::spawnBoss,
     {},
     EKT_BOSS},
    {"boss guns",
     "boss gun",
     "models/boss_gun.b3d",
     "models/boss_gun_far.b3d",
     "models/boss_gun_faint.b3d",
     boss::GunRadius,
     defaults(60, 200, 1500, 400.f, 8, 40.f, {}, 0.5f),
     0,
     EPR_ENEMY_BULLET,
     3,
     behaviour::turnTowardsPlayer,
     behaviour::fireBossGun,
     nullptr,
     {},
     EKT_PART},
};

// In EProjectileRow's order, because the enemy rows refer to these by number; a row put in the
// middle would shift the later ones.
const SProjectileKind Projectiles[] = {
    {"player bullet", "models/bullet_player.b3d", 2.f, 1, false, 0.f, 0, true, "sounds/shot.ogg"},
    {"player missile", "models/missile.b3d", 1.5f, 1, false, 5.f, 4000, false, "sounds/missile.ogg"},
    {"enemy bullet", "models/bullet_enemy.b3d", 1.f, 1, false, 0.f, 0, true, "sounds/shot.ogg"},
    // An enemy missile can be shot down.
    {"enemy missile", "models/missile.b3d", 1.5f, 5, true, 5.f, 6000, false, "sounds/missile.ogg"},
};

} // namespace

const SEnemyKind* enemyKinds() { return Kinds; }
std::size_t enemyKindCount() { return std::size(Kinds); }
// With seven rows, 0 to 6 give a row; 7, which enemyKindKeyed gives for an unknown key, gives
// null.
const SEnemyKind* enemyKind(irr::u32 kind) { return kind < std::size(Kinds) ? &Kinds[kind] : nullptr; }

irr::u32 enemyKindKeyed(std::string_view key) {
  // Compares the plural Key exactly: "turrets" gives 0, while "turret" finds nothing and gives the
  // distance to the end, 7.
  const auto found =
      std::find_if(std::begin(Kinds), std::end(Kinds), [&](const SEnemyKind& k) { return key == k.Key; });
  return static_cast<irr::u32>(found - std::begin(Kinds));
}

const SProjectileKind* projectileKinds() { return Projectiles; }
std::size_t projectileKindCount() { return std::size(Projectiles); }
const SProjectileKind* projectileKind(irr::u32 kind) {
  return kind < std::size(Projectiles) ? &Projectiles[kind] : nullptr;
}

namespace behaviour {

irr::core::vector3df headingOf(irr::f32 yawDegrees) {
  // Yaw 0 looks along +Z and 90 along +X; the result has length 1, so it can be scaled by a
  // distance directly.
  const irr::f32 yaw = yawDegrees * irr::core::DEGTORAD;
  return irr::core::vector3df(std::sin(yaw), 0.f, std::cos(yaw));
}

irr::f32 turnTowards(const irr::core::vector3df& from, irr::f32 yawDegrees, const irr::core::vector3df& point) {
  // Both angles lie in 0 to 360, so one correction finds the short way round: from yaw 350 to a
  // point at 10 the difference is -340, which becomes 20.
  irr::f32 change = (point - from).getHorizontalAngle().Y - yawDegrees;
  if (change > 180.f)
    change -= 360.f;
  else if (change < -180.f)
    change += 360.f;
  return change;
}

irr::f32 flatDistance(const irr::core::vector3df& a, const irr::core::vector3df& b) {
  return irr::core::vector2df(a.X - b.X, a.Z - b.Z).getLength();
}

void turnTowardsPlayer(SEnemy& enemy, const SCombatContext& context) {
  if (!context.PlayerInPlay)
    return;
  // Yaw 358 with the player at 10 wants a change of 12, is held to 5 and gives 363, which the loop
  // below brings back to 3; turnTowards counts on a yaw kept in that range.
  irr::f32 yaw =
      enemy.Yaw + std::clamp(turnTowards(enemy.Position, enemy.Yaw, context.Player), -TurnPerTick, TurnPerTick);
  while (yaw < 0.f)
    yaw += 360.f;
  while (yaw > 360.f)
    yaw -= 360.f;
  enemy.Yaw = yaw;
}

bool fireAhead(SEnemy& enemy, const SCombatContext& context, std::vector<SShot>& shots) {
  // The shot follows the heading, not the line to the player, hence the narrow cone: 4 degrees off
  // at 100 units passes about 7 units beside the player. ReloadMs is left alone, so the combat
  // applies the fire interval.
  if (flatDistance(enemy.Position, context.Player) > enemy.Placed.Range ||
      std::fabs(turnTowards(enemy.Position, enemy.Yaw, context.Player)) > AimCone)
    return false;
  const SEnemyKind* kind = enemyKind(enemy.Kind);
  SShot shot;
  shot.Projectile = kind->Projectile;
  shot.Direction = headingOf(enemy.Yaw);
  // Starts one unit outside the enemy's own collision sphere: a turret of radius 3 fires from 4
  // units ahead of its centre.
  shot.From = enemy.Position + shot.Direction * (kind->Radius + 1.f);
  shot.Speed = enemy.Placed.ShotSpeed;
  shot.Damage = enemy.Placed.Damage;
  shots.push_back(shot);
  return true;
}

} // namespace behaviour
