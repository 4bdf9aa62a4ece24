#ifndef IVROMEL_GAME_FEEL_CBOSSMOMENTS_H
#define IVROMEL_GAME_FEEL_CBOSSMOMENTS_H

#include <irrTypes.h>
#include <vector3d.h>

#include <string>
#include <vector>

//! The boss's two big moments, on the time they are given: its arrival, a banner that comes,
//! holds and fades; its end, a chain of explosions across its hull, bigger as they go, the last
//! the biggest, for the level to set off as they fall due.
class CBossMoments {
public:
  static constexpr irr::u32 BannerMs = 3500;
  static constexpr const wchar_t* Banner = L"WARNING: A BOSS IS COMING";

  //! One explosion of the end: where, how big (as CLevelState::explode takes it) and whether it
  //! is the last, loudest one.
  struct SBlast {
    irr::core::vector3df At;
    irr::f32 Scale = 1.f;
    bool Last = false;
  };

  void arrive();
  //! The boss went up at that point; radius is its hull's.
  void die(const irr::core::vector3df& at, irr::f32 radius, irr::f32 scale);
  void update(irr::u32 elapsedMs);
  //! The explosions that have fallen due since the last call.
  std::vector<SBlast> takeDue();

  //! The banner's opacity now, 0 to 1 (0: not shown).
  irr::f32 bannerAlpha() const;
  bool isExploding() const { return !_pending.empty(); }

private:
  struct SPending {
    SBlast Blast;
    irr::u32 DueMs;
  };
  irr::u32 _bannerLeftMs = 0;
  irr::u32 _timeMs = 0;
  std::vector<SPending> _pending;
  std::vector<SBlast> _due;
};

#endif
