#ifndef IVROMEL_TOOLS_ASSETGEN_CSOUNDBUILDER_H
#define IVROMEL_TOOLS_ASSETGEN_CSOUNDBUILDER_H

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
  //! The player's craft struck: a heavy crunch under a short falling buzz, unlike an enemy's hit.
  static SSound playerHit();
  //! A pickup taken: a bright rising arpeggio.
  static SSound pickup();
  //! The boss coming: three rounds of a two-tone klaxon.
  static SSound bossAlarm();
  //! The boss destroyed: several booms rolling into one long rumble.
  static SSound bigExplosion();
  //! The game won: a fanfare rising through a major chord to a held top note.
  static SSound victory();
};

} // namespace assetgen

#endif
