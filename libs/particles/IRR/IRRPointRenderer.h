#ifndef IVROMEL_PARTICLES_IRR_IRRPOINTRENDERER_H
#define IVROMEL_PARTICLES_IRR_IRRPOINTRENDERER_H

#include "particles/IRR/IRRRenderer.h"

#include <vector>

namespace SPK {
namespace IRR {

//! Draws every particle as a camera-facing square of one size for the whole
//! group (in the particles' space), whatever the particles' own sizes: a point
//! sprite (one vertex, sized for the system's distance) where the driver draws
//! them, two triangles elsewhere.
//!
//! The driver shrinks a point sprite with its distance from the eye (by
//! 1 / sqrt(1 + distance)), and one that comes out at a pixel or less covers
//! one pixel and shows its texture's smallest mip-map, one colour. Such
//! particles are drawn as plain points of that colour times their own, which
//! gives the same pixels for less work; additive ones, where the driver can,
//! are gathered into the point splat (IRRPointSplat) instead.
class IRRPointRenderer : public IRRRenderer {
public:
  static IRRPointRenderer* create(irr::IrrlichtDevice* device, float size = 1.0f) {
    return new IRRPointRenderer(device, size);
  }

  void setSize(float size) { _size = size; }
  float getSize() const { return _size; }

  //! The point size in pixels of a sprite in this view.
  float spriteThickness(const SRenderContext& context) const;

  void draw(irr::video::IVideoDriver* driver) const override;
  bool hasQueued() const override;
  bool takesPendingSteps() const override { return true; }

  Object* clone(CopyContext& context) const override;

protected:
  void fill(const Group& group, const SRenderContext& context) const override;
  void fillQueued(const SQueued* queued, size_t count) const override;

private:
  IRRPointRenderer(irr::IrrlichtDevice* device, float size) : IRRRenderer(device), _size(size) {}
  IRRPointRenderer(const IRRPointRenderer& other) : IRRRenderer(other), _size(other._size) {}

  void fillQuads(const SRenderContext& context, const SRows3& centres, const irr::u32* colors, unsigned n) const;
  //! The batches points of this view go to: sprites of their size (and plain points in batch 0).
  struct SPointBatches {
    size_t Sprites;
    float Thickness;
  };
  SPointBatches pointBatches(const SRenderContext& context, bool plainPoints) const;
  //! Plain points where they come out at a pixel (plainColours their colours
  //! as plain points), sprites elsewhere; far takes n flags on the way.
  void fillPoints(const SRenderContext& context, const SPointBatches& batches, const SRows3& centres,
                  const irr::u32* colours, irr::u32* plainColours, unsigned char* far, unsigned n) const;
  //! The colour of the texture's one-pixel mip-map (white without a texture);
  //! false when it cannot be known (no mip-maps, or a texture that cannot be read).
  bool smallestMipColour(irr::video::SColorf& colour) const;

  float _size;
  //! Whether points went to the splat since the last draw.
  mutable bool _splatted = false;
  //! The colours of a group's points as the splat takes them.
  mutable std::vector<irr::u32> _splatColours;
  mutable irr::video::ITexture* _mipOf = nullptr;
  mutable bool _mipKnown = false;
  mutable bool _mipFound = false;
  mutable irr::video::SColorf _mipColour;
};

} // namespace IRR
} // namespace SPK

#endif
