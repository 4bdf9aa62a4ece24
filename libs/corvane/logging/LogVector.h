#ifndef IVROMEL_CORVANE_LOGGING_LOGVECTOR_H
#define IVROMEL_CORVANE_LOGGING_LOGVECTOR_H

#include "corvane/logging/Logger.h"

#include <vector3d.h>

namespace cvn {

//! Writes "Irrlicht Vector: x/y/z".
Logger& operator<<(Logger& logger, const irr::core::vector3df& v);

} // namespace cvn

#endif
