#ifndef PARTICLES_IRR_IRRRENDERER_H
#define PARTICLES_IRR_IRRRENDERER_H

#include "particles/Group.h"
#include "particles/Renderer.h"

#include <irrlicht.h>

#include <vector>

namespace SPK {
namespace IRR {

//! What a renderer needs to know about the view, in the particles' space.
struct SRenderContext {
  irr::video::IVideoDriver* Driver = nullptr;
  Vector3D CameraRight{1.0f, 0.0f, 0.0f};
  Vector3D CameraUp{0.0f, 1.0f, 0.0f};
  //! From the camera into the scene.
  Vector3D CameraLook{0.0f, 0.0f, 1.0f};
  //! Whether the driver draws point sprites (one vertex per point).
  bool PointSprites = false;
  //! A software driver, which lacks the blend material: blended particles then
  //! use the library's texture-alpha material (no additive glow, no fading).
  bool SoftwareDriver = false;
  //! Screen pixels per unit of the particles' space at the system's distance.
  float PixelsPerUnit = 1.0f;
};

//! A renderer that draws a group through the 3D library (as textured quads of
//! four vertices unless it says otherwise), with a material made from the
//! blending and the hints.
class IRRRenderer : public Renderer {
public:
  void setTexture(irr::video::ITexture* texture) { _texture = texture; }
  irr::video::ITexture* getTexture() const { return _texture; }
  void setTexturingMode(TexturingMode mode) { _texturingMode = mode; }
  TexturingMode getTexturingMode() const { return _texturingMode; }

  //! The material made from the settings.
  irr::video::SMaterial getMaterial() const;
  //! The material of a draw in this view; kept between draws and made again
  //! only when a setting changes.
  const irr::video::SMaterial& materialFor(const SRenderContext& context) const;

  //! Refills the group's vertex buffer and returns it (verticesPerParticle per live particle).
  const irr::video::S3DVertex* fillVertices(const Group& group, const SRenderContext& context) const;
  //! Refills the group's vertex buffer and draws it with the driver's current world transform.
  void render(const Group& group, const SRenderContext& context) const;

  const IRRRenderer* asIRRRenderer() const override { return this; }

protected:
  explicit IRRRenderer(irr::IrrlichtDevice* device) : _device(device) {}
  IRRRenderer(const IRRRenderer&) = default;

  //! The group's vertices, made for its capacity.
  struct SBuffer : RenderBuffer {
    std::vector<irr::video::S3DVertex> Vertices;
    unsigned VerticesPerParticle = 0;
  };

  //! Room for the values of a fill, shared by every group drawn (so that it stays
  //! in the cache): rows of Stride values, the life ratios first.
  struct SScratch {
    float* Params;
    const irr::u32* Colors;
    size_t Stride;
    //! Row r of the parameters.
    float* row(unsigned r) const { return Params + r * Stride; }
  };

  virtual unsigned verticesPerParticle(const SRenderContext&) const { return 4; }
  //! Fits the material to the view (after the settings have made it).
  virtual void adjustMaterial(irr::video::SMaterial&, const SRenderContext&) const {}
  //! Writes the vertices of every live particle.
  virtual void fill(const Group& group, const SRenderContext& context, SBuffer& buffer) const = 0;
  //! Draws count particles' vertices with the material already set.
  virtual void draw(const SRenderContext& context, const irr::video::S3DVertex* vertices, unsigned count) const;

  //! Life ratios into row 0 of the scratch and the particles' colours, with
  //! extraParams more rows (from row 1 on) for the caller; valid until the next fill.
  SScratch computeRatiosAndColors(const Group& group, unsigned extraParams) const;

private:
  SBuffer& bufferOf(const Group& group, unsigned perParticle) const;

  //! What the kept material was made from.
  struct SMaterialKey {
    BlendingMode Blending;
    bool DepthWrite, AlphaTest, Software;
    float Threshold;
    irr::video::ITexture* Texture;
    TexturingMode Mode;
    bool operator==(const SMaterialKey& o) const {
      return Blending == o.Blending && DepthWrite == o.DepthWrite && AlphaTest == o.AlphaTest &&
             Software == o.Software && Threshold == o.Threshold && Texture == o.Texture && Mode == o.Mode;
    }
  };

  irr::IrrlichtDevice* _device;
  mutable irr::video::SMaterial _material;
  mutable SMaterialKey _materialKey{};
  mutable bool _materialMade = false;
  irr::video::ITexture* _texture = nullptr;
  TexturingMode _texturingMode = TEXTURE_2D;
};

} // namespace IRR
} // namespace SPK

#endif
