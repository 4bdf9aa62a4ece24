#ifndef IVROMEL_PARTICLES_TYPES_H
#define IVROMEL_PARTICLES_TYPES_H

#include <vector3d.h>

namespace SPK {

typedef irr::core::vector3df Vector3D;

//! Registry id of an object; 0 is never given out.
typedef unsigned long SPK_ID;
const SPK_ID NO_ID = 0;

//! Particle parameters a model can hold; a flag set is the sum of 1 << parameter.
enum ModelParam {
  PARAM_RED = 0,
  PARAM_GREEN = 1,
  PARAM_BLUE = 2,
  PARAM_ALPHA = 3,
  PARAM_SIZE = 4,
  PARAM_MASS = 5,
  PARAM_ANGLE = 6,
  PARAM_TEXTURE_INDEX = 7,
};
const unsigned NB_PARAMS = 8;

enum ModelFlag {
  FLAG_NONE = 0,
  FLAG_RED = 1 << PARAM_RED,
  FLAG_GREEN = 1 << PARAM_GREEN,
  FLAG_BLUE = 1 << PARAM_BLUE,
  FLAG_ALPHA = 1 << PARAM_ALPHA,
  FLAG_SIZE = 1 << PARAM_SIZE,
  FLAG_MASS = 1 << PARAM_MASS,
  FLAG_ANGLE = 1 << PARAM_ANGLE,
  FLAG_TEXTURE_INDEX = 1 << PARAM_TEXTURE_INDEX,
};

enum BlendingMode {
  BLENDING_NONE = 0,
  BLENDING_ADD = 1,
  BLENDING_ALPHA = 2,
};

enum RenderingHint {
  ALPHA_TEST = 1,
  DEPTH_WRITE = 4,
};

enum TexturingMode {
  TEXTURE_NONE = 0,
  TEXTURE_2D = 1,
};

//! How a quad is turned: the default faces the camera plane.
enum Orientation {
  CAMERA_PLANE_ALIGNED = 0,
  //! The quad's up side follows the particle's velocity.
  DIRECTION_ALIGNED = 0x10001,
  //! Fixed look and up vectors (see IRRQuadRenderer::setLookVector / setUpVector).
  FIXED_ORIENTATION = 0x202,
};

enum ModifierTrigger {
  ALWAYS = 1,
};

} // namespace SPK

#endif
