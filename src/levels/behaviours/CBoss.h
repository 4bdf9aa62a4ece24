#ifndef IVROMEL_LEVELS_BEHAVIOURS_CBOSS_H
#define IVROMEL_LEVELS_BEHAVIOURS_CBOSS_H

#include "levels/behaviours/SFirePattern.h"

#include <irrTypes.h>
#include <vector3d.h>

#include <cstddef>
#include <vector>

//! A gun of a boss: a part of it that can be shot off on its own.
struct SBossGun {
  //! From the hull's centre.
  irr::core::vector3df Offset;
  irr::s32 Life = 60;
  irr::f32 Radius = 3.f;
  SFirePattern Pattern;
  irr::u32 IntervalMs = 1500;
};

//! A stage of a boss's attack, from the moment its life (hull and guns together) falls to
//! Below of what it was.
struct SBossPhase {
  irr::f32 Below = 1.f;
  //! Times the guns' fire rate.
  irr::f32 FireRate = 1.f;
  //! Its sideways speed, in units a second, and how far ahead of the player it keeps.
  irr::f32 Speed = 6.f;
  irr::f32 Hold = 120.f;
  //! The hull's own gun, silent while HullIntervalMs is 0.
  SFirePattern HullPattern;
  irr::u32 HullIntervalMs = 0;
};

struct SBossSpec {
  irr::s32 HullLife = 300;
  irr::f32 HullRadius = 7.f;
  std::vector<SBossGun> Guns;
  //! The first begins at once (its Below is taken as 1); the others in falling order of Below.
  std::vector<SBossPhase> Phases;
  irr::f32 ShotSpeed = 40.f;
  irr::s32 Damage = 8;
  //! How fast it comes in.
  irr::f32 EntrySpeed = 30.f;
};

//! A boss in play: it flies in from the far end, stops ahead of the player and fires; its
//! guns are parts shot down one by one, its hull takes a quarter of what hits it while a gun
//! stands, and its attack changes phase as its life goes down. What happens to it comes out
//! as events.
class CBoss {
public:
  struct SEvent {
    enum EKind { Arrived, PhaseChanged, PartDestroyed, Died };
    EKind Kind;
    //! The phase it entered, or the part destroyed (0 is the hull, 1 the first gun).
    std::size_t Index;
    irr::core::vector3df At;
  };
  struct SShot {
    irr::core::vector3df From;
    irr::core::vector3df Direction;
  };
  //! A quarter of a shot on the hull gets through while a gun stands.
  static constexpr irr::s32 ArmourDivisor = 4;

  CBoss(SBossSpec spec, irr::f32 lane);

  //! Moves and fires for tickMs; the shots leave at once. fireRate scales every gun (the
  //! difficulty).
  std::vector<SShot> update(irr::u32 tickMs, const irr::core::vector3df& player, irr::f32 fireRate = 1.f);
  //! Part 0 is the hull, 1 and up the guns. Gives what it took; a dead part takes nothing.
  irr::s32 hit(std::size_t part, irr::s32 damage);

  std::size_t getPartCount() const { return 1 + _spec.Guns.size(); }
  irr::core::vector3df getPartPosition(std::size_t part) const;
  irr::f32 getPartRadius(std::size_t part) const;
  bool isPartAlive(std::size_t part) const { return _life[part] > 0; }
  irr::s32 getPartLife(std::size_t part) const { return _life[part]; }
  const irr::core::vector3df& getPosition() const { return _position; }
  bool hasArrived() const { return _arrived; }
  bool isDead() const { return _life[0] <= 0; }
  std::size_t getPhase() const { return _phase; }
  //! Hull and guns together, and what they started with.
  irr::s32 getLife() const;
  irr::s32 getFullLife() const { return _fullLife; }
  //! What happened since the last call.
  std::vector<SEvent> takeEvents();

private:
  void enterPhases();

  SBossSpec _spec;
  irr::f32 _lane;
  irr::core::vector3df _position;
  std::vector<irr::s32> _life;
  std::vector<CFireClock> _guns;
  CFireClock _hullGun;
  irr::s32 _fullLife;
  std::size_t _phase = 0;
  bool _arrived = false;
  irr::u32 _clockMs = 0;
  std::vector<SEvent> _events;
};

#endif
