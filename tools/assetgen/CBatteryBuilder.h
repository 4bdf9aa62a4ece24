#ifndef IVROMEL_TOOLS_ASSETGEN_CBATTERYBUILDER_H
#define IVROMEL_TOOLS_ASSETGEN_CBATTERYBUILDER_H

#include "CMeshBuilder.h"

namespace assetgen {

//! The level's combat objects as static meshes in scene units, each facing +z (the heading a
//! node's rotation (0, yaw, 0) turns), origin at the centre of its collision sphere.
class CBatteryBuilder {
public:
  //! How round the enemies are: Distant has half the segments in every curve, for where an
  //! enemy is a few dozen pixels across and the curves' facets do not show; Faint is a few
  //! boxes and cones of its main colours in its outline, a few dozen triangles, for where it is
  //! a dozen pixels across or less.
  enum EDetail { Full, Distant, Faint };

  //! A hovering gun platform: a round grey pad (the same from every side, so that only the
  //! red head seems to turn) and a head with two barrels along +z. Fits a sphere of radius 3.1.
  static CMeshBuilder turret(EDetail detail = Full);
  //! A square pad carrying a yellow box of six missile tubes that open towards +z, raised
  //! 15 degrees. Fits a sphere of radius 3.25.
  static CMeshBuilder launcher(EDetail detail = Full);
  //! An orange-red glowing orb of radius 1.
  static CMeshBuilder enemyBullet();
  //! A lime tracer 5 units long along z, 0.85 thick.
  static CMeshBuilder playerBullet();
  //! A white missile with a red nose at +z, four red tail fins and a flame at -z; 5.8 long.
  static CMeshBuilder missile();
};

} // namespace assetgen

#endif
