// One simulation tick of a level's fight: the craft's steering and guns, the enemies' aim and
// fire, the projectiles' flight and every collision between the two sides.
#include "audio/ISoundManager.h"
#include "audio/SoundNames.h"
#include "CEnemyFleet.h"
#include "CGameEngine.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "corvane/logging/LogVector.h"
#include "entities/CBullet.h"
#include "entities/CMissile.h"
#include "entities/CStaticBattery.h"
#include "entities/IWalkyrie.h"
#include "events/NPlayerInput.h"
#include "events/StickSteering.h"
#include "game/level/CGameRun.h"
#include "game/level/CLevelState.h"
#include "game/level/CProjectileBatch.h"
#include "game/level/SweptContact.h"

#include <IAnimatedMeshSceneNode.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const char* const TurretMesh = "models/turret.b3d";
const char* const LauncherMesh = "models/launcher.b3d";
//! The same with half the segments in their curves, for enemies far from the camera.
const char* const DistantTurretMesh = "models/turret_far.b3d";
const char* const DistantLauncherMesh = "models/launcher_far.b3d";
//! Beyond this distance from the camera, on a screen 600 pixels high (proportionally farther
//! on a taller one), an enemy is under about 30 pixels across and its distant mesh shows.
const irr::f32 DistantFrom = 110.f;
const irr::f32 DistantFromHeight = 600.f;
const char* const EnemyBulletMesh = "models/bullet_enemy.b3d";
const char* const PlayerBulletMesh = "models/bullet_player.b3d";
const char* const MissileMesh = "models/missile.b3d";

const irr::f32 TurretRadius = 3.f;
const irr::f32 LauncherRadius = 3.2f;
const irr::f32 EnemyBulletRadius = 1.f;
const irr::f32 MissileRadius = 1.5f;

//! The gun: one shot per interval while Shoot is held; its heat falls by these many points a
//! second, faster once it has overheated, and it fires again only once it is cold.
const irr::u32 GunIntervalMs = 100;
const irr::f32 CoolingPerSecond = 40.f;
const irr::f32 OverheatedCoolingPerSecond = 60.f;

const irr::f32 PlayerMissileSpeed = 70.f;
const irr::s32 PlayerMissileDamage = 40;
const irr::u32 PlayerMissileLifeMs = 4000;
//! An enemy missile can be shot down.
const irr::s32 EnemyMissileLife = 5;
const irr::u32 EnemyMissileLifeMs = 6000;
//! Life a turret takes from the craft for each tick they touch.
const irr::s32 RamDamage = 1;
const irr::f32 MissileExplosion = CLevelState::BigExplosion / 2;
//! A turret fires only when it points this close to the player.
const irr::f32 AimCone = 4.f;

// Yaw 0 points along +Z and 90 along +X. The result has length 1, so that callers can multiply it
// by a speed or a distance.
irr::core::vector3df headingOf(const irr::f32& yawDegrees) {
  const irr::f32 yaw = yawDegrees * irr::core::DEGTORAD;
  return irr::core::vector3df(std::sin(yaw), 0.f, std::cos(yaw));
}

// Leaves height out, so that an enemy's Range is measured over the ground.
irr::f32 flatDistance(const irr::core::vector3df& a, const irr::core::vector3df& b) {
  return irr::core::vector2df(a.X - b.X, a.Z - b.Z).getLength();
}

// A fleet's list can hold turrets and launchers beside the shots, so the passes over
// getBatteries() pick the shots out with this.
bool isProjectile(const IStaticBattery* battery) {
  return battery->getType() == Bullet || battery->getType() == Missile;
}

// A null mesh leaves the node as it is. The same mesh is not set again, because setMesh() also
// reads the materials anew and restarts the animation, and showEnemyDetail() comes through here
// for each enemy.
void useMesh(IStaticBattery* battery, irr::scene::IAnimatedMesh* mesh) {
  irr::scene::IAnimatedMeshSceneNode* node = battery->getNode();
  if (mesh && node->getMesh() != mesh)
    node->setMesh(mesh);
}

} // namespace

void CLevelState::playEffect(const char* name, const irr::core::vector3df& at) const {
  if (audio::ISoundManager* sound = _engine->getSoundManager())
    sound->playEffect(name, at);
}

void CLevelState::explode(const irr::core::vector3df& at, irr::f32 scale) {
  irr::scene::ISceneNode* root = _sceneManager->getRootSceneNode();
  // Counted before spawnExplosion() to tell whether it added a node: if 12 children are still 12
  // afterwards, the last one is something else and must keep its scale.
  const irr::u32 children = root->getChildren().size();
  spawnExplosion(at);
  // The new explosion is the root's last child.
  if (root->getChildren().size() > children)
    (*root->getChildren().getLast())->setScale(irr::core::vector3df(scale, scale, scale));
  playEffect(audio::sounds::Explosion, at);
}

// Gives the path a battery covers in this tick, for firstContact(). The craft's starts at
// _playerFrom, which must hold its place before the tick's move. A projectile's is worked back
// from its velocity: now at Z 10 and moving 2 a tick, it swept from 8 to 10. Anything else counts
// as standing still, with both ends the same.
SSweptSphere CLevelState::sweepOf(IStaticBattery* battery) {
  const irr::core::vector3df at = battery->getPosition();
  if (battery == &_player)
    return {_playerFrom, _player.getPlayerPosition(), _player.getRadius()};
  // A projectile moved once this tick, from where it was to where it is.
  if (isProjectile(battery))
    return {at - battery->getVelocity(), at, battery->getRadius()};
  return {at, at, battery->getRadius()};
}

// One batch for each side's bullets; missiles carry meshes of their own. The reference that comes
// with new is dropped at once, so it is the scene's own that keeps a batch alive.
void CLevelState::buildProjectileBatches() {
  // The bullets' own nodes stay without a mesh: the batches draw them.
  for (CProjectileBatch* batch : {new CProjectileBatch(_sceneManager, _fleet, loadMesh(EnemyBulletMesh)),
                                  new CProjectileBatch(_sceneManager, _playerFleet, loadMesh(PlayerBulletMesh))})
    batch->drop();
}

void CLevelState::steerPlayer() {
  _player.getWalkyrie()->blendLimits();
  _player.move(_engine->getCachedState(NPlayerInput::Left), _engine->getCachedState(NPlayerInput::Right),
               _engine->getCachedState(NPlayerInput::Forward), _engine->getCachedState(NPlayerInput::Backward),
               NStickSteering::now());
}

// Cools the gun and runs the reload down before any test, so that both go on while Shoot is up or
// the craft is transforming. A shot then needs the reload at 0, a gun that is not overheated, no
// transformation under way and Shoot held.
void CLevelState::fireGun(const irr::u32& tickMs) {
  const irr::f32 seconds = static_cast<irr::f32>(tickMs) / 1000.f;
  // The rates are per second: a tick of 20 ms takes off 0.8 points, or 1.2 once overheated.
  _player.coolDown((_player.isOverheated() ? OverheatedCoolingPerSecond : CoolingPerSecond) * seconds);
  // Unsigned, so it stops at 0 by hand: 10 ms left less a tick of 20 would wrap to a huge wait.
  _gunReloadMs = _gunReloadMs > tickMs ? _gunReloadMs - tickMs : 0;
  if (_gunReloadMs > 0 || _player.isOverheated() || _player.getWalkyrie()->isTransforming() ||
      !_engine->getCachedState(NPlayerInput::Shoot).isDown())
    return;
  // Comparing the front of the list before and after shoot() tells whether a bullet was added,
  // which relies on the fleet putting new ones in front.
  IStaticBattery* before = _playerFleet->getBatteries().empty() ? nullptr : _playerFleet->getBatteries().front();
  _player.shoot();
  // The interval starts anew after each call of shoot(), even one that gave no bullet.
  _gunReloadMs = GunIntervalMs;
  IStaticBattery* bullet = _playerFleet->getBatteries().front();
  if (bullet == before || bullet->getType() != Bullet)
    return;
  bullet->getNode()->setRotation(irr::core::vector3df(0.f, 0.f, 0.f));
  playEffect(audio::sounds::Shot, bullet->getPosition());
}

// Compares squared distances, which rank the enemies as the real ones would without taking roots.
// With no enemies it returns null, and at equal distances the earlier in the list stays.
IStaticBattery* CLevelState::nearestEnemy(const irr::core::vector3df& from) const {
  IStaticBattery* nearest = nullptr;
  irr::f32 best = std::numeric_limits<irr::f32>::max();
  for (const SEnemy& enemy : _enemies) {
    const irr::f32 distance = enemy.Battery->getPosition().getDistanceFromSQ(from);
    if (distance < best) {
      best = distance;
      nearest = enemy.Battery;
    }
  }
  return nearest;
}

void CLevelState::launchPlayerMissile() {
  if (_missilesLeft <= 0)
    return;
  // The missile starts 4 units ahead of the craft, and the nearest enemy is looked for from there.
  const irr::core::vector3df from = _player.getPlayerPosition() + irr::core::vector3df(0.f, 0.f, 4.f);
  // Found before anything is spent: without an enemy the missile stays in store and nothing is
  // launched.
  IStaticBattery* target = nearestEnemy(from);
  if (!target)
    return;
  _player.fireMissile();
  // The direction is the step of one tick, the last argument the speed per second: at 50 ticks a
  // second, 70 would make a step of 1.4.
  CMissile* missile = _playerFleet->addMissile(
      MissileMesh, irr::core::vector3df(0.f, 0.f, PlayerMissileSpeed / TicksPerSecond), PlayerMissileSpeed);
  // The qualified call runs the base class's own init(), whatever CMissile declares under that
  // name.
  missile->IStaticBattery::init(loadMesh(MissileMesh), MissileRadius, 1, PlayerMissileDamage, 0);
  missile->setPosition(from);
  missile->getNode()->setRotation(missile->getDirection().getHorizontalAngle());
  missile->setTarget(target);
  // Set outright, because a new missile can get the address of an old one and must not take over
  // its age.
  _missileAges[missile] = 0;
  --_missilesLeft;
  playEffect(audio::sounds::MissileLaunch, from);
}

void CLevelState::showEnemyDetail() {
  if (!_camera)
    return;
  // A software renderer pays for every triangle, and the enemies were a sixth of a busy frame.
  const irr::f32 height = static_cast<irr::f32>(getVideoDriver()->getScreenSize().Height);
  // An enemy's size in pixels grows with the screen's height, so the limit does too: 110 at 600
  // pixels, 198 at 1080.
  const irr::f32 distant = DistantFrom * height / DistantFromHeight;
  const irr::core::vector3df eye = _camera->getAbsolutePosition();
  for (const SEnemy& enemy : _enemies) {
    const bool isTurret = enemy.Placed.Kind == EEK_TURRET;
    const bool far = enemy.Battery->getPosition().getDistanceFromSQ(eye) > distant * distant;
    irr::scene::IAnimatedMesh* mesh = far ? (isTurret ? _distantTurret : _distantLauncher) : nullptr;
    // When the distant mesh is missing, the near one shows at any distance.
    useMesh(enemy.Battery, mesh ? mesh : (isTurret ? _turret : _launcher));
  }
}

// Loads the four meshes, which showEnemyDetail() later switches between, and adds the wave's
// enemies to those already in _enemies. Each entry needs a FireIntervalMs above 0, since the
// stagger is a remainder of it.
void CLevelState::spawnWave(const SWaveSpec& wave) {
  _turret = loadMesh(TurretMesh);
  _launcher = loadMesh(LauncherMesh);
  _distantTurret = loadMesh(DistantTurretMesh);
  _distantLauncher = loadMesh(DistantLauncherMesh);
  irr::scene::IAnimatedMesh* turret = _turret;
  irr::scene::IAnimatedMesh* launcher = _launcher;
  for (const SEnemySpec& placed : wave.Enemies) {
    CStaticBattery* battery = _fleet->addStaticBattery();
    const bool isTurret = placed.Kind == EEK_TURRET;
    battery->init(isTurret ? TurretRadius : LauncherRadius, placed.Life, placed.Damage, placed.Score);
    useMesh(battery, isTurret ? turret : launcher);
    battery->setPosition(irr::core::vector3df(placed.X, 0.f, placed.Z));
    // Facing the near end of the arena, where the craft comes from.
    battery->getNode()->setRotation(irr::core::vector3df(0.f, 180.f, 0.f));
    battery->setTarget(&_player);
    // Enemies of a wave do not all fire at once.
    const irr::s32 stagger = static_cast<irr::s32>(_enemies.size() * 257 % placed.FireIntervalMs);
    // The first shot waits half an interval plus the stagger: with 1000 ms and an empty list
    // before the wave, the first three enemies wait 500, 757 and 1014 ms.
    _enemies.push_back({battery, placed, static_cast<irr::s32>(placed.FireIntervalMs / 2) + stagger});
  }
}

void CLevelState::updateEnemies(const irr::u32& tickMs) {
  for (SEnemy& enemy : _enemies) {
    // Runs down in any phase and at any distance, so an enemy that has waited long enough can fire
    // as soon as the craft is in range and in its aim. Signed, and held at 0.
    enemy.ReloadMs = std::max(0, enemy.ReloadMs - static_cast<irr::s32>(tickMs));
    if (_phase != Playing || !enemy.Battery->getTarget())
      continue;
    // Comes before the tests of reload and range, so that an enemy keeps turning after the craft
    // while it cannot fire.
    enemy.Battery->aimAtTarget();
    const irr::core::vector3df at = enemy.Battery->getPosition();
    if (enemy.ReloadMs > 0 || flatDistance(at, _player.getPlayerPosition()) > enemy.Placed.Range)
      continue;
    // Measured after this tick's turn, to either side: 3 degrees off fires, 5 waits for a later
    // tick with the reload still at 0.
    if (std::fabs(enemy.Battery->getRotationTo(_player.getPlayerPosition()).Y) > AimCone)
      continue;
    fireEnemy(enemy);
    enemy.ReloadMs = static_cast<irr::s32>(enemy.Placed.FireIntervalMs);
  }
}

// The shot leaves along the battery's own heading and not straight at the craft, so it can start
// up to AimCone degrees off. A turret fires a bullet; any other kind launches a missile that has
// the craft as its target.
void CLevelState::fireEnemy(SEnemy& enemy) {
  CStaticBattery* battery = enemy.Battery;
  const irr::core::vector3df heading = headingOf(battery->getRotation().Y);
  // One unit beyond the battery's radius: a turret of radius 3 fires from 4 units ahead of its
  // centre.
  const irr::core::vector3df muzzle = battery->getPosition() + heading * (battery->getRadius() + 1.f);
  if (enemy.Placed.Kind == EEK_TURRET) {
    CBullet* bullet = _fleet->addBullet(EnemyBulletMesh, heading * (enemy.Placed.ShotSpeed / 1000.f));
    bullet->init(nullptr, EnemyBulletRadius, 0, enemy.Placed.Damage, 0);
    bullet->setPosition(muzzle);
    bullet->getNode()->setRotation(heading.getHorizontalAngle());
    playEffect(audio::sounds::Shot, muzzle);
    return;
  }
  const irr::core::vector3df direction = heading * (enemy.Placed.ShotSpeed / TicksPerSecond);
  CMissile* missile = _fleet->addMissile(MissileMesh, direction, enemy.Placed.ShotSpeed);
  missile->IStaticBattery::init(loadMesh(MissileMesh), MissileRadius, EnemyMissileLife, enemy.Placed.Damage, 0);
  missile->setPosition(muzzle);
  missile->getNode()->setRotation(direction.getHorizontalAngle());
  missile->setTarget(&_player);
  _missileAges[missile] = 0;
  playEffect(audio::sounds::MissileLaunch, muzzle);
}

// Ages the missiles of one fleet and removes the shots that are spent or have left the arena. They
// are gathered in gone first, because retire() takes them out of the very list the loop is
// walking.
void CLevelState::updateProjectiles(IFleet& fleet, const irr::u32& tickMs) {
  std::vector<IStaticBattery*> gone;
  for (IStaticBattery* battery : fleet.getBatteries()) {
    if (!isProjectile(battery))
      continue;
    if (battery->getType() == Missile) {
      CMissile* missile = static_cast<CMissile*>(battery);
      missile->getNode()->setRotation(missile->getDirection().getHorizontalAngle());
      irr::u32& age = _missileAges[missile];
      age += tickMs;
      // The fleet passed in tells whose missile it is: 4000 ms for the craft's, 6000 for the
      // enemies'.
      const irr::u32 lifetime = &fleet == _playerFleet ? PlayerMissileLifeMs : EnemyMissileLifeMs;
      if (age >= lifetime) {
        // Out of fuel: it blows up where it is.
        explode(missile->getPosition(), MissileExplosion);
        gone.push_back(missile);
        // Skips the arena test, which could put the same missile in gone a second time and have it
        // retired twice.
        continue;
      }
    }
    if (!battery->isInArena())
      gone.push_back(battery);
  }
  for (IStaticBattery* battery : gone)
    retire(fleet, battery);
}

// Takes a projectile out of the fight, its age included. killBattery() comes last, and callers
// must read the damage and position they need beforehand and not touch the projectile afterwards.
void CLevelState::retire(IFleet& fleet, IStaticBattery* projectile) {
  projectile->kill();
  _missileAges.erase(projectile);
  fleet.killBattery(projectile);
}

// Scores an enemy, blows it up and removes it. The index must be a valid one in _enemies; the
// erase moves later enemies down by one, so indexes found before the call no longer hold.
void CLevelState::destroyEnemy(std::size_t index, const irr::core::vector3df& at) {
  CStaticBattery* battery = _enemies[index].Battery;
  const irr::s32 before = _score.points;
  _score.add(*battery);
  // Compares whole steps, so that passing a multiple counts as well as landing on it: with a step
  // of 1000, going from 950 to 1050 changes 0 to 1. One kill gives at most one life.
  if (_score.points / ExtraLifePoints > before / ExtraLifePoints) {
    ++_run->Lives;
    _extraLifeMs = ExtraLifeBannerMs;
    cvn::Logger::log(cvn::Notice) << "Extra life at " << _score.points << " points: " << _run->Lives << " lives";
  }
  explode(battery->getPosition(), BigExplosion);
  cvn::Logger::log(cvn::Notice) << "Enemy destroyed at " << at << ": " << _score.points << " points";
  battery->kill();
  // Erased before killBattery(), so that the list does not keep a battery the fleet has let go.
  _enemies.erase(_enemies.begin() + static_cast<long>(index));
  _fleet->killBattery(battery);
}

// Settles the player's shots first, so that a missile shot down in this tick no longer reaches the
// craft. Both rounds walk copies of the fleets' lists, since retire() and destroyEnemy() change
// the originals.
void CLevelState::resolveCollisions() {
  // The player's shots against the turrets, the launchers and the enemy's missiles: each shot
  // hits the first thing on its way this tick.
  std::vector<IStaticBattery*> shots, enemyShots, enemyMissiles;
  for (IStaticBattery* battery : _playerFleet->getBatteries())
    if (isProjectile(battery))
      shots.push_back(battery);
  for (IStaticBattery* battery : _fleet->getBatteries())
    if (isProjectile(battery)) {
      enemyShots.push_back(battery);
      if (battery->getType() == Missile)
        enemyMissiles.push_back(battery);
    }

  for (IStaticBattery* shot : shots) {
    const SSweptSphere path = sweepOf(shot);
    // Contacts are fractions of the tick from 0 to 1, so 2 stands for no hit and gives way to the
    // first one found.
    irr::f32 first = 2.f, when = 0.f;
    std::size_t enemyHit = _enemies.size();
    IStaticBattery* missileHit = nullptr;
    for (std::size_t i = 0; i < _enemies.size(); ++i)
      if (firstContact(path, sweepOf(_enemies[i].Battery), when) && when < first) {
        first = when;
        enemyHit = i;
      }
    for (IStaticBattery* missile : enemyMissiles)
      if (missile && firstContact(path, sweepOf(missile), when) && when < first) {
        first = when;
        missileHit = missile;
        // The missile was met before the enemy found so far; the index goes back to its "none"
        // value so that a single target remains.
        enemyHit = _enemies.size();
      }
    if (first > 1.f)
      continue;
    // The place of the hit along the shot's path: from Z 0 to 4 with a contact at 0.25, it is Z 1.
    const irr::core::vector3df at = path.From + (path.To - path.From) * first;
    IStaticBattery* target = missileHit ? missileHit : _enemies[enemyHit].Battery;
    *target -= shot->getDamage();
    playEffect(audio::sounds::Hit, at);
    // A shot is spent on its first hit, whether or not the target survives; its damage has been
    // read by now.
    retire(*_playerFleet, shot);
    if (target->getLife() > 0)
      continue;
    if (missileHit) {
      explode(missileHit->getPosition(), MissileExplosion);
      // Set to null and not erased: later shots still go through enemyMissiles, and the craft's
      // round through enemyShots, and both pass over nulls.
      std::replace(enemyMissiles.begin(), enemyMissiles.end(), missileHit, static_cast<IStaticBattery*>(nullptr));
      std::replace(enemyShots.begin(), enemyShots.end(), missileHit, static_cast<IStaticBattery*>(nullptr));
      retire(*_fleet, missileHit);
    } else {
      destroyEnemy(enemyHit, at);
    }
  }

  // Shots in flight still hit enemies in other phases, but the craft is harmed only while playing.
  if (_phase != Playing)
    return;
  // The enemy's bullets and missiles against the craft, then the craft against the turrets.
  const SSweptSphere craft = sweepOf(&_player);
  irr::f32 when = 0.f;
  for (IStaticBattery* shot : enemyShots) {
    if (!shot || !firstContact(craft, sweepOf(shot), when))
      continue;
    const irr::core::vector3df at = craft.From + (craft.To - craft.From) * when;
    // Read before retire(), after which the shot must not be used.
    const irr::s32 damage = shot->getDamage();
    retire(*_fleet, shot);
    playerHit(damage, at, true);
    // A hit can end the Playing phase; the remaining shots and turrets are then left out.
    if (_phase != Playing)
      return;
  }
  // Each enemy touched takes its own RamDamage every tick, so two at once cost 2. Only the sound
  // is thinned out: at 50 ticks a second it would come on every tenth tick, five times a second.
  for (const SEnemy& enemy : _enemies)
    if (firstContact(craft, sweepOf(enemy.Battery), when)) {
      // Scraping along a turret sounds a few times a second, not every tick.
      playerHit(RamDamage, craft.To, _ticks % (TicksPerSecond / 5) == 0);
      if (_phase != Playing)
        return;
    }
}
