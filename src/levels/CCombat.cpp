/*
 * Advances a fight in fixed ticks over plain lists of enemies, projectiles and pickups plus one
 * player record. Within a tick the craft is steered first, then enemies move and fire, projectiles
 * and pickups move, hits are resolved, and only then does the player shoot. Movers keep their
 * previous position in From, so contacts are tested along the whole step. Objects refer to one
 * another by id, since erasing shifts the lists and makes references stale. What happens is
 * appended to the event list, which the next tick empties, so a caller has to read it between
 * ticks.
 */
#include "levels/CCombat.h"

#include "entities/Arena.h"
#include "levels/behaviours/ModeWeapons.h"
#include "levels/EnemyKinds.h"
#include "levels/SweptContact.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

//! The gun: one pull per interval of its mode while Shoot is held; each pull heats it, and its
//! heat falls by these many points a second, faster once it has overheated; it fires again only
//! once cold.
const irr::f32 MaxHeat = 100.f;
const irr::f32 CoolingPerSecond = 40.f;
const irr::f32 OverheatedCoolingPerSecond = 60.f;
//! What each shot of a gun a game gives the craft (setGun) adds to its heat.
const irr::f32 HeatPerShot = 10.f;
const irr::f32 PlayerMissileSpeed = 70.f;
const irr::s32 PlayerMissileDamage = 40;
//! The craft's missiles leave from just ahead of it.
const irr::core::vector3df MissileMuzzle(0.f, 0.f, 4.f);

// Tests X and Z only, with the bounds themselves counting as inside; height plays no part.
bool inArena(const irr::core::vector3df& at) {
  return at.X >= ArenaLowerBound && at.X <= ArenaBound && at.Z >= -ArenaDepth && at.Z <= ArenaDepth;
}

// Rounds to the nearest whole number, then lifts the result to least: 1 at a factor of 0.4 rounds
// to 0 and comes back as 1 when least is 1.
irr::s32 scaled(irr::s32 value, irr::f32 factor, irr::s32 least) {
  return std::max(least, static_cast<irr::s32>(std::lround(static_cast<irr::f32>(value) * factor)));
}

//! The direction turned towards the point by at most degrees, in the horizontal plane.
irr::core::vector3df steered(irr::core::vector3df direction, const irr::core::vector3df& from,
                             const irr::core::vector3df& point, irr::f32 degrees) {
  irr::core::vector3df toTarget = point - from;
  toTarget.Y = 0.f;
  irr::core::vector3df flat(direction.X, 0.f, direction.Z);
  // With the point straight above or below, or a vertical direction, there is no heading to
  // compare, so the direction stays as it was.
  if (toTarget.getLengthSQ() == 0.f || flat.getLengthSQ() == 0.f)
    return direction;
  // Brings an angle into the range above -180 up to and including 180, so that a difference of two
  // headings gives the shorter way round.
  const auto signedAngle = [](irr::f32 a) {
    while (a > 180.f)
      a -= 360.f;
    while (a <= -180.f)
      a += 360.f;
    return a;
  };
  const irr::f32 wanted = signedAngle(toTarget.getHorizontalAngle().Y);
  const irr::f32 heading = signedAngle(flat.getHorizontalAngle().Y);
  // From heading -170 to wanted 170 the raw difference is 340, which wraps to -20; with a limit of
  // 3 degrees the turn is -3, across the 180 line rather than the long way back.
  const irr::f32 turn = std::clamp(signedAngle(wanted - heading), -degrees, degrees);
  // rotateXZBy turns the other way round from the horizontal angle.
  flat.rotateXZBy(-turn);
  // Only X and Z are replaced, so the direction keeps its climb or dive, and the rotation leaves
  // its length unchanged.
  direction.X = flat.X;
  direction.Z = flat.Z;
  return direction;
}

} // namespace

const irr::core::vector3df CCombat::StartPosition(0.f, 0.f, -170.f);

// A null craft makes _craft point at this object's own member, which a copied pointer would not
// follow. The player is only placed here: InPlay stays false and Life 0 until respawnPlayer, or a
// caller through player(), sets them.
CCombat::CCombat(EDifficulty difficulty, ICombatCraft* craft)
    : _difficulty(difficulty), _scale(scaleOf(difficulty)), _craft(craft ? craft : &_plainCraft) {
  _player.Position = _player.From = StartPosition;
}

// Takes the difference of two rounded-down end times, so rounding never accumulates: ticks 0, 1
// and 2 end at 16, 33 and 50 ms and last 16, 17 and 17. The 64-bit product keeps a large tick
// number from overflowing.
irr::u32 CCombat::tickLength(irr::u32 tick) {
  return static_cast<irr::u32>(static_cast<irr::u64>(tick + 1) * 1000 / TicksPerSecond -
                               static_cast<irr::u64>(tick) * 1000 / TicksPerSecond);
}

void CCombat::spawnWave(const SWaveSpec& wave) {
  for (const SEnemySpec& placed : wave.Enemies)
    spawn(placed);
}

// An unknown kind adds nothing and gives NoId. Otherwise the whole is stored ahead of its parts,
// and each part gets its own id and the whole's id as Parent.
irr::u32 CCombat::spawn(const SEnemySpec& placed) {
  const SEnemyKind* kind = enemyKind(placed.Kind);
  if (!kind)
    return NoId;
  SEnemy enemy;
  enemy.Id = nextId();
  enemy.Kind = placed.Kind;
  enemy.Placed = placed;
  scale(enemy);
  enemy.Position = enemy.From = irr::core::vector3df(placed.X, 0.f, placed.Z);
  // Facing the near end of the arena, where the craft comes from.
  enemy.Yaw = 180.f;
  // Enemies of a wave do not all fire at once.
  const irr::u32 interval = enemy.Placed.FireIntervalMs;
  // The first shot waits half an interval plus an offset that depends on how many enemies are
  // already there. With an interval of 1000 ms and three enemies present that is 500 + 771 = 1271
  // ms. The modulo needs a non-zero interval, which scale guarantees, so scale has to run first.
  enemy.ReloadMs = static_cast<irr::s32>(interval / 2 + static_cast<irr::u32>(_enemies.size() * 257 % interval));
  const irr::u32 id = enemy.Id;
  std::vector<SEnemy> parts;
  if (kind->Spawn)
    kind->Spawn(enemy, parts);
  _enemies.push_back(enemy);
  for (SEnemy& part : parts) {
    part.Id = nextId();
    part.Parent = id;
    // Its whole's difficulty is the part's: the whole's numbers were scaled already.
    const SEnemySpec own = part.Placed;
    scale(part);
    // Just these two values are put back; the part's Life and FireIntervalMs keep the scaling of
    // the call above. At a damage factor of 1.5, a part that was given the whole's already scaled
    // 15 would otherwise end at 23.
    part.Placed.Damage = own.Damage;
    part.Placed.ShotSpeed = own.ShotSpeed;
    _enemies.push_back(part);
  }
  return id;
}

// Overwrites the numbers in Placed and starts Life from the result, so it must run once per enemy:
// a second call would apply the difficulty again.
void CCombat::scale(SEnemy& enemy) const {
  SEnemySpec& placed = enemy.Placed;
  placed.Life = scaled(placed.Life, _scale.Life, 1);
  // A higher fire rate shortens the interval: 900 ms at a rate of 1.5 becomes 600. The floor of
  // 0.01 avoids dividing by zero, and the minimum of 1 ms keeps the modulo in spawn defined.
  placed.FireIntervalMs = static_cast<irr::u32>(
      std::max(1l, std::lround(static_cast<irr::f32>(placed.FireIntervalMs) / std::max(_scale.FireRate, 0.01f))));
  placed.ShotSpeed = placed.ShotSpeed * _scale.ShotSpeed;
  // Harmless enemies stay harmless: without the test, the minimum of 1 would turn a damage of 0
  // into 1.
  placed.Damage = placed.Damage > 0 ? scaled(placed.Damage, _scale.Damage, 1) : 0;
  enemy.Life = placed.Life;
}

// The weapon level is left alone, so the lowering done in hurtPlayer carries into the new life.
// Enemies, projectiles and pickups stay in the field too.
void CCombat::respawnPlayer() {
  _craft->reset();
  _player.Position = _player.From = StartPosition;
  _player.Bank = 0.f;
  _player.Life = PlayerLife;
  _player.Heat = 0.f;
  _player.Overheated = false;
  _player.MissilesLeft = MissilesPerLife;
  _player.ShieldMs = static_cast<irr::s32>(ShieldMs);
  _player.GunReloadMs = 0;
  _player.InPlay = true;
}

irr::u32 CCombat::addPickup(SPickup pickup) {
  pickup.Id = nextId();
  _pickups.push_back(pickup);
  return pickup.Id;
}

// The one place where projectiles enter the list. Refusing unknown kinds here is what lets the
// move and hit code dereference projectileKind without a null test.
irr::u32 CCombat::fire(const SShot& shot, bool fromPlayer, irr::u32 target) {
  const SProjectileKind* kind = projectileKind(shot.Projectile);
  if (!kind)
    return NoId;
  SProjectile projectile;
  projectile.Id = nextId();
  projectile.Kind = shot.Projectile;
  projectile.FromPlayer = fromPlayer;
  projectile.Position = projectile.From = shot.From;
  projectile.Direction = shot.Direction;
  projectile.Speed = shot.Speed;
  projectile.Radius = kind->Radius;
  projectile.Life = kind->Life;
  projectile.Damage = shot.Damage;
  // A kind that cannot turn drops the target it was given, so Target is set only on homing
  // projectiles.
  projectile.Target = kind->TurnPerTick > 0.f ? target : NoId;
  _projectiles.push_back(projectile);
  return projectile.Id;
}

SCombatContext CCombat::context() const {
  SCombatContext context;
  context.Player = _player.Position;
  // This is the distance covered in the current tick, not per second, and it holds the new
  // movement because steer runs before the enemies ask for a context.
  context.PlayerVelocity = _player.Position - _player.From;
  context.PlayerInPlay = _player.InPlay;
  context.TimeMs = _timeMs;
  context.TickMs = _tickMs;
  context.Scale = _scale;
  // Points at the live list, so while moveEnemies runs, enemies earlier in the list already stand
  // at their new positions.
  context.Enemies = &_enemies;
  return context;
}

// The pointer lasts only until the enemy list next grows or shrinks; keep the id and look it up
// again instead.
const SEnemy* CCombat::enemy(irr::u32 id) const {
  const auto found = std::find_if(_enemies.begin(), _enemies.end(), [id](const SEnemy& e) { return e.Id == id; });
  return found == _enemies.end() ? nullptr : &*found;
}

// Compares squared distances, which gives the same order without a square root. On a tie the enemy
// earlier in the list wins.
const SEnemy* CCombat::nearestEnemy(const irr::core::vector3df& from) const {
  const SEnemy* nearest = nullptr;
  irr::f32 best = std::numeric_limits<irr::f32>::max();
  for (const SEnemy& enemy : _enemies) {
    const irr::f32 distance = enemy.Position.getDistanceFromSQ(from);
    if (enemy.Vulnerable && distance < best) {
      best = distance;
      nearest = &enemy;
    }
  }
  return nearest;
}

void CCombat::tick(const SPilotInput& input) {
  _events.clear();
  _tickMs = tickLength(_ticks);
  ++_ticks;
  _timeMs += _tickMs;

  // Recorded before steering, so that From to Position spans this tick's movement for the contact
  // tests and for the velocity in context.
  _player.From = _player.Position;
  _craft->step();
  if (_player.InPlay) {
    // The mode changes before steer, so the new mode's speed factors already apply in this tick.
    // ModeUp wins when both are pressed.
    if (input.ModeUp)
      _craft->changeMode(1);
    else if (input.ModeDown)
      _craft->changeMode(-1);
    steer(input);
  }
  moveEnemies();
  fireEnemies();
  moveProjectiles();
  movePickups();
  // The player's shots are settled before the craft is tested, so an enemy or missile shot down in
  // this tick can no longer hit it.
  resolveShots();
  resolvePlayer();
  // Asked again because resolvePlayer may just have ended the craft's life. Shots made here first
  // move in the next tick, whereas those of fireEnemies already moved in this one.
  if (_player.InPlay) {
    fireGun(input);
    if (input.Missile)
      launchMissile();
    // Counted down after the hits of the tick. A fresh 2000 ms shield covers exactly 120 ticks, as
    // any three ticks in a row add up to 50 ms.
    if (_player.ShieldMs > 0)
      _player.ShieldMs -= static_cast<irr::s32>(_tickMs);
  }
}

// Steps are per tick, not per millisecond. Each axis is decided on its own, a key overriding the
// stick; Left wins over Right and Forward over Backward.
void CCombat::steer(const SPilotInput& input) {
  ICombatCraft::SHandling handling = _craft->handling();
  // The jet flies fastest along the arena, the walker from side to side, the robot slowest.
  const SModeWeapon& mode = ModeWeapons[std::min<irr::u32>(_craft->mode(), 2)];
  handling.Sideways *= mode.SideFactor;
  handling.Ahead *= mode.AheadFactor;
  // Without a key held the craft levels out this many times as fast as it banks.
  const irr::f32 levelling = 3.f;
  irr::f32& bank = _player.Bank;
  irr::core::vector3df& at = _player.Position;
  const irr::f32 across = std::clamp(input.Stick.X, -1.f, 1.f);
  const irr::f32 along = std::clamp(input.Stick.Y, -1.f, 1.f);
  if (input.Left) {
    bank = std::min(handling.BankLimit, bank + handling.Roll);
    at.X = std::max(ArenaLowerBound, at.X - handling.Sideways);
  } else if (input.Right) {
    bank = std::max(-handling.BankLimit, bank - handling.Roll);
    at.X = std::min(ArenaBound, at.X + handling.Sideways);
  } else if (across != 0.f) {
    // Banked in proportion to the stick: towards its angle at the turning rate, back from
    // beyond it at the levelling rate.
    const irr::f32 target = -across * handling.BankLimit;
    // The faster rate applies only when easing back towards level on the same side. With a roll of
    // 2, going from -40 to a target of -20 takes 6 a tick, while swinging from 30 over to -20
    // takes 2 a tick all the way.
    if (bank < target)
      bank = std::min(target, bank + (bank < 0.f && target <= 0.f ? levelling : 1.f) * handling.Roll);
    else if (bank > target)
      bank = std::max(target, bank - (bank > 0.f && target >= 0.f ? levelling : 1.f) * handling.Roll);
    at.X = std::clamp(at.X + across * handling.Sideways, ArenaLowerBound, ArenaBound);
  } else if (bank > 0.f) {
    bank = std::max(0.f, bank - levelling * handling.Roll);
  } else if (bank < 0.f) {
    bank = std::min(0.f, bank + levelling * handling.Roll);
  }
  if (input.Forward)
    at.Z = std::min(ArenaDepth, at.Z + handling.Ahead);
  else if (input.Backward)
    at.Z = std::max(-ArenaDepth, at.Z - handling.Ahead);
  else if (along != 0.f)
    at.Z = std::clamp(at.Z + along * handling.Ahead, -ArenaDepth, ArenaDepth);
}

void CCombat::moveEnemies() {
  const SCombatContext now = context();
  for (SEnemy& enemy : _enemies) {
    enemy.From = enemy.Position;
    enemy.AgeMs += _tickMs;
    // Runs down even while firing is held off, so an enemy may be ready the moment fireEnemies is
    // allowed to act.
    enemy.ReloadMs = std::max(0, enemy.ReloadMs - static_cast<irr::s32>(_tickMs));
    const irr::u32 phase = enemy.Phase;
    if (const SEnemyKind* kind = enemyKind(enemy.Kind))
      if (kind->Move)
        kind->Move(enemy, now);
    // Compares before and after Move, so a jump over several phases gives a single event carrying
    // the last one.
    if (enemy.Phase != phase) {
      SCombatEvent event{ECombatEvent::EnemyPhase, enemy.Position};
      event.Id = enemy.Id;
      event.Kind = enemy.Kind;
      event.Amount = static_cast<irr::s32>(enemy.Phase);
      emit(event);
    }
  }
  // Parts go where their whole went: the wholes come before their parts.
  for (SEnemy& part : _enemies) {
    if (part.Parent == NoId)
      continue;
    // A second pass, so that a part follows its whole's position of this tick. It replaces
    // whatever Move did to the part's position, while From keeps the old one for the contact
    // tests.
    if (const SEnemy* whole = enemy(part.Parent)) {
      irr::core::vector3df offset = part.Offset;
      // Negated because rotateXZBy turns against the yaw. At a yaw of 180, an offset of 2 in X
      // ends up at -2.
      offset.rotateXZBy(-whole->Yaw);
      part.Position = whole->Position + offset;
    }
  }
}

void CCombat::fireEnemies() {
  if (!_player.InPlay || _timeMs <= _holdFireMs)
    return;
  const SCombatContext now = context();
  for (std::size_t i = 0; i < _enemies.size(); ++i) {
    SEnemy& enemy = _enemies[i];
    const SEnemyKind* kind = enemyKind(enemy.Kind);
    if (enemy.ReloadMs > 0 || !kind || !kind->Fire)
      continue;
    _shots.clear();
    // When Fire declines, the reload stays at 0 and the enemy is asked again next tick.
    if (!kind->Fire(enemy, now, _shots))
      continue;
    // Applies the ordinary interval only if Fire did not set a reload of its own.
    if (enemy.ReloadMs <= 0)
      enemy.ReloadMs = static_cast<irr::s32>(enemy.Placed.FireIntervalMs);
    const irr::u32 source = enemy.Id;
    for (const SShot& shot : _shots) {
      const irr::u32 id = fire(shot, false, SProjectile::PlayerTarget);
      if (id == NoId)
        continue;
      SCombatEvent event{ECombatEvent::EnemyShot, shot.From};
      event.Id = id;
      event.Kind = shot.Projectile;
      event.Source = source;
      emit(event);
    }
  }
}

// Removing an entry moves the next one into its slot, so i advances only when nothing was removed.
// Events are filled before the removal, because shot then refers to another entry.
void CCombat::moveProjectiles() {
  for (std::size_t i = 0; i < _projectiles.size();) {
    SProjectile& shot = _projectiles[i];
    const SProjectileKind& kind = *projectileKind(shot.Kind);
    shot.From = shot.Position;
    if (kind.TurnPerTick > 0.f) {
      if (shot.Target == SProjectile::PlayerTarget)
        shot.Direction = steered(shot.Direction, shot.Position, _player.Position, kind.TurnPerTick);
      else if (const SEnemy* target = shot.Target == NoId ? nullptr : enemy(shot.Target))
        shot.Direction = steered(shot.Direction, shot.Position, target->Position, kind.TurnPerTick);
      // A homing missile makes one step of its speed a tick.
      shot.Position += shot.Direction * (shot.Speed / TicksPerSecond);
    } else {
      shot.Position += shot.Direction * (shot.Speed / 1000.f * static_cast<irr::f32>(_tickMs));
    }
    shot.AgeMs += _tickMs;
    // A lifetime of 0 means no limit. Running out of fuel is reported, whereas leaving the arena
    // below removes the projectile without an event.
    if (kind.LifetimeMs > 0 && shot.AgeMs >= kind.LifetimeMs) {
      // Out of fuel: it goes up where it is.
      SCombatEvent event{ECombatEvent::ProjectileDestroyed, shot.Position};
      event.Id = shot.Id;
      event.Kind = shot.Kind;
      event.Position = shot.Position;
      emit(event);
      removeProjectile(i);
      continue;
    }
    if (!inArena(shot.Position)) {
      removeProjectile(i);
      continue;
    }
    ++i;
  }
}

void CCombat::movePickups() {
  const irr::f32 seconds = static_cast<irr::f32>(_tickMs) / 1000.f;
  for (std::size_t i = 0; i < _pickups.size();) {
    SPickup& pickup = _pickups[i];
    pickup.Position += pickup.Velocity * seconds;
    pickup.AgeMs += _tickMs;
    if ((pickup.LifetimeMs > 0 && pickup.AgeMs >= pickup.LifetimeMs) || !inArena(pickup.Position))
      _pickups.erase(_pickups.begin() + static_cast<long>(i));
    else
      ++i;
  }
}

void CCombat::removeProjectile(std::size_t index) {
  _projectiles.erase(_projectiles.begin() + static_cast<long>(index));
}

void CCombat::resolveShots() {
  // Each shot of the player hits the first thing on its way this tick: an enemy, or an enemy's
  // missile.
  for (std::size_t s = 0; s < _projectiles.size();) {
    const SProjectile& shot = _projectiles[s];
    if (!shot.FromPlayer) {
      ++s;
      continue;
    }
    const SSweptSphere path{shot.From, shot.Position, shot.Radius};
    // Contacts are fractions of the tick from 0 to 1, so a start of 2 means nothing hit yet. The
    // strict comparison lets the earlier candidate win a tie, and an enemy win over a missile.
    irr::f32 first = 2.f, when = 0.f;
    std::size_t enemyHit = _enemies.size();
    irr::u32 missileHit = NoId;
    for (std::size_t i = 0; i < _enemies.size(); ++i) {
      const SEnemy& enemy = _enemies[i];
      const SEnemyKind* kind = enemyKind(enemy.Kind);
      if (firstContact(path, {enemy.From, enemy.Position, kind ? kind->Radius : 1.f}, when) && when < first) {
        first = when;
        enemyHit = i;
      }
    }
    for (const SProjectile& missile : _projectiles)
      if (!missile.FromPlayer && projectileKind(missile.Kind)->Shootable &&
          firstContact(path, {missile.From, missile.Position, missile.Radius}, when) && when < first) {
        first = when;
        missileHit = missile.Id;
        // An earlier contact with a missile cancels the enemy found before, leaving one victim per
        // shot.
        enemyHit = _enemies.size();
      }
    if (first > 1.f) {
      ++s;
      continue;
    }
    const irr::core::vector3df at = path.From + (path.To - path.From) * first;
    // Copied out because removing the shot below leaves the reference naming another entry.
    const irr::s32 damage = shot.Damage;
    removeProjectile(s);
    if (missileHit != NoId) {
      // Looked up by id, since removing the shot may have shifted the missile's index.
      const auto hit = std::find_if(_projectiles.begin(), _projectiles.end(),
                                    [missileHit](const SProjectile& p) { return p.Id == missileHit; });
      hit->Life -= damage;
      SCombatEvent event{ECombatEvent::ProjectileHit, at, hit->Position};
      event.Id = hit->Id;
      event.Kind = hit->Kind;
      event.Amount = damage;
      emit(event);
      if (hit->Life <= 0) {
        event.Type = ECombatEvent::ProjectileDestroyed;
        emit(event);
        const std::size_t index = static_cast<std::size_t>(hit - _projectiles.begin());
        // If the missile stood before s, the remaining shots slide down once more. With s at 5 and
        // the missile at 2, the next shot to examine moves from 5 to 4, hence the step back.
        removeProjectile(index);
        if (index < s)
          --s;
      }
      continue;
    }
    SEnemy& enemy = _enemies[enemyHit];
    // A part that cannot be hurt yet stops the shot all the same.
    if (enemy.Vulnerable)
      enemy.Life -= damage;
    SCombatEvent event{ECombatEvent::EnemyHit, at};
    event.Id = enemy.Id;
    event.Kind = enemy.Kind;
    event.Amount = enemy.Vulnerable ? damage : 0;
    event.Position = enemy.Position;
    emit(event);
    if (enemy.Life <= 0)
      destroyEnemy(enemyHit, at);
  }
}

void CCombat::destroyEnemy(std::size_t index, const irr::core::vector3df& at, bool burst) {
  // A copy, because the erase below destroys the original while its id is still needed. The at
  // argument may also refer into the list, so it is read only before that erase.
  const SEnemy gone = _enemies[index];
  SCombatEvent event{ECombatEvent::EnemyDestroyed, at};
  event.Id = gone.Id;
  event.Kind = gone.Kind;
  event.Amount = gone.Placed.Score;
  event.Source = gone.Parent;
  event.Position = gone.Position;
  event.Target = burst ? SProjectile::PlayerTarget : NoId;
  emit(event);
  if (const std::optional<EPickup> drop = _drops.roll(gone.Placed.DropChance)) {
    SPickup pickup;
    pickup.Kind = static_cast<irr::u32>(*drop);
    // Pulled inside the bounds, because movePickups would otherwise discard the drop of an enemy
    // that died outside the arena.
    pickup.Position = irr::core::vector3df(std::clamp(gone.Position.X, ArenaLowerBound, ArenaBound), 0.f,
                                           std::clamp(gone.Position.Z, -ArenaDepth, ArenaDepth));
    pickup.Velocity = irr::core::vector3df(0.f, 0.f, -pickups::DriftSpeed);
    pickup.Radius = pickups::Radius;
    pickup.LifetimeMs = pickups::LifeMs;
    SCombatEvent dropped{ECombatEvent::PickupDropped, pickup.Position};
    dropped.Id = addPickup(pickup);
    dropped.Kind = pickup.Kind;
    dropped.Source = gone.Id;
    emit(dropped);
  }
  _enemies.erase(_enemies.begin() + static_cast<long>(index));
  // The missiles that chased it fly straight on.
  for (SProjectile& shot : _projectiles)
    if (shot.Target == gone.Id)
      shot.Target = NoId;
  // A whole goes with its parts.
  for (std::size_t i = 0; i < _enemies.size(); ++i)
    if (_enemies[i].Parent == gone.Id) {
      // Parts take the same path, each with its own event, score and chance of a drop.
      destroyEnemy(i, _enemies[i].Position);
      // Wraps to 0 at the loop's increment. The scan starts over because the recursive call can
      // erase more than one entry and shift the rest.
      i = static_cast<std::size_t>(-1);
    }
}

// Reports each hit, even one the shield stops, which leaves Amount and Kind at 0. When the craft
// is lost this also removes homing enemy projectiles, so a caller must not go on with an old
// projectile index.
void CCombat::hurtPlayer(irr::s32 damage, const irr::core::vector3df& at, bool heard) {
  SCombatEvent event{ECombatEvent::PlayerHit, at, _player.Position};
  event.Heard = heard;
  if (_player.InPlay && _player.ShieldMs <= 0) {
    _player.Life -= damage;
    event.Amount = damage;
    event.Kind = 1;
  }
  emit(event);
  if (!_player.InPlay || _player.Life > 0)
    return;
  // Cleared before the loss is announced, so later hits cannot announce it twice; resolvePlayer
  // checks it after each hit and stops.
  _player.InPlay = false;
  _player.Weapon.lower();
  emit({ECombatEvent::PlayerLost, _player.Position, _player.Position});
  // The missiles chasing the craft go up with it.
  for (std::size_t i = 0; i < _projectiles.size();) {
    const SProjectile& shot = _projectiles[i];
    if (shot.FromPlayer || projectileKind(shot.Kind)->TurnPerTick <= 0.f) {
      ++i;
      continue;
    }
    SCombatEvent gone{ECombatEvent::ProjectileDestroyed, shot.Position};
    gone.Id = shot.Id;
    gone.Kind = shot.Kind;
    gone.Position = shot.Position;
    emit(gone);
    removeProjectile(i);
  }
}

void CCombat::resolvePlayer() {
  if (!_player.InPlay)
    return;
  // The enemy's bullets and missiles against the craft, then the craft against the enemies and
  // the pickups.
  const SSweptSphere craft{_player.From, _player.Position, _craft->handling().Radius};
  irr::f32 when = 0.f;
  for (std::size_t i = 0; i < _projectiles.size();) {
    const SProjectile& shot = _projectiles[i];
    if (shot.FromPlayer || !firstContact(craft, {shot.From, shot.Position, shot.Radius}, when)) {
      ++i;
      continue;
    }
    const irr::core::vector3df at = craft.From + (craft.To - craft.From) * when;
    // Worked out while shot is still valid, before its entry is removed.
    const irr::s32 damage = shieldedDamage(_craft->mode(), shot.Damage, shot.Direction);
    removeProjectile(i);
    hurtPlayer(damage, at, true);
    if (!_player.InPlay)
      return;
  }
  for (std::size_t i = 0; i < _enemies.size(); ++i) {
    SEnemy& enemy = _enemies[i];
    const SEnemyKind* kind = enemyKind(enemy.Kind);
    if (!firstContact(craft, {enemy.From, enemy.Position, kind ? kind->Radius : 1.f}, when))
      continue;
    if (kind && (kind->Traits & EKT_MINE) != 0) {
      // It bursts on the craft, for no points.
      const irr::s32 damage = enemy.Placed.Damage;
      const irr::core::vector3df at = craft.From + (craft.To - craft.From) * when;
      // Both must be cleared before destroyEnemy, which reads them for the event's score and for
      // the drop.
      enemy.Placed.Score = 0;
      enemy.Placed.DropChance = 0.f;
      destroyEnemy(i, at, true);
      // destroyEnemy emptied this slot and the next enemy moved into it. At index 0 the unsigned
      // value wraps, and the loop's increment brings it back to 0.
      --i;
      hurtPlayer(damage, at, true);
      if (!_player.InPlay)
        return;
      continue;
    }
    // Scraping along an enemy sounds a few times a second, not every tick.
    const irr::s32 ram = kind ? kind->RamDamage : 1;
    // Contact hurts in each tick it lasts: a ram damage of 1 at a factor of 1 costs 60 life in a
    // second. The sound flag is set on every twelfth tick, five times a second.
    hurtPlayer(ram > 0 ? scaled(ram, _scale.Damage, 1) : 0, craft.To, _ticks % (TicksPerSecond / 5) == 0);
    if (!_player.InPlay)
      return;
  }
  for (std::size_t i = 0; i < _pickups.size();) {
    const SPickup& pickup = _pickups[i];
    // The pickup counts as standing still at its new position; only the craft's path is swept.
    if (!firstContact(craft, {pickup.Position, pickup.Position, pickup.Radius}, when)) {
      ++i;
      continue;
    }
    SCombatEvent event{ECombatEvent::PickupTaken, pickup.Position};
    event.Id = pickup.Id;
    event.Kind = pickup.Kind;
    event.Position = pickup.Position;
    emit(event);
    // Comes before the erase, as pickup refers to the entry being removed.
    takePickup(pickup);
    _pickups.erase(_pickups.begin() + static_cast<long>(i));
  }
}

void CCombat::takePickup(const SPickup& pickup) {
  switch (static_cast<EPickup>(pickup.Kind)) {
  case EPickup::Weapon:
    _player.Weapon.raise();
    break;
  case EPickup::Repair:
    // Tested before life is added: a craft at 80 rises to 100 and gets no shield, one at 100 gets
    // the shield. Taking the larger value keeps a longer shield from being cut short.
    if (_player.Life >= PlayerLife)
      _player.ShieldMs = std::max(_player.ShieldMs, static_cast<irr::s32>(RepairShieldMs));
    _player.Life = std::min(PlayerLife, _player.Life + RepairLife);
    break;
  case EPickup::Missile:
    _player.MissilesLeft = std::min(MostMissiles, _player.MissilesLeft + 1);
    break;
  }
}

void CCombat::fireGun(const SPilotInput& input) {
  const irr::f32 seconds = static_cast<irr::f32>(_tickMs) / 1000.f;
  const irr::f32 cooling = (_player.Overheated ? OverheatedCoolingPerSecond : CoolingPerSecond) * seconds;
  // Cools in each tick in play, whether or not the trigger is held. The clamp at 0 makes the exact
  // comparison below work; an overheated gun at 100 needs about 1.7 seconds to get there.
  _player.Heat = std::max(0.f, _player.Heat - cooling);
  if (_player.Heat == 0.f)
    _player.Overheated = false;
  // The comparison keeps the unsigned subtraction from wrapping below zero.
  _player.GunReloadMs = _player.GunReloadMs > _tickMs ? _player.GunReloadMs - _tickMs : 0;
  if (_player.GunReloadMs > 0 || _player.Overheated || _craft->handling().Transforming || !input.Shoot)
    return;
  const irr::u32 mode = std::min<irr::u32>(_craft->mode(), 2);
  _shots.clear();
  if (_gun) {
    // A gun set from outside heats by the number of shots, so a volley of three adds 30, whereas
    // the craft's own adds its mode's heat once per pull.
    _player.GunReloadMs = _gun(_player, mode, _shots);
    _player.Heat += HeatPerShot * static_cast<irr::f32>(_shots.size());
  } else {
    _player.GunReloadMs = modeGun(_player, mode, _shots);
    _player.Heat += ModeWeapons[mode].Heat;
  }
  for (const SShot& shot : _shots) {
    SCombatEvent event{ECombatEvent::PlayerShot, shot.From};
    event.Id = fire(shot, true);
    event.Kind = shot.Projectile;
    emit(event);
  }
  // Checked after the shots are out, so the pull that reaches the limit still fires.
  if (_player.Heat >= MaxHeat) {
    _player.Heat = MaxHeat;
    _player.Overheated = true;
  }
}

// Appends to shots without clearing them and returns the wait until the next pull. It fits
// TPlayerGun, but handed to setGun it would be heated per shot instead of per pull.
irr::u32 CCombat::modeGun(const SCombatPlayer& player, irr::u32 mode, std::vector<SShot>& shots) {
  const SModeWeapon& gun = ModeWeapons[std::min<irr::u32>(mode, 2)];
  for (const SGunShot& bullet : gunVolley(mode, player.Weapon.Level)) {
    SShot shot;
    shot.Projectile = EPR_PLAYER_BULLET;
    shot.From = player.Position + bullet.Offset;
    shot.Direction = bullet.Direction;
    shot.Speed = gun.ShotSpeed;
    shot.Damage = gun.Damage;
    shots.push_back(shot);
  }
  return gun.IntervalMs;
}

void CCombat::launchMissile() {
  if (_player.MissilesLeft <= 0)
    return;
  const irr::core::vector3df from = _player.Position + MissileMuzzle;
  const SEnemy* target = nearestEnemy(from);
  // Without an enemy that can be hurt nothing is launched and no missile is spent.
  if (!target)
    return;
  SShot shot;
  shot.Projectile = EPR_PLAYER_MISSILE;
  shot.From = from;
  shot.Speed = PlayerMissileSpeed;
  shot.Damage = PlayerMissileDamage;
  SCombatEvent event{ECombatEvent::PlayerMissile, from};
  event.Target = target->Id;
  event.Id = fire(shot, true, target->Id);
  event.Kind = shot.Projectile;
  emit(event);
  --_player.MissilesLeft;
}
