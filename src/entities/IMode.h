#ifndef IVROMEL_ENTITIES_IMODE_H
#define IVROMEL_ENTITIES_IMODE_H

#include <irrTypes.h>

//! Something shown at one key frame of an animation.
class IMode {
public:
  virtual irr::s32 getKeyFrame() const = 0;

protected:
  ~IMode() = default;
};

#endif
