#ifndef IVROMEL_TOOLS_ASSETGEN_CMUSICBUILDER_H
#define IVROMEL_TOOLS_ASSETGEN_CMUSICBUILDER_H

#include "COggWriter.h"

namespace assetgen {

//! The music loops, stereo at 44.1 kHz, a little over a minute each. They
//! are rendered on a circle: what rings past the end (a note's tail, the
//! reverb) sounds over the start, so the end runs into the start without a seam.
class CMusicBuilder {
public:
  //! Calm: pad, bass, plucked arpeggios and bells in A minor at 90 beats a minute.
  static SSound menuLoop();
  //! Driving: drums, bass, arpeggio and a lead in E minor at 120 beats a minute.
  static SSound levelLoop();
  //! Urgent, for the boss: a kick on every beat, toms, a growling bass, stabbed chords and a
  //! siren-like lead in D minor at 140 beats a minute.
  static SSound bossLoop();
};

} // namespace assetgen

#endif
