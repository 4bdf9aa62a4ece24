#ifndef IVROMEL_EFFECTS_CSCREENQUADPERSO_H
#define IVROMEL_EFFECTS_CSCREENQUADPERSO_H

#include <IVideoDriver.h>

//! A quad covering the whole render target, drawn with identity transforms
//! so that its vertices are already in clip space.
class CScreenQuadPerso {
public:
  CScreenQuadPerso();

  virtual void render(irr::video::IVideoDriver* driver);
  virtual irr::video::SMaterial& getMaterial();

private:
  irr::video::S3DVertex _vertices[6];
  irr::video::SMaterial _material;
};

#endif
