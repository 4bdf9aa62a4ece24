#ifndef IVROMEL_PARTICLES_IRR_IRRQUADRENDERER_H
#define IVROMEL_PARTICLES_IRR_IRRQUADRENDERER_H

#include "particles/IRR/IRRRenderer.h"

namespace SPK {
namespace IRR {

//! Draws every particle as a quad of its size times the scale, turned by the
//! orientation and by its angle, showing its cell of the texture atlas.
class IRRQuadRenderer : public IRRRenderer {
public:
  static IRRQuadRenderer* create(irr::IrrlichtDevice* device, float scaleX = 1.0f, float scaleY = 1.0f) {
    return new IRRQuadRenderer(device, scaleX, scaleY);
  }

  void setScale(float scaleX, float scaleY);
  float getScaleX() const { return _scaleX; }
  float getScaleY() const { return _scaleY; }

  //! Cells of the texture across and down; a particle's TEXTURE_INDEX picks one, row by row.
  void setAtlasDimensions(unsigned x, unsigned y);
  unsigned getAtlasDimensionX() const { return _atlasX; }
  unsigned getAtlasDimensionY() const { return _atlasY; }

  void setOrientation(Orientation orientation) { _orientation = orientation; }
  Orientation getOrientation() const { return _orientation; }
  //! The normal of every quad under FIXED_ORIENTATION.
  void setLookVector(const Vector3D& look) { _look = look; }
  const Vector3D& getLookVector() const { return _look; }
  //! The up side of every quad under FIXED_ORIENTATION.
  void setUpVector(const Vector3D& up) { _up = up; }
  const Vector3D& getUpVector() const { return _up; }

  Object* clone(CopyContext& context) const override;

protected:
  void fill(const Group& group, const SRenderContext& context) const override;
  void fillQueued(const SQueued* queued, size_t count) const override;

private:
  IRRQuadRenderer(irr::IrrlichtDevice* device, float scaleX, float scaleY);
  IRRQuadRenderer(const IRRQuadRenderer&) = default;

  float _scaleX = 1.0f;
  float _scaleY = 1.0f;
  unsigned _atlasX = 1;
  unsigned _atlasY = 1;
  Orientation _orientation = CAMERA_PLANE_ALIGNED;
  Vector3D _look{0.0f, 0.0f, 1.0f};
  Vector3D _up{0.0f, 1.0f, 0.0f};
};

} // namespace IRR
} // namespace SPK

#endif
