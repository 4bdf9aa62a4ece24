/*
 * Moves and fires enemies by kind, keeping what must last between ticks in the enemy itself:
 * Memory, Phase, Yaw and ReloadMs. The movers use the low Memory slots, each with its own meaning,
 * and bursts use slot 3, so one enemy can do both. The firing functions check range, direction or
 * phase first and then share volley, which aims, adds the shots and sets the reload. A boss is one
 * enemy for the hull and one for each gun, tied by Parent; the hull's Phase, set in moveBoss, also
 * steers the guns.
 */
#include "levels/behaviours/KindBehaviours.h"

#include "entities/Arena.h"
#include "levels/behaviours/Movement.h"
#include "levels/behaviours/PathFlight.h"
#include "levels/behaviours/SBoss.h"
#include "levels/EnemyKinds.h"

#include <algorithm>
#include <cmath>

namespace {

//! The Memory slot of the shots of a burst still to come.
const std::size_t BurstSlot = 3;

bool inArena(const irr::core::vector3df& at) {
  return at.X >= ArenaLowerBound && at.X <= ArenaBound && at.Z >= -ArenaDepth && at.Z <= ArenaDepth;
}

// Yaw runs from 0 along +Z through 90 along +X to 180 along -Z. atan2 gives -90 for a heading
// along -X, which becomes 270.
irr::f32 yawOf(const irr::core::vector3df& heading) {
  irr::f32 yaw = std::atan2(heading.X, heading.Z) * irr::core::RADTODEG;
  if (yaw < 0.f)
    yaw += 360.f;
  return yaw;
}

// Null when there is no enemy list or no enemy has the parent's Id; fireBossGun then holds its
// fire.
const SEnemy* wholeOf(const SEnemy& part, const SCombatContext& context) {
  if (!context.Enemies)
    return nullptr;
  for (const SEnemy& enemy : *context.Enemies)
    if (enemy.Id == part.Parent)
      return &enemy;
  return nullptr;
}

//! The pattern's volley from the enemy at the player; a burst reloads itself between its shots.
bool volley(SEnemy& enemy, const SCombatContext& context, const SFirePattern& pattern, irr::u32 intervalMs,
            std::vector<SShot>& shots) {
  const SEnemyKind* kind = enemyKind(enemy.Kind);
  // Refusing here leaves the reload and the burst count as they were.
  if (!kind || !inArena(enemy.Position))
    return false;
  // 1000 / TickMs is the number of ticks in a second, 50 for a tick of 20 ms; the max keeps a zero
  // tick out of the division.
  const irr::core::vector3df target =
      pattern.Lead ? leadOf(enemy.Position, context.Player, context.PlayerVelocity, enemy.Placed.ShotSpeed,
                            1000.f / static_cast<irr::f32>(std::max<irr::u32>(1, context.TickMs)))
                   : context.Player;
  for (const irr::core::vector3df& direction : volleyOf(pattern, enemy.Position, target)) {
    SShot shot;
    shot.Projectile = kind->Projectile;
    shot.Direction = direction;
    // The shot starts one unit beyond the enemy's own radius, on the side it flies to.
    shot.From = enemy.Position + direction * (kind->Radius + 1.f);
    shot.Speed = enemy.Placed.ShotSpeed;
    shot.Damage = enemy.Placed.Damage;
    shots.push_back(shot);
  }
  // The enemy faces the player itself even when the shots lead. Right on top of the player there
  // is no direction, and the old yaw stays.
  irr::core::vector3df aim = context.Player - enemy.Position;
  aim.Y = 0.f;
  if (aim.getLengthSQ() > 0.f)
    enemy.Yaw = yawOf(aim);
  if (pattern.Kind != SFirePattern::Burst) {
    enemy.ReloadMs = static_cast<irr::s32>(intervalMs);
    return true;
  }
  irr::f32& left = enemy.Memory[BurstSlot];
  const irr::u32 burst = std::max<irr::u32>(1, pattern.Shots);
  // Zero means no burst is under way, so this shot opens a new one with the full count.
  if (left <= 0.f)
    left = static_cast<irr::f32>(burst);
  left -= 1.f;
  const irr::u32 gap = std::max<irr::u32>(1, pattern.GapMs);
  // The last pause is shortened by the gaps already spent, so bursts start one interval apart.
  // With 3 shots, a gap of 150 and an interval of 1500, the reloads are 150, 150 and 1200. The
  // inner min stops the unsigned subtraction from wrapping when the gaps outlast the interval.
  enemy.ReloadMs =
      static_cast<irr::s32>(left > 0.f ? gap : std::max(gap, intervalMs - std::min(intervalMs, gap * (burst - 1))));
  return true;
}

bool inRange(const SEnemy& enemy, const SCombatContext& context) {
  return behaviour::flatDistance(enemy.Position, context.Player) <= enemy.Placed.Range;
}

irr::u32 byRate(irr::u32 intervalMs, irr::f32 rate) {
  return static_cast<irr::u32>(std::max(50.f, static_cast<irr::f32>(intervalMs) / std::max(rate, 0.05f)));
}

} // namespace

namespace behaviour {

void flyFormation(SEnemy& enemy, const SCombatContext& context) {
  if (!enemy.Placed.Path)
    return;
  // The path state lives in Memory slots 0 to 2 between ticks: it is read here and must be written
  // back after the flight, or the leg and its target would be lost.
  SPathState state;
  state.Leg = static_cast<irr::u32>(enemy.Memory[0]);
  state.TargetX = enemy.Memory[1];
  state.TargetZ = enemy.Memory[2];
  irr::core::vector3df heading = headingOf(enemy.Yaw);
  flyPathAfter(*enemy.Placed.Path, enemy.Placed.SlotOffset, enemy.Placed.SlotDelayMs, enemy.AgeMs, state,
               enemy.Position, heading, context.TickMs, context.Player);
  enemy.Memory[0] = static_cast<irr::f32>(state.Leg);
  enemy.Memory[1] = state.TargetX;
  enemy.Memory[2] = state.TargetZ;
  // Time since this enemy's own place in the formation set off, 0 while it still waits.
  enemy.PathTime =
      static_cast<irr::f32>(enemy.AgeMs > enemy.Placed.SlotDelayMs ? enemy.AgeMs - enemy.Placed.SlotDelayMs : 0);
  enemy.Yaw = yawOf(heading);
  // Coming back round from the start, it jumps: no sweep from its last place to its first.
  if (state.Leg == 1 && enemy.Position.getDistanceFrom(enemy.From) > 50.f)
    enemy.From = enemy.Position;
}

void weave(SEnemy& enemy, const SCombatContext& context) {
  SGunboatMove move;
  move.Hold = enemy.Placed.Params[0];
  move.Amplitude = enemy.Placed.Params[1];
  move.PeriodSeconds = enemy.Placed.Params[2];
  move.Speed = enemy.Placed.Params[3];
  move.SideSpeed = enemy.Placed.Params[3];
  // The fifth parameter is a switch stored as a number: above 0.5 strafes, the rest weaves.
  move.Style = enemy.Placed.Params[4] > 0.5f ? SGunboatMove::Strafe : SGunboatMove::Weave;
  // The age without this tick, held at 0 so that the unsigned subtraction cannot wrap.
  irr::u32 clock = enemy.AgeMs - std::min(enemy.AgeMs, context.TickMs);
  enemy.Position = moveGunboat(move, enemy.Position, enemy.Placed.X, clock, context.TickMs, context.Player);
  turnTowardsPlayer(enemy, context);
}

void home(SEnemy& enemy, const SCombatContext& context) {
  SHoming homing;
  homing.Speed = enemy.Placed.Params[0];
  homing.TurnDegrees = enemy.Placed.Params[1];
  irr::core::vector3df heading = headingOf(enemy.Yaw);
  // With no player in play it stays where it is and keeps its yaw.
  if (context.PlayerInPlay)
    enemy.Position = moveHoming(homing, enemy.Position, heading, context.TickMs, context.Player);
  enemy.Yaw = yawOf(heading);
}

// Phase 0 is the flight in, and Phase n means entry n - 1 of the plan's phases. The plan must hold
// at least one phase, since front() is read during the flight in.
void moveBoss(SEnemy& enemy, const SCombatContext& context) {
  if (!enemy.Placed.Boss)
    return;
  const SBossSpec& plan = *enemy.Placed.Boss;
  irr::s32 life = std::max(0, enemy.Life);
  bool gunStands = false;
  if (context.Enemies)
    for (const SEnemy& part : *context.Enemies)
      if (part.Parent == enemy.Id && part.Life > 0) {
        life += part.Life;
        gunStands = true;
      }
  // The first call records the full life of hull and guns, and later phases are fractions of it.
  // The guns must therefore be in the enemy list by then, or the total would be the hull's alone.
  if (enemy.Memory[0] <= 0.f)
    enemy.Memory[0] = static_cast<irr::f32>(life);
  enemy.Vulnerable = !gunStands;
  enemy.Yaw = 180.f;
  if (enemy.Phase == 0) {
    if (boss::flyIn(enemy.Position, context.TickMs, context.Player, plan.Phases.front())) {
      enemy.Phase = 1;
      // The age on arrival is kept so that the swing's clock counts from there and not from the
      // boss's creation.
      enemy.Memory[1] = static_cast<irr::f32>(enemy.AgeMs);
    }
    return;
  }
  const std::size_t phase = boss::phaseAt(plan, static_cast<irr::f32>(life) / enemy.Memory[0]);
  // Its life only goes down: so does its phase never go back.
  enemy.Phase = std::max<irr::u32>(enemy.Phase, static_cast<irr::u32>(phase + 1));
  const irr::u32 arrived = static_cast<irr::u32>(enemy.Memory[1]);
  boss::swing(plan, plan.Phases[enemy.Phase - 1], enemy.Position, enemy.Placed.X,
              enemy.AgeMs > arrived ? enemy.AgeMs - arrived : 0, context.TickMs, context.Player);
}

bool firePattern(SEnemy& enemy, const SCombatContext& context, std::vector<SShot>& shots) {
  // Range is tested first, so out of range volley does not run and a burst waits where it stopped.
  return inRange(enemy, context) && volley(enemy, context, enemy.Placed.Pattern, enemy.Placed.FireIntervalMs, shots);
}

bool fireFighter(SEnemy& enemy, const SCombatContext& context, std::vector<SShot>& shots) {
  // Only at a player ahead of it: a fighter does not fire over its shoulder.
  const irr::core::vector3df heading = headingOf(enemy.Yaw);
  irr::core::vector3df toPlayer = context.Player - enemy.Position;
  toPlayer.Y = 0.f;
  // 0.3 is the cosine of the widest angle allowed, about 72 degrees to either side of the heading.
  if (toPlayer.getLengthSQ() > 0.f && heading.dotProduct(toPlayer.normalize()) < 0.3f)
    return false;
  // volley turns Yaw towards the player, while flyFormation and home read their heading back from
  // it, so the turn must not last.
  const irr::f32 yaw = enemy.Yaw;
  const bool fired = firePattern(enemy, context, shots);
  // It keeps flying its course.
  enemy.Yaw = yaw;
  return fired;
}

bool fireGunboat(SEnemy& enemy, const SCombatContext& context, std::vector<SShot>& shots) {
  return firePattern(enemy, context, shots);
}

bool fireBossGun(SEnemy& enemy, const SCombatContext& context, std::vector<SShot>& shots) {
  const SEnemy* whole = wholeOf(enemy, context);
  // The guns are silent until the hull has arrived. Range is measured from the gun, not from the
  // hull.
  if (!whole || !whole->Placed.Boss || whole->Phase == 0 || !inRange(enemy, context))
    return false;
  const SBossSpec& plan = *whole->Placed.Boss;
  const SBossPhase& phase = plan.Phases[std::min<std::size_t>(whole->Phase - 1, plan.Phases.size() - 1)];
  // An interval of 1500 ms in a phase with FireRate 1.5 becomes 1000.
  return volley(enemy, context, enemy.Placed.Pattern, byRate(enemy.Placed.FireIntervalMs, phase.FireRate), shots);
}

bool fireBossHull(SEnemy& enemy, const SCombatContext& context, std::vector<SShot>& shots) {
  if (!enemy.Placed.Boss || enemy.Phase == 0)
    return false;
  const SBossSpec& plan = *enemy.Placed.Boss;
  const SBossPhase& phase = plan.Phases[std::min<std::size_t>(enemy.Phase - 1, plan.Phases.size() - 1)];
  // An interval of 0 means the hull has no gun in this phase; byRate would turn it into 50 ms.
  if (phase.HullIntervalMs == 0)
    return false;
  const bool fired =
      volley(enemy, context, phase.HullPattern, byRate(phase.HullIntervalMs, context.Scale.FireRate), shots);
  // volley has turned the hull to the player; it goes back to facing straight down -Z, as moveBoss
  // keeps it.
  enemy.Yaw = 180.f;
  return fired;
}

// Appends one enemy for each gun of the plan. Parent is not filled in here, yet wholeOf and
// moveBoss pair guns with their hull by it, so it must hold the hull's Id before they run.
void spawnBoss(const SEnemy& whole, std::vector<SEnemy>& parts) {
  if (!whole.Placed.Boss)
    return;
  for (const SBossGun& gun : whole.Placed.Boss->Guns) {
    SEnemy part;
    part.Kind = EER_BOSS_GUN;
    // The kind's defaults come first, so that fields the gun does not set, such as Range, still
    // have a value.
    part.Placed = enemyKind(EER_BOSS_GUN)->Defaults;
    part.Placed.Kind = EER_BOSS_GUN;
    part.Placed.Life = gun.Life;
    part.Placed.Score = gun.Score;
    part.Placed.Pattern = gun.Pattern;
    part.Placed.FireIntervalMs = gun.IntervalMs;
    part.Placed.Damage = whole.Placed.Damage;
    part.Placed.ShotSpeed = whole.Placed.ShotSpeed;
    part.Placed.DropChance = whole.Placed.DropChance * 0.5f;
    part.Placed.X = whole.Placed.X + gun.Offset.X;
    part.Placed.Z = whole.Placed.Z + gun.Offset.Z;
    part.Life = gun.Life;
    // The file gives the guns as the player sees the boss (x to the right, z away from the
    // player); the combat turns a part's offset by its whole's heading.
    part.Offset = gun.Offset;
    part.Offset.rotateXZBy(whole.Yaw);
    // The place uses the offset as the file gives it. At yaw 180 the stored offset (10, 0, 5)
    // becomes (-10, 0, -5), and turning it by 180 again leads back to this same place.
    part.Position = part.From = whole.Position + gun.Offset;
    part.Yaw = whole.Yaw;
    // Its guns do not all fire at once.
    part.ReloadMs = static_cast<irr::s32>(600 + parts.size() * gun.IntervalMs / 3);
    // Added last because the reload above counts the parts already in the list: starting from an
    // empty one, guns of 1500 ms get 600, 1100 and 1600.
    parts.push_back(part);
  }
}

} // namespace behaviour
