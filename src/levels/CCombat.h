#ifndef IVROMEL_LEVELS_CCOMBAT_H
#define IVROMEL_LEVELS_CCOMBAT_H

#include "levels/behaviours/PowerUps.h"
#include "levels/CombatTypes.h"
#include "levels/Difficulty.h"
#include "levels/SLevel.h"

#include <irrTypes.h>
#include <vector2d.h>
#include <vector3d.h>

#include <vector>

//! The pilot's input for one tick: what is held, and what was pressed since the last tick.
struct SPilotInput {
  bool Left = false;
  bool Right = false;
  bool Forward = false;
  bool Backward = false;
  //! The gun fires while it is held.
  bool Shoot = false;
  //! Pressed: a missile at the nearest enemy.
  bool Missile = false;
  //! Pressed: the craft changes to its next or its previous mode.
  bool ModeUp = false;
  bool ModeDown = false;
  //! A stick, each axis from -1 to 1 (x to the right, y forward): where no key steers an axis,
  //! it does, a step and a bank in proportion.
  irr::core::vector2df Stick{0.f, 0.f};
};

//! The craft the player flies, as the combat steers it: how it handles in its (blended) mode.
//! The game's transforming craft stands behind it; a plain craft of fixed handling serves
//! anywhere else (see CPlainCraft).
class ICombatCraft {
public:
  struct SHandling {
    //! Steps of one tick: sideways, forward or back, and of the bank (degrees).
    irr::f32 Sideways = 0.f;
    irr::f32 Ahead = 0.f;
    irr::f32 Roll = 0.f;
    irr::f32 BankLimit = 0.f;
    //! Of its collision sphere.
    irr::f32 Radius = 1.f;
    //! While it transforms it cannot fire.
    bool Transforming = false;
  };
  virtual ~ICombatCraft() = default;
  //! Once a tick, before the craft is steered: the handling follows its transformation.
  virtual void step() = 0;
  virtual SHandling handling() const = 0;
  //! +1 the next mode, -1 the previous: whether a transformation started.
  virtual bool changeMode(int direction) = 0;
  //! Back in its first mode, not transforming: the craft at a level's start and after a loss.
  virtual void reset() = 0;
  //! The mode it flies in (or is changing to), in the order of ModeWeapons: 0 the jet, 1 the
  //! walker, 2 the robot. It moves, fires and shields as that mode does.
  virtual irr::u32 mode() const { return 0; }
};

//! A craft that always handles the same: the game's jet by default. Its mode changes at once,
//! its handling staying the same (the mode's own speed, gun and shield apply all the same).
class CPlainCraft : public ICombatCraft {
public:
  CPlainCraft() = default;
  explicit CPlainCraft(const SHandling& handling) : _handling(handling) {}
  void step() override {}
  SHandling handling() const override { return _handling; }
  bool changeMode(int direction) override {
    _mode = static_cast<irr::u32>((static_cast<int>(_mode) + 3 + (direction > 0 ? 1 : -1)) % 3);
    return true;
  }
  void reset() override { _mode = 0; }
  irr::u32 mode() const override { return _mode; }

private:
  SHandling _handling{0.4f, 2.f, 2.f, 40.f, 3.f, false};
  irr::u32 _mode = 0;
};

//! The player's side of the fight.
struct SCombatPlayer {
  irr::core::vector3df Position;
  //! Where the craft was at the start of this tick.
  irr::core::vector3df From;
  //! Degrees, positive to the left.
  irr::f32 Bank = 0.f;
  irr::s32 Life = 0;
  //! Gun heat, 0 to 100; an overheated gun fires again only once cold.
  irr::f32 Heat = 0.f;
  bool Overheated = false;
  irr::s32 MissilesLeft = 0;
  //! It cannot be hurt while this is above 0.
  irr::s32 ShieldMs = 0;
  irr::u32 GunReloadMs = 0;
  //! Its gun's level: a weapon pickup raises it, a loss lowers it.
  SWeaponLevel Weapon;
  //! It flies, fires and can be hurt; false once it is lost and while the level is over.
  bool InPlay = false;
};

//! A gun of the player's: the shots of one pull of the trigger from the craft (its position,
//! its Weapon level) in its mode, appended to shots; gives the time until it may fire again.
//! Each of its shots heats the gun by a tenth.
typedef irr::u32 (*TPlayerGun)(const SCombatPlayer& player, irr::u32 mode, std::vector<SShot>& shots);

//! What happened in a tick.
enum class ECombatEvent {
  //! The player's gun fired (Id: the bullet).
  PlayerShot,
  //! A missile left the craft (Id: the missile, Target: the enemy it chases).
  PlayerMissile,
  //! An enemy fired (Id: the projectile, Kind: its projectile row, Source: the enemy).
  EnemyShot,
  //! A shot of the player hit an enemy (Id: the enemy, Amount: the damage, 0 when it cannot be
  //! hurt); EnemyDestroyed follows when that was its end.
  EnemyHit,
  //! An enemy was destroyed (Id, Kind: its row, Amount: its score; Source: the whole of a part;
  //! Target: SProjectile::PlayerTarget for a mine that burst on the craft, which is no kill).
  EnemyDestroyed,
  //! A shot of the player hit a shootable projectile (Id: the projectile, Amount: the damage);
  //! ProjectileDestroyed follows when that was its end.
  ProjectileHit,
  //! A missile went up: shot down, out of fuel, or with the craft (Id, Kind).
  ProjectileDestroyed,
  //! Something hit the craft (Amount: the life it took; Kind 1 when it hurt, 0 when the shield
  //! or the end of the level kept it off; Heard: whether it sounds, a scrape sounds a few times
  //! a second).
  PlayerHit,
  //! The craft's life ran out: it exploded.
  PlayerLost,
  //! The player flew through a pickup (Id, Kind: the pickup's EPickup).
  PickupTaken,
  //! A destroyed enemy left a pickup (Id: the pickup, Kind: its EPickup, Source: the enemy).
  PickupDropped,
  //! An enemy's stage changed (Id, Kind: its row, Amount: its new Phase): a boss arrives
  //! (phase 1) and changes its attack (2 and up).
  EnemyPhase
};

struct SCombatEvent {
  SCombatEvent(ECombatEvent type, const irr::core::vector3df& at, const irr::core::vector3df& position)
      : Type(type), At(at), Position(position) {}
  SCombatEvent(ECombatEvent type, const irr::core::vector3df& at) : SCombatEvent(type, at, at) {}

  ECombatEvent Type;
  //! Where it happened (where a shot met its target).
  irr::core::vector3df At;
  //! Where the enemy, projectile or pickup concerned was (an explosion's place).
  irr::core::vector3df Position;
  irr::u32 Id = NoId;
  irr::u32 Kind = 0;
  irr::s32 Amount = 0;
  irr::u32 Source = NoId;
  irr::u32 Target = NoId;
  bool Heard = true;
};

//! The fight of a level, device-free: enemies of the kinds of the kind table, the player's craft,
//! the projectiles of both sides and the pickups, as plain positions and velocities. It runs on
//! fixed ticks (TicksPerSecond), each with the pilot's input, and tells what happened in events;
//! collisions are swept, so that nothing fast passes through anything in one tick. A view makes
//! and moves the scene nodes from what it holds.
class CCombat {
public:
  static constexpr irr::u32 TicksPerSecond = 60;
  static constexpr irr::s32 PlayerLife = 100;
  static constexpr irr::s32 MissilesPerLife = 3;
  //! The craft cannot be hurt for this long after coming in.
  static constexpr irr::u32 ShieldMs = 2000;
  //! What a repair pickup gives back, and the shield it gives instead to a craft of full life.
  static constexpr irr::s32 RepairLife = 35;
  static constexpr irr::u32 RepairShieldMs = 5000;
  static constexpr irr::s32 MostMissiles = 9;
  //! Where the craft starts and comes back: the near end of the arena, in the middle.
  static const irr::core::vector3df StartPosition;

  //! craft is borrowed and must outlive the combat; null flies a CPlainCraft of the combat's own.
  explicit CCombat(EDifficulty difficulty = EDifficulty::Normal, ICombatCraft* craft = nullptr);
  CCombat(const CCombat&) = delete;
  CCombat& operator=(const CCombat&) = delete;

  //! The drops of destroyed enemies follow the seed: the same seed, the same drops.
  void seedDrops(irr::u32 seed) { _drops = CDropRoller(seed); }
  //! No enemy fires until the combat's time is past untilMs (a level's quiet start).
  void holdFire(irr::u32 untilMs) { _holdFireMs = untilMs; }
  //! The enemies of a wave come, the difficulty applied to them.
  void spawnWave(const SWaveSpec& wave);
  //! One enemy (and its parts, when its kind has some); gives the whole's id.
  irr::u32 spawn(const SEnemySpec& placed);
  //! The craft back at the start, reset, at full life with its missiles, shielded.
  void respawnPlayer();
  //! While the level is over the craft neither flies nor fires nor can be hurt.
  void holdPlayer() { _player.InPlay = false; }
  //! The gun the craft fires while Shoot is held; null gives back the craft's own (modeGun).
  void setGun(TPlayerGun gun) { _gun = gun; }
  //! The craft's own gun: its mode's volley (ModeWeapons) at its weapon level; a pull heats it
  //! by the mode's heat.
  static irr::u32 modeGun(const SCombatPlayer& player, irr::u32 mode, std::vector<SShot>& shots);

  //! One tick: the events of the last tick are cleared first.
  void tick(const SPilotInput& input);

  const std::vector<SCombatEvent>& events() const { return _events; }
  const std::vector<SEnemy>& enemies() const { return _enemies; }
  std::vector<SEnemy>& enemies() { return _enemies; }
  const std::vector<SProjectile>& projectiles() const { return _projectiles; }
  const std::vector<SPickup>& pickups() const { return _pickups; }
  //! A pickup in the field (an enemy's drop); gives its id.
  irr::u32 addPickup(SPickup pickup);
  //! A projectile as a fire behaviour would ask for it; gives its id.
  irr::u32 fire(const SShot& shot, bool fromPlayer, irr::u32 target = NoId);
  const SCombatPlayer& player() const { return _player; }
  //! For tests and scripts: a tough craft, a hot gun.
  SCombatPlayer& player() { return _player; }
  ICombatCraft& craft() const { return *_craft; }

  EDifficulty getDifficulty() const { return _difficulty; }
  const SDifficultyScale& getScale() const { return _scale; }
  irr::u32 getTicks() const { return _ticks; }
  //! Simulated time: the end of the last tick.
  irr::u32 getTimeMs() const { return _timeMs; }
  //! Tick n ends at n / TicksPerSecond seconds exactly: its length in whole milliseconds.
  static irr::u32 tickLength(irr::u32 tick);

  //! The enemy of that id, or null.
  const SEnemy* enemy(irr::u32 id) const;
  //! The enemy nearest to the point (only those the player's shots can hurt), or null.
  const SEnemy* nearestEnemy(const irr::core::vector3df& from) const;

private:
  void steer(const SPilotInput& input);
  void moveEnemies();
  void fireEnemies();
  void moveProjectiles();
  void movePickups();
  void resolveShots();
  void resolvePlayer();
  void fireGun(const SPilotInput& input);
  void launchMissile();
  void hurtPlayer(irr::s32 damage, const irr::core::vector3df& at, bool heard);
  //! burst: it went up on the craft (a mine), rather than being shot down.
  void destroyEnemy(std::size_t index, const irr::core::vector3df& at, bool burst = false);
  void takePickup(const SPickup& pickup);
  //! The difficulty on a placed enemy.
  void scale(SEnemy& enemy) const;
  void removeProjectile(std::size_t index);
  void emit(const SCombatEvent& event) { _events.push_back(event); }
  SCombatContext context() const;
  irr::u32 nextId() { return ++_lastId; }

  EDifficulty _difficulty;
  SDifficultyScale _scale;
  CPlainCraft _plainCraft;
  ICombatCraft* _craft;
  TPlayerGun _gun = nullptr;
  SCombatPlayer _player;
  std::vector<SEnemy> _enemies;
  std::vector<SProjectile> _projectiles;
  std::vector<SPickup> _pickups;
  std::vector<SCombatEvent> _events;
  std::vector<SShot> _shots;
  irr::u32 _ticks = 0;
  irr::u32 _timeMs = 0;
  irr::u32 _tickMs = 0;
  irr::u32 _lastId = NoId;
  CDropRoller _drops{1};
  irr::u32 _holdFireMs = 0;
};

#endif
