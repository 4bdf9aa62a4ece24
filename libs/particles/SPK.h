#ifndef IVROMEL_PARTICLES_SPK_H
#define IVROMEL_PARTICLES_SPK_H

#include "particles/Emitter.h"
#include "particles/Group.h"
#include "particles/Interpolator.h"
#include "particles/Model.h"
#include "particles/Modifier.h"
#include "particles/NormalEmitter.h"
#include "particles/Object.h"
#include "particles/ObjectRegistry.h"
#include "particles/Point.h"
#include "particles/PointMass.h"
#include "particles/Random.h"
#include "particles/RandomEmitter.h"
#include "particles/Renderer.h"
#include "particles/Ring.h"
#include "particles/Sphere.h"
#include "particles/StaticEmitter.h"
#include "particles/StraightEmitter.h"
#include "particles/System.h"
#include "particles/Types.h"
#include "particles/Zone.h"

#include "particles/IRR/IRRPointRenderer.h"
#include "particles/IRR/IRRQuadRenderer.h"
#include "particles/IRR/IRRSystem.h"

#endif
