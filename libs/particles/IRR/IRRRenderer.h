#ifndef IVROMEL_PARTICLES_IRR_IRRRENDERER_H
#define IVROMEL_PARTICLES_IRR_IRRRENDERER_H

#include "particles/Group.h"
#include "particles/Renderer.h"

#include <IrrlichtDevice.h>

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
//!
//! Queued groups are noted, and their vertices made when they are drawn (or
//! counted): the values of all the groups of a pool that the renderer draws are
//! then computed in passes over the stretches of the pool they occupy (see
//! GroupPool), however few particles each group holds.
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
  //! Adds the group to what draw() draws, in this view, after the groups queued
  //! before; its vertices are made from what it holds then.
  void queue(const Group& group, const SRenderContext& context) const;
  //! Draws what queue has gathered, with the identity as world transform, and empties the batches.
  virtual void draw(irr::video::IVideoDriver* driver) const;
  //! queue then draw.
  void render(const Group& group, const SRenderContext& context) const;
  //! Whether queue has gathered anything since the last draw.
  virtual bool hasQueued() const;
  //! The vertices queue has gathered since the last draw for that primitive.
  size_t getQueuedVertices(irr::scene::E_PRIMITIVE_TYPE primitive) const;

  //! Vertices handed to drivers by every renderer so far (a running count).
  static size_t getVerticesHandedOver() { return _verticesHandedOver; }

  //! A group that goes away is no longer drawn.
  void forget(const Group& group) const override;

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

  //! A group waiting for its vertices, and the view it is drawn in.
  struct SQueued {
    const Group* Source;
    SRenderContext Context;
  };

  //! A stretch of a pool, from the slot of one queued group to the end of the
  //! live particles of another, all of one model; the values of its particles
  //! go to Scratch on in the rows of the scratch.
  struct SRun {
    const Group* Sample;
    size_t Position;
    unsigned Length;
    size_t Scratch;
  };

  //! Where the values of a fill go: rows of Stride values.
  struct SScratch {
    float* Values;
    irr::u32* Colours;
    size_t Stride;
    float* row(unsigned r) const { return Values + r * Stride; }
  };

  //! Values of up to CHUNK particles of a run on their way, small enough to stay in the cache.
  static constexpr unsigned CHUNK = 256;
  struct SChunk {
    float Ratio[CHUNK];
    float Red[CHUNK];
    float Green[CHUNK];
    float Blue[CHUNK];
    float Alpha[CHUNK];
    float Other[CHUNK];
  };

  //! Adds the vertices of these queued groups, in this order, to the batches:
  //! by default fill for each.
  virtual void fillQueued(const SQueued* queued, size_t count) const;
  //! Adds the group's vertices to the batches.
  virtual void fill(const Group& group, const SRenderContext& context) const = 0;

  //! The runs covering the particles of the queued groups, and where each
  //! group's values start in the scratch rows (in at); returns the values a row needs.
  static size_t gatherRuns(const SQueued* queued, size_t count, std::vector<SRun>& runs, std::vector<size_t>& at);
  //! Scratch of rows rows of at least length values (and colourRows rows of
  //! colours, one after the other), shared by every renderer (so that it stays
  //! in the cache); valid until the next call.
  static SScratch scratch(unsigned rows, size_t length, unsigned colourRows = 1);
  //! Life ratios (into chunk.Ratio) and colours of n particles of a run from
  //! its position plus from on.
  static void computeRatiosAndColors(const SRun& run, size_t from, unsigned n, SChunk& chunk, irr::u32* colours);

  //! The batch of this material and primitive (made with the quad texture
  //! coordinates in place), for the next queued vertices.
  SBatch& batch(size_t index, const irr::video::SMaterial& material, irr::scene::E_PRIMITIVE_TYPE primitive,
                float thickness = 0.0f) const;
  //! Room for count more vertices at the end of the batch. While the renderer
  //! draws, the batches may go to the driver first (and be emptied): what was
  //! written into room given before must be complete.
  irr::video::S3DVertex* extend(SBatch& batch, size_t count) const;
  size_t batchCount() const { return _batches.size(); }
  SBatch& batchAt(size_t index) const { return _batches[index]; }

  //! The places in the world of the group's particles.
  static void worldPositions(const SWorld& world, const Group& group, SRows3 out);
  //! The places in the world of n particles of the particles' space.
  static void transformRows(const SWorld& world, const float* px, const float* py, const float* pz, SRows3 out,
                            unsigned n);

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

  //! Makes the vertices of the queued groups.
  void prepare() const;
  //! Draws the batches and empties them.
  void submit(irr::video::IVideoDriver* driver) const;
  void clearBatches() const;

  static size_t _verticesHandedOver;

  irr::IrrlichtDevice* _device;
  mutable irr::video::SMaterial _material;
  mutable SMaterialKey _materialKey{};
  mutable bool _materialMade = false;
  mutable std::vector<SBatch> _batches;
  mutable std::vector<SQueued> _queued;
  //! The driver of a draw under way, which takes full batches as they come.
  mutable irr::video::IVideoDriver* _drawingTo = nullptr;
  irr::video::ITexture* _texture = nullptr;
  TexturingMode _texturingMode = TEXTURE_2D;
};

} // namespace IRR
} // namespace SPK

#endif
