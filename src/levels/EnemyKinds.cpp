#include "levels/EnemyKinds.h"

#include <vector2d.h>
#include <vector3d.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

SEnemySpec defaults(irr::s32 damage, irr::f32 shotSpeed) {
  SEnemySpec spec;
  spec.Damage = damage;
  spec.ShotSpeed = shotSpeed;
  return spec;
}

const irr::u32 Placing = EEF_LIFE | EEF_SCORE | EEF_INTERVAL | EEF_RANGE;

// A turret's bullets hurt less and fly faster than a launcher's missiles.
const SEnemyKind Kinds[] = {
    {"turrets",
     "turret",
     "models/turret.b3d",
     "models/turret_far.b3d",
     3.f,
     defaults(8, 45.f),
     Placing,
     EPR_ENEMY_BULLET,
     1,
     behaviour::turnTowardsPlayer,
     behaviour::fireAhead,
     nullptr,
     {}},
    {"launchers",
     "launcher",
     "models/launcher.b3d",
     "models/launcher_far.b3d",
     3.2f,
     defaults(20, 30.f),
     Placing,
     EPR_ENEMY_MISSILE,
     1,
     behaviour::turnTowardsPlayer,
     behaviour::fireAhead,
     nullptr,
     {}},
};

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
const SEnemyKind* enemyKind(irr::u32 kind) { return kind < std::size(Kinds) ? &Kinds[kind] : nullptr; }

irr::u32 enemyKindKeyed(std::string_view key) {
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
  const irr::f32 yaw = yawDegrees * irr::core::DEGTORAD;
  return irr::core::vector3df(std::sin(yaw), 0.f, std::cos(yaw));
}

irr::f32 turnTowards(const irr::core::vector3df& from, irr::f32 yawDegrees, const irr::core::vector3df& point) {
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
  irr::f32 yaw =
      enemy.Yaw + std::clamp(turnTowards(enemy.Position, enemy.Yaw, context.Player), -TurnPerTick, TurnPerTick);
  while (yaw < 0.f)
    yaw += 360.f;
  while (yaw > 360.f)
    yaw -= 360.f;
  enemy.Yaw = yaw;
}

bool fireAhead(SEnemy& enemy, const SCombatContext& context, std::vector<SShot>& shots) {
  if (flatDistance(enemy.Position, context.Player) > enemy.Placed.Range ||
      std::fabs(turnTowards(enemy.Position, enemy.Yaw, context.Player)) > AimCone)
    return false;
  const SEnemyKind* kind = enemyKind(enemy.Kind);
  SShot shot;
  shot.Projectile = kind->Projectile;
  shot.Direction = headingOf(enemy.Yaw);
  shot.From = enemy.Position + shot.Direction * (kind->Radius + 1.f);
  shot.Speed = enemy.Placed.ShotSpeed;
  shot.Damage = enemy.Placed.Damage;
  shots.push_back(shot);
  return true;
}

} // namespace behaviour
