/*
 * Keeps a modifier's reference on its zone balanced when the zone is replaced or the modifier
 * dies.
 */
#include "particles/Modifier.h"

namespace SPK {

Modifier::~Modifier() { release(_zone); }

void Modifier::setZone(Zone* zone) {
  // Taken before the release, so that setting the same zone again cannot drop its last reference
  // and delete it.
  hold(zone);
  release(_zone);
  _zone = zone;
}

} // namespace SPK
