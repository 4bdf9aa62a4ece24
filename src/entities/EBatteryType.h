#ifndef IVROMEL_ENTITIES_EBATTERYTYPE_H
#define IVROMEL_ENTITIES_EBATTERYTYPE_H

//! What a battery is; the fleets' pool of dead batteries is kept by it.
enum EBatteryType { Missile = 0, Bullet = 1, Static = 2, Player = 3 };

//! Number of battery types; the values run from 0 to BatteryTypeCount - 1.
inline constexpr int BatteryTypeCount = Player + 1;

#endif
