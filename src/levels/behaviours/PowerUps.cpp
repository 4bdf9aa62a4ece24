#include "levels/behaviours/PowerUps.h"

CDropRoller::CDropRoller(irr::u32 seed, irr::u32 weapon, irr::u32 repair, irr::u32 missile)
    : _state(0x9E3779B97F4A7C15ULL ^ seed), _weapon(weapon), _repair(repair), _missile(missile) {
  if (_weapon + _repair + _missile == 0)
    _weapon = 1;
}

irr::f32 CDropRoller::next() {
  // splitmix64: exactly defined, unlike the standard library's distributions.
  irr::u64 z = (_state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  return static_cast<irr::f32>(z >> 40) / static_cast<irr::f32>(1ULL << 24);
}

std::optional<EPickup> CDropRoller::roll(irr::f32 chance) {
  // Two draws whatever the outcome, so that one enemy's chance does not shift the next one's drop.
  const irr::f32 drop = next();
  const irr::f32 kind = next() * static_cast<irr::f32>(_weapon + _repair + _missile);
  if (!(drop < chance))
    return std::nullopt;
  if (kind < static_cast<irr::f32>(_weapon))
    return EPickup::Weapon;
  if (kind < static_cast<irr::f32>(_weapon + _repair))
    return EPickup::Repair;
  return EPickup::Missile;
}
