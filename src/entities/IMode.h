#ifndef ENTITIES_IMODE_H
#define ENTITIES_IMODE_H

#include <irrTypes.h>

//! Something shown at one key frame of an animation.
class IMode {
public:
  virtual irr::s32 getKeyFrame() const = 0;

protected:
  ~IMode() = default;
};

#endif
