#ifndef IVROMEL_TOOLS_ASSETGEN_CENEMYBUILDER_H
#define IVROMEL_TOOLS_ASSETGEN_CENEMYBUILDER_H

#include "CBatteryBuilder.h"
#include "CMeshBuilder.h"

namespace assetgen {

//! The enemies that move and the pickups, as static meshes in scene units facing +z, origin at
//! the centre of their collision sphere, drawn unlit like the batteries. Distant has half the
//! segments in every curve, Faint is a few dozen triangles.
class CEnemyBuilder {
public:
  using EDetail = CBatteryBuilder::EDetail;

  //! A small violet swept-wing craft with a cyan canopy, twin fins and a glowing engine.
  //! About 7 across and 7 long; fits a sphere of radius 4.
  static CMeshBuilder fighter(EDetail detail = CBatteryBuilder::Full);
  //! A long teal hull with an orange stripe, a bridge at the back and two orange gun mounts
  //! whose twin barrels point along +z. About 9.5 long; fits a sphere of radius 5.
  static CMeshBuilder gunboat(EDetail detail = CBatteryBuilder::Full);
  //! A dark spiked mine: an orb with a glowing red band and fourteen spikes. Radius 2.1.
  static CMeshBuilder drone(EDetail detail = CBatteryBuilder::Full);
  //! The boss's core hull: a wide armoured wedge about 22 long and 17 across, a glowing violet
  //! core on its back, red eyes ahead of it and two gun pads (at x = +-6.5, z = 1.5, deck height 1.6) for the guns.
  //! Fits a sphere of radius 12.5.
  static CMeshBuilder bossHull(EDetail detail = CBatteryBuilder::Full);
  //! A gun part mounted on the hull: a ring base and a crimson head with one heavy barrel
  //! along +z and a glowing muzzle. Fits a sphere of radius 3.3.
  static CMeshBuilder bossGun(EDetail detail = CBatteryBuilder::Full);

  //! The pickups, each glowing, about 3 across and turning about y in the level: an orange
  //! diamond in a yellow ring (weapon), a green cross with a white heart (repair) and a blue
  //! missile standing on end in a cyan ring (missile).
  static CMeshBuilder weaponPickup();
  static CMeshBuilder repairPickup();
  static CMeshBuilder missilePickup();
};

} // namespace assetgen

#endif
