#ifndef TOOLS_ASSETGEN_CSOUNDBUILDER_H
#define TOOLS_ASSETGEN_CSOUNDBUILDER_H

#include "COggWriter.h"

namespace assetgen {

//! The game's effects, synthesised: mono at 44.1 kHz (so that the game can
//! place them in 3D), each starting and ending at zero, peaks below full scale.
class CSoundBuilder {
public:
  static SSound shot();
  static SSound hit();
  static SSound explosion();
  static SSound missileLaunch();
  static SSound click();
  static SSound hover();
  static SSound transformation();
  static SSound gameOver();
};

} // namespace assetgen

#endif
