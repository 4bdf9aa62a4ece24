#ifndef IVROMEL_LEVELS_BEHAVIOURS_CPATHFOLLOWER_H
#define IVROMEL_LEVELS_BEHAVIOURS_CPATHFOLLOWER_H

#include "levels/behaviours/SPath.h"

#include <irrTypes.h>
#include <vector3d.h>

//! One flying enemy on its path: it waits out its delay, then flies leg after leg at the path's
//! speed, its formation offset added (kept inside the arena's width). A point at the player is
//! fixed where the player is as the leg towards it begins, so a dive goes where the player was,
//! and a player that moves on is missed.
class CPathFollower {
public:
  CPathFollower(SPath path, const irr::core::vector3df& offset, irr::u32 delayMs);

  //! Flies on for tickMs.
  void update(irr::u32 tickMs, const irr::core::vector3df& player);

  const irr::core::vector3df& getPosition() const { return _position; }
  //! Unit vector of the leg it flies.
  const irr::core::vector3df& getHeading() const { return _heading; }
  //! On its way (its delay is over, it has not left for good); a waiting or gone enemy is
  //! nowhere: it neither hits nor is hit.
  bool isFlying() const { return _waitMs == 0 && !_done; }
  //! Its path does not repeat and it came to the end.
  bool isDone() const { return _done; }
  //! Times it has come to the end of a repeating path.
  irr::u32 getRounds() const { return _rounds; }

private:
  void beginLeg(const irr::core::vector3df& player);
  irr::core::vector3df pointOf(std::size_t index, const irr::core::vector3df& player) const;

  SPath _path;
  irr::core::vector3df _offset;
  irr::u32 _waitMs;
  //! The leg from _from to _to, _along units of it flown.
  std::size_t _leg = 0;
  irr::core::vector3df _from, _to;
  irr::f32 _along = 0.f;
  irr::core::vector3df _position;
  irr::core::vector3df _heading{0.f, 0.f, -1.f};
  bool _done = false;
  irr::u32 _rounds = 0;
};

#endif
