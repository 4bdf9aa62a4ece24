#ifndef IVROMEL_LEVELS_BEHAVIOURS_POWERUPS_H
#define IVROMEL_LEVELS_BEHAVIOURS_POWERUPS_H

#include <irrTypes.h>

#include <optional>

//! What a destroyed enemy may leave behind: a weapon level more, life repaired (a shield
//! for a while when the life is full), a missile more.
enum class EPickup { Weapon = 0, Repair = 1, Missile = 2 };

//! The model of each pickup, relative to the data folder, in the order of EPickup.
constexpr const char* PickupMeshes[3] = {"models/pickup_weapon.b3d", "models/pickup_repair.b3d",
                                         "models/pickup_missile.b3d"};

//! Which pickups destroyed enemies drop: the same seed gives the same drops in the same order,
//! whatever the machine. Of the drops, Weapon, Repair and Missile come in the proportions given.
class CDropRoller {
public:
  explicit CDropRoller(irr::u32 seed, irr::u32 weapon = 4, irr::u32 repair = 3, irr::u32 missile = 3);
  //! A drop with that chance (0 to 1), or none.
  std::optional<EPickup> roll(irr::f32 chance);
  //! A uniform number in [0, 1).
  irr::f32 next();

private:
  irr::u64 _state;
  irr::u32 _weapon, _repair, _missile;
};

//! A dropped pickup drifts slowly towards the near end, where the player comes from, and is
//! gone after LifeMs.
namespace pickups {
constexpr irr::f32 DriftSpeed = 6.f;
constexpr irr::u32 LifeMs = 12000;
constexpr irr::f32 Radius = 3.f;
} // namespace pickups

//! The player's gun: level 1 to MaxLevel. A weapon pickup raises it; losing a life lowers it by one.
struct SWeaponLevel {
  static constexpr irr::u32 MaxLevel = 4;
  irr::u32 Level = 1;
  void raise() { Level = Level < MaxLevel ? Level + 1 : MaxLevel; }
  void lower() { Level = Level > 1 ? Level - 1 : 1; }
};

#endif
