/*
 * Holds one quad as six vertices, filled in once by the constructor, and draws it with whatever
 * the material contains at that moment. Callers set textures and the material type through
 * getMaterial before they call render. The identity transforms pass the corners through unchanged,
 * so -1 to 1 spans the whole target.
 */
#include "effects/CScreenQuadPerso.h"

#include <IVideoDriver.h>

using namespace irr;

namespace {
const u16 quadIndices[6] = {0, 1, 2, 3, 4, 5};
}

CScreenQuadPerso::CScreenQuadPerso() {
  const core::vector3df normal(0.f, 0.f, 1.f);
  const video::SColor colour(0);
  // V runs against Y: the bottom-left corner (-1, -1) takes (0, 1), which puts the texture's top
  // row at the top. Both triangles wind clockwise, so they face the same way for culling.
  _vertices[0] = video::S3DVertex(core::vector3df(-1.f, -1.f, 0.f), normal, colour, core::vector2df(0.f, 1.f));
  _vertices[1] = video::S3DVertex(core::vector3df(-1.f, 1.f, 0.f), normal, colour, core::vector2df(0.f, 0.f));
  _vertices[2] = video::S3DVertex(core::vector3df(1.f, 1.f, 0.f), normal, colour, core::vector2df(1.f, 0.f));
  _vertices[3] = video::S3DVertex(core::vector3df(1.f, -1.f, 0.f), normal, colour, core::vector2df(1.f, 1.f));
  _vertices[4] = video::S3DVertex(core::vector3df(-1.f, -1.f, 0.f), normal, colour, core::vector2df(0.f, 1.f));
  _vertices[5] = video::S3DVertex(core::vector3df(1.f, 1.f, 0.f), normal, colour, core::vector2df(1.f, 0.f));
  _material.Wireframe = false;
  _material.Lighting = false;
  _material.ZWriteEnable = false;
}

void CScreenQuadPerso::render(video::IVideoDriver* driver) {
  driver->setMaterial(_material);
  // These transforms stay set on the driver afterwards; later 3D drawing has to set its own.
  driver->setTransform(video::ETS_PROJECTION, core::IdentityMatrix);
  driver->setTransform(video::ETS_VIEW, core::IdentityMatrix);
  driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
  driver->drawIndexedTriangleList(_vertices, 6, quadIndices, 2);
}

video::SMaterial& CScreenQuadPerso::getMaterial() { return _material; }
