#ifndef PARTICLES_IRR_IRRRENDERER_H
#define PARTICLES_IRR_IRRRENDERER_H

#include "particles/Group.h"
#include "particles/Renderer.h"

#include <irrlicht.h>

#include <vector>

namespace SPK {
namespace IRR {

//! What a renderer needs to know about the view and the particles' place in it.
struct SRenderContext {
  irr::video::IVideoDriver* Driver = nullptr;
  //! The camera's axes, as unit vectors in the particles' space.
  Vector3D CameraRight{1.0f, 0.0f, 0.0f};
  Vector3D CameraUp{0.0f, 1.0f, 0.0f};
  //! From the camera into the scene.
  Vector3D CameraLook{0.0f, 0.0f, 1.0f};
  //! From the particles' space into the world, where the vertices are written.
  irr::core::matrix4 World;
  //! The camera's place in the world.
  Vector3D CameraPosition;
  //! Whether the driver draws point sprites (one vertex per point).
  bool PointSprites = false;
  //! A software driver, which lacks the blend material: blended particles then
  //! use the library's texture-alpha material (no additive glow, no fading).
  bool SoftwareDriver = false;
  //! Screen pixels per unit of the particles' space at the system's distance.
  float PixelsPerUnit = 1.0f;
};

//! A transform from the particles' space into the world, by its columns.
struct SWorld {
  explicit SWorld(const irr::core::matrix4& m)
      : X(m[0], m[1], m[2]), Y(m[4], m[5], m[6]), Z(m[8], m[9], m[10]), T(m[12], m[13], m[14]) {}
  Vector3D point(const Vector3D& p) const { return X * p.X + Y * p.Y + Z * p.Z + T; }
  Vector3D vector(const Vector3D& v) const { return X * v.X + Y * v.Y + Z * v.Z; }
  Vector3D X, Y, Z, T;
};

//! Rows of per-particle values, one coordinate each.
struct SRows3 {
  float *X, *Y, *Z;
};

//! A renderer that draws groups through the 3D library (as textured quads of
//! four vertices unless it says otherwise), with a material made from the
//! blending and the hints. Vertices are written in world space into batches of
//! the renderer's, so that every group it draws in a frame, whatever system
//! holds it, goes to the driver in one draw, in the order the groups came.
class IRRRenderer : public Renderer {
public:
  ~IRRRenderer() override;

  void setTexture(irr::video::ITexture* texture) { _texture = texture; }
  irr::video::ITexture* getTexture() const { return _texture; }
  void setTexturingMode(TexturingMode mode) { _texturingMode = mode; }
  TexturingMode getTexturingMode() const { return _texturingMode; }

  //! The material made from the settings.
  irr::video::SMaterial getMaterial() const;
  //! The material of a draw in this view; kept between draws and made again
  //! only when a setting changes.
  const irr::video::SMaterial& materialFor(const SRenderContext& context) const;

  //! Writes the group's vertices (in the world) into a buffer of the renderer's
  //! and returns it; valid until the next fill or draw. Drawn points come first.
  const irr::video::S3DVertex* fillVertices(const Group& group, const SRenderContext& context) const;
  //! Adds the group's vertices to the renderer's batches, to be drawn by draw().
  void queue(const Group& group, const SRenderContext& context) const;
  //! Draws what queue has gathered, with the identity as world transform, and empties the batches.
  virtual void draw(irr::video::IVideoDriver* driver) const;
  //! queue then draw.
  void render(const Group& group, const SRenderContext& context) const;
  //! Whether queue has gathered anything since the last draw.
  virtual bool hasQueued() const;
  //! The vertices queue has gathered since the last draw for that primitive.
  size_t getQueuedVertices(irr::scene::E_PRIMITIVE_TYPE primitive) const;

  const IRRRenderer* asIRRRenderer() const override { return this; }

protected:
  explicit IRRRenderer(irr::IrrlichtDevice* device) : _device(device) {}
  IRRRenderer(const IRRRenderer& other);

  //! Vertices of one material and primitive, gathered over a frame.
  struct SBatch {
    irr::video::SMaterial Material;
    irr::scene::E_PRIMITIVE_TYPE Primitive = irr::scene::EPT_TRIANGLES;
    //! The point size the batch was made for (point batches only).
    float Thickness = 0.0f;
    std::vector<irr::video::S3DVertex> Vertices;
    //! Vertices queued since the last draw.
    size_t Used = 0;
  };

  //! Room for values of a fill, shared by every group filled (so that it stays
  //! in the cache): rows of Stride values, the life ratios first.
  struct SScratch {
    float* Params;
    const irr::u32* Colors;
    size_t Stride;
    //! Row r of the parameters.
    float* row(unsigned r) const { return Params + r * Stride; }
  };

  //! Adds the group's vertices to the batches.
  virtual void fill(const Group& group, const SRenderContext& context) const = 0;

  //! The batch of this material and primitive (made with the quad texture
  //! coordinates in place), for the next queued vertices.
  SBatch& batch(size_t index, const irr::video::SMaterial& material, irr::scene::E_PRIMITIVE_TYPE primitive,
                float thickness = 0.0f) const;
  //! Room for count more vertices at the end of the batch.
  irr::video::S3DVertex* extend(SBatch& batch, size_t count) const;
  size_t batchCount() const { return _batches.size(); }
  SBatch& batchAt(size_t index) const { return _batches[index]; }

  //! Life ratios into row 0 of the scratch and the particles' colours, with
  //! extraParams more rows (from row 1 on) for the caller; valid until the next fill.
  SScratch computeRatiosAndColors(const Group& group, unsigned extraParams) const;

  //! The places in the world of the group's particles.
  static void worldPositions(const SWorld& world, const Group& group, SRows3 out);

  irr::IrrlichtDevice* getDevice() const { return _device; }

private:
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

  void clearBatches() const;

  irr::IrrlichtDevice* _device;
  mutable irr::video::SMaterial _material;
  mutable SMaterialKey _materialKey{};
  mutable bool _materialMade = false;
  mutable std::vector<SBatch> _batches;
  irr::video::ITexture* _texture = nullptr;
  TexturingMode _texturingMode = TEXTURE_2D;
};

} // namespace IRR
} // namespace SPK

#endif
