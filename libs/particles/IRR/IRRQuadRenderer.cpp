#include "particles/IRR/IRRQuadRenderer.h"

#include "particles/Wide.h"

#include <cmath>
#include <vector>

#ifdef __SSE2__
#include <IrrlichtDevice.h>
#include <xmmintrin.h>
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace SPK {
namespace IRR {

IRRQuadRenderer::IRRQuadRenderer(irr::IrrlichtDevice* device, float scaleX, float scaleY) : IRRRenderer(device) {
  setScale(scaleX, scaleY);
}

void IRRQuadRenderer::setScale(float scaleX, float scaleY) {
  _scaleX = scaleX;
  _scaleY = scaleY;
}

void IRRQuadRenderer::setAtlasDimensions(unsigned x, unsigned y) {
  _atlasX = x > 0 ? x : 1;
  _atlasY = y > 0 ? y : 1;
}

Object* IRRQuadRenderer::clone(CopyContext& context) const {
  IRRQuadRenderer* copy = new IRRQuadRenderer(*this);
  context.remember(this, copy);
  return copy;
}

namespace {

//! Replaces the angles in values by their sines and writes their cosines; a
//! polynomial on the angle brought into [-pi, pi] (error below 1e-4), so that
//! the loop vectorises.
SPK_WIDE void sinCos(float* __restrict values, float* __restrict cosines, unsigned n) {
  const float twoPi = 6.28318531f;
  for (unsigned i = 0; i < n; ++i) {
    const float turns = values[i] * (1.0f / twoPi);
    const float whole = static_cast<float>(static_cast<int>(turns + (turns >= 0.0f ? 0.5f : -0.5f)));
    const float x = (turns - whole) * twoPi;
    const float x2 = x * x;
    values[i] =
        x * (1.0f + x2 * (-1.0f / 6 +
                          x2 * (1.0f / 120 +
                                x2 * (-1.0f / 5040 +
                                      x2 * (1.0f / 362880 + x2 * (-1.0f / 39916800 + x2 * (1.0f / 6227020800.0f)))))));
    cosines[i] =
        1.0f +
        x2 * (-0.5f + x2 * (1.0f / 24 +
                            x2 * (-1.0f / 720 + x2 * (1.0f / 40320 +
                                                      x2 * (-1.0f / 3628800 + x2 * (1.0f / 479001600 +
                                                                                    x2 * (-1.0f / 87178291200.0f)))))));
  }
}

inline Vector3D unitOr(const Vector3D& v, const Vector3D& fallback) {
  const float lengthSq = v.getLengthSQ();
  return lengthSq > 1e-12f ? v * (1.0f / std::sqrt(lengthSq)) : fallback;
}

//! What a quad's vertices need besides its place: rows from a fill.
struct SQuadValues {
  const float* Size;
  //! Null for quads that are not turned.
  const float* Sines;
  const float* Cosines;
  const irr::u32* Colours;
  //! Null without an atlas.
  const float* Index;
  const float* Corners;
  float LastCell;
  float HalfX, HalfY;
};

//! The colour and, with an atlas, the texture coordinates of quad i.
inline void writeSurface(irr::video::S3DVertex* out, const SQuadValues& quad, unsigned i) {
  const irr::video::SColor colour(quad.Colours[i]);
  out[0].Color = out[1].Color = out[2].Color = out[3].Color = colour;
  if (!quad.Index)
    return;
  // Clamped before the truncation (the same for whole bounds).
  const float x = quad.Index[i];
  const unsigned cell = static_cast<unsigned>(x > 0.0f ? (x < quad.LastCell ? x : quad.LastCell) : 0.0f);
  const float* corner = quad.Corners + static_cast<size_t>(cell) * 4;
  out[0].TCoords.set(corner[0], corner[1]);
  out[1].TCoords.set(corner[2], corner[1]);
  out[2].TCoords.set(corner[2], corner[3]);
  out[3].TCoords.set(corner[0], corner[3]);
}

//! The corners of a quad about its centre, from its half diagonals a and b.
inline void writeCorners(irr::video::S3DVertex* out, const Vector3D& centre, const Vector3D& a, const Vector3D& b) {
  out[0].Pos = centre + a;
  out[1].Pos = centre + b;
  out[2].Pos = centre - a;
  out[3].Pos = centre - b;
}

#ifdef __SSE2__
inline __m128 lanes(const Vector3D& v) { return _mm_setr_ps(v.X, v.Y, v.Z, 0.0f); }

//! The corners centre + a, centre + b, centre - a, centre - b; the fourth lane
//! (0) lands on the normal's first coordinate, which is 0.
inline void writeCorners(irr::video::S3DVertex* out, __m128 centre, __m128 a, __m128 b) {
  _mm_storeu_ps(&out[0].Pos.X, _mm_add_ps(centre, a));
  _mm_storeu_ps(&out[1].Pos.X, _mm_add_ps(centre, b));
  _mm_storeu_ps(&out[2].Pos.X, _mm_sub_ps(centre, a));
  _mm_storeu_ps(&out[3].Pos.X, _mm_sub_ps(centre, b));
}
#endif

//! Quads whose right and up sides (in the world) are right and up, turned by
//! their angles: the half diagonals a = u h - r w and b = u h + r w, w and h
//! the size times halfX and halfY, about the particle's place in the world.
void writeFacingFrom(irr::video::S3DVertex* out, const Group& group, const SWorld& world, const Vector3D& right,
                     const Vector3D& up, const SQuadValues& quad, unsigned first) {
  const unsigned n = group.getNbParticles();
  out += static_cast<size_t>(first) * 4;
  const float* px = group.getPositionsX();
  const float* py = group.getPositionsY();
  const float* pz = group.getPositionsZ();
#ifdef __SSE2__
  const __m128 r = lanes(right), u = lanes(up);
  const __m128 wx = lanes(world.X), wy = lanes(world.Y), wz = lanes(world.Z), wt = lanes(world.T);
  for (unsigned i = first; i < n; ++i, out += 4) {
    const __m128 c = _mm_set1_ps(quad.Sines ? quad.Cosines[i] : 1.0f);
    const __m128 s = _mm_set1_ps(quad.Sines ? quad.Sines[i] : 0.0f);
    // The turned right side is r c + u s, the turned up side u c - r s.
    const __m128 wr =
        _mm_mul_ps(_mm_add_ps(_mm_mul_ps(r, c), _mm_mul_ps(u, s)), _mm_set1_ps(quad.Size[i] * quad.HalfX));
    const __m128 hu =
        _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(u, c), _mm_mul_ps(r, s)), _mm_set1_ps(quad.Size[i] * quad.HalfY));
    const __m128 centre =
        _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(wx, _mm_set1_ps(px[i])), _mm_mul_ps(wy, _mm_set1_ps(py[i]))),
                              _mm_mul_ps(wz, _mm_set1_ps(pz[i]))),
                   wt);
    writeCorners(out, centre, _mm_sub_ps(hu, wr), _mm_add_ps(hu, wr));
    writeSurface(out, quad, i);
  }
#else
  for (unsigned i = first; i < n; ++i, out += 4) {
    const float c = quad.Sines ? quad.Cosines[i] : 1.0f;
    const float s = quad.Sines ? quad.Sines[i] : 0.0f;
    const Vector3D wr = (right * c + up * s) * (quad.Size[i] * quad.HalfX);
    const Vector3D hu = (up * c - right * s) * (quad.Size[i] * quad.HalfY);
    writeCorners(out, world.point(Vector3D(px[i], py[i], pz[i])), hu - wr, hu + wr);
    writeSurface(out, quad, i);
  }
#endif
}

//! Quads whose up side follows the velocity, in the particles' space, then
//! into the world, from particle first on.
void writeAlongVelocityFrom(irr::video::S3DVertex* out, const Group& group, const SRenderContext& context,
                            const SQuadValues& quad, unsigned first) {
  const unsigned n = group.getNbParticles();
  const float* px = group.getPositionsX();
  const float* py = group.getPositionsY();
  const float* pz = group.getPositionsZ();
  const float* vx = group.getVelocitiesX();
  const float* vy = group.getVelocitiesY();
  const float* vz = group.getVelocitiesZ();
  const SWorld world(context.World);
  out += static_cast<size_t>(first) * 4;
  for (unsigned i = first; i < n; ++i, out += 4) {
    Vector3D u = unitOr(Vector3D(vx[i], vy[i], vz[i]), context.CameraUp);
    Vector3D r = unitOr(u.crossProduct(context.CameraLook), context.CameraRight);
    if (quad.Sines) {
      const float c = quad.Cosines[i], s = quad.Sines[i];
      const Vector3D turnedRight = r * c + u * s;
      u = u * c - r * s;
      r = turnedRight;
    }
    const Vector3D wr = world.vector(r) * (quad.Size[i] * quad.HalfX);
    const Vector3D hu = world.vector(u) * (quad.Size[i] * quad.HalfY);
    writeCorners(out, world.point(Vector3D(px[i], py[i], pz[i])), hu - wr, hu + wr);
    writeSurface(out, quad, i);
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
//! Three rows of eight values: a vector of each lane.
struct SLanes3 {
  __m256 X, Y, Z;
};

__attribute__((target("avx2"))) inline SLanes3 broadcast(const Vector3D& v) {
  return SLanes3{_mm256_set1_ps(v.X), _mm256_set1_ps(v.Y), _mm256_set1_ps(v.Z)};
}

//! unitOr, eight at a time with the same arithmetic.
__attribute__((target("avx2"))) inline SLanes3 unitOr8(const SLanes3& v, const SLanes3& fallback) {
  const __m256 lengthSq =
      _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(v.X, v.X), _mm256_mul_ps(v.Y, v.Y)), _mm256_mul_ps(v.Z, v.Z));
  const __m256 inverse = _mm256_div_ps(_mm256_set1_ps(1.0f), _mm256_sqrt_ps(lengthSq));
  const __m256 keep = _mm256_cmp_ps(lengthSq, _mm256_set1_ps(1e-12f), _CMP_GT_OQ);
  return SLanes3{_mm256_blendv_ps(fallback.X, _mm256_mul_ps(v.X, inverse), keep),
                 _mm256_blendv_ps(fallback.Y, _mm256_mul_ps(v.Y, inverse), keep),
                 _mm256_blendv_ps(fallback.Z, _mm256_mul_ps(v.Z, inverse), keep)};
}

//! a v.X + b v.Y + c v.Z.
__attribute__((target("avx2"))) inline __m256 component(float a, float b, float c, const SLanes3& v) {
  return _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(a), v.X), _mm256_mul_ps(_mm256_set1_ps(b), v.Y)),
                       _mm256_mul_ps(_mm256_set1_ps(c), v.Z));
}

//! SWorld::vector (and with shift, SWorld::point), eight at a time.
__attribute__((target("avx2"))) inline SLanes3 turned(const SWorld& w, const SLanes3& v, const SLanes3* shift) {
  SLanes3 out{component(w.X.X, w.Y.X, w.Z.X, v), component(w.X.Y, w.Y.Y, w.Z.Y, v), component(w.X.Z, w.Y.Z, w.Z.Z, v)};
  if (shift) {
    out.X = _mm256_add_ps(out.X, shift->X);
    out.Y = _mm256_add_ps(out.Y, shift->Y);
    out.Z = _mm256_add_ps(out.Z, shift->Z);
  }
  return out;
}

//! Corner k of eight quads (their places as rows) into their vertices.
__attribute__((target("avx2"))) inline void storeCorner(irr::video::S3DVertex* out, unsigned k, const SLanes3& p) {
  const __m256 zero = _mm256_setzero_ps();
  const __m256 xy01 = _mm256_unpacklo_ps(p.X, p.Y), xy23 = _mm256_unpackhi_ps(p.X, p.Y);
  const __m256 z01 = _mm256_unpacklo_ps(p.Z, zero), z23 = _mm256_unpackhi_ps(p.Z, zero);
  const __m256 p0 = _mm256_shuffle_ps(xy01, z01, 0x44), p1 = _mm256_shuffle_ps(xy01, z01, 0xEE);
  const __m256 p2 = _mm256_shuffle_ps(xy23, z23, 0x44), p3 = _mm256_shuffle_ps(xy23, z23, 0xEE);
  // Lanes q and q + 4 of each half are quads q and q + 4; the fourth lane (0)
  // lands on the normal's first coordinate, which is 0.
  _mm_storeu_ps(&out[0 * 4 + k].Pos.X, _mm256_castps256_ps128(p0));
  _mm_storeu_ps(&out[1 * 4 + k].Pos.X, _mm256_castps256_ps128(p1));
  _mm_storeu_ps(&out[2 * 4 + k].Pos.X, _mm256_castps256_ps128(p2));
  _mm_storeu_ps(&out[3 * 4 + k].Pos.X, _mm256_castps256_ps128(p3));
  _mm_storeu_ps(&out[4 * 4 + k].Pos.X, _mm256_extractf128_ps(p0, 1));
  _mm_storeu_ps(&out[5 * 4 + k].Pos.X, _mm256_extractf128_ps(p1, 1));
  _mm_storeu_ps(&out[6 * 4 + k].Pos.X, _mm256_extractf128_ps(p2, 1));
  _mm_storeu_ps(&out[7 * 4 + k].Pos.X, _mm256_extractf128_ps(p3, 1));
}

//! The corners of eight quads about their centres, from the half sides wr
//! and hu: centre + a, centre + b, centre - a, centre - b with a = hu - wr
//! and b = hu + wr (see writeCorners).
__attribute__((target("avx2"))) inline void storeQuads(irr::video::S3DVertex* out, const SLanes3& centre,
                                                       const SLanes3& wr, const SLanes3& hu) {
  const SLanes3 a{_mm256_sub_ps(hu.X, wr.X), _mm256_sub_ps(hu.Y, wr.Y), _mm256_sub_ps(hu.Z, wr.Z)};
  const SLanes3 b{_mm256_add_ps(hu.X, wr.X), _mm256_add_ps(hu.Y, wr.Y), _mm256_add_ps(hu.Z, wr.Z)};
  storeCorner(out, 0,
              SLanes3{_mm256_add_ps(centre.X, a.X), _mm256_add_ps(centre.Y, a.Y), _mm256_add_ps(centre.Z, a.Z)});
  storeCorner(out, 1,
              SLanes3{_mm256_add_ps(centre.X, b.X), _mm256_add_ps(centre.Y, b.Y), _mm256_add_ps(centre.Z, b.Z)});
  storeCorner(out, 2,
              SLanes3{_mm256_sub_ps(centre.X, a.X), _mm256_sub_ps(centre.Y, a.Y), _mm256_sub_ps(centre.Z, a.Z)});
  storeCorner(out, 3,
              SLanes3{_mm256_sub_ps(centre.X, b.X), _mm256_sub_ps(centre.Y, b.Y), _mm256_sub_ps(centre.Z, b.Z)});
}

//! writeAlongVelocityFrom eight quads at a time, with the same arithmetic (no
//! FMA); returns the first particle left for the scalar loop.
__attribute__((target("avx2"))) unsigned writeAlongVelocityAvx2(irr::video::S3DVertex* out, const Group& group,
                                                                const SRenderContext& context,
                                                                const SQuadValues& quad) {
  const unsigned n = group.getNbParticles();
  const float* px = group.getPositionsX();
  const float* py = group.getPositionsY();
  const float* pz = group.getPositionsZ();
  const float* vx = group.getVelocitiesX();
  const float* vy = group.getVelocitiesY();
  const float* vz = group.getVelocitiesZ();
  const SWorld world(context.World);
  const SLanes3 cameraUp = broadcast(context.CameraUp), cameraRight = broadcast(context.CameraRight);
  const SLanes3 look = broadcast(context.CameraLook);
  const SLanes3 shift = broadcast(world.T);
  const __m256 halfX = _mm256_set1_ps(quad.HalfX), halfY = _mm256_set1_ps(quad.HalfY);
  unsigned i = 0;
  for (; i + 8 <= n; i += 8, out += 32) {
    SLanes3 u = unitOr8(SLanes3{_mm256_loadu_ps(vx + i), _mm256_loadu_ps(vy + i), _mm256_loadu_ps(vz + i)}, cameraUp);
    // u x look: (Y l.Z - Z l.Y, Z l.X - X l.Z, X l.Y - Y l.X).
    const SLanes3 across{_mm256_sub_ps(_mm256_mul_ps(u.Y, look.Z), _mm256_mul_ps(u.Z, look.Y)),
                         _mm256_sub_ps(_mm256_mul_ps(u.Z, look.X), _mm256_mul_ps(u.X, look.Z)),
                         _mm256_sub_ps(_mm256_mul_ps(u.X, look.Y), _mm256_mul_ps(u.Y, look.X))};
    SLanes3 r = unitOr8(across, cameraRight);
    if (quad.Sines) {
      const __m256 c = _mm256_loadu_ps(quad.Cosines + i), s = _mm256_loadu_ps(quad.Sines + i);
      const SLanes3 turnedRight{_mm256_add_ps(_mm256_mul_ps(r.X, c), _mm256_mul_ps(u.X, s)),
                                _mm256_add_ps(_mm256_mul_ps(r.Y, c), _mm256_mul_ps(u.Y, s)),
                                _mm256_add_ps(_mm256_mul_ps(r.Z, c), _mm256_mul_ps(u.Z, s))};
      u = SLanes3{_mm256_sub_ps(_mm256_mul_ps(u.X, c), _mm256_mul_ps(r.X, s)),
                  _mm256_sub_ps(_mm256_mul_ps(u.Y, c), _mm256_mul_ps(r.Y, s)),
                  _mm256_sub_ps(_mm256_mul_ps(u.Z, c), _mm256_mul_ps(r.Z, s))};
      r = turnedRight;
    }
    const __m256 size = _mm256_loadu_ps(quad.Size + i);
    const __m256 width = _mm256_mul_ps(size, halfX), height = _mm256_mul_ps(size, halfY);
    const SLanes3 wr0 = turned(world, r, nullptr), hu0 = turned(world, u, nullptr);
    const SLanes3 wr{_mm256_mul_ps(wr0.X, width), _mm256_mul_ps(wr0.Y, width), _mm256_mul_ps(wr0.Z, width)};
    const SLanes3 hu{_mm256_mul_ps(hu0.X, height), _mm256_mul_ps(hu0.Y, height), _mm256_mul_ps(hu0.Z, height)};
    const SLanes3 centre =
        turned(world, SLanes3{_mm256_loadu_ps(px + i), _mm256_loadu_ps(py + i), _mm256_loadu_ps(pz + i)}, &shift);
    storeQuads(out, centre, wr, hu);
    for (unsigned q = 0; q < 8; ++q)
      writeSurface(out + 4 * q, quad, i + q);
  }
  return i;
}

//! writeFacingFrom eight quads at a time, with the same arithmetic; returns
//! the first particle left for the loop of one at a time.
__attribute__((target("avx2"))) unsigned writeFacingAvx2(irr::video::S3DVertex* out, const Group& group,
                                                         const SWorld& world, const Vector3D& right, const Vector3D& up,
                                                         const SQuadValues& quad) {
  const unsigned n = group.getNbParticles();
  const float* px = group.getPositionsX();
  const float* py = group.getPositionsY();
  const float* pz = group.getPositionsZ();
  const SLanes3 r = broadcast(right), u = broadcast(up), shift = broadcast(world.T);
  const __m256 halfX = _mm256_set1_ps(quad.HalfX), halfY = _mm256_set1_ps(quad.HalfY);
  unsigned i = 0;
  for (; i + 8 <= n; i += 8, out += 32) {
    const __m256 c = quad.Sines ? _mm256_loadu_ps(quad.Cosines + i) : _mm256_set1_ps(1.0f);
    const __m256 s = quad.Sines ? _mm256_loadu_ps(quad.Sines + i) : _mm256_setzero_ps();
    const __m256 size = _mm256_loadu_ps(quad.Size + i);
    const __m256 width = _mm256_mul_ps(size, halfX), height = _mm256_mul_ps(size, halfY);
    // The turned right side is r c + u s, the turned up side u c - r s.
    const SLanes3 wr{_mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(r.X, c), _mm256_mul_ps(u.X, s)), width),
                     _mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(r.Y, c), _mm256_mul_ps(u.Y, s)), width),
                     _mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(r.Z, c), _mm256_mul_ps(u.Z, s)), width)};
    const SLanes3 hu{_mm256_mul_ps(_mm256_sub_ps(_mm256_mul_ps(u.X, c), _mm256_mul_ps(r.X, s)), height),
                     _mm256_mul_ps(_mm256_sub_ps(_mm256_mul_ps(u.Y, c), _mm256_mul_ps(r.Y, s)), height),
                     _mm256_mul_ps(_mm256_sub_ps(_mm256_mul_ps(u.Z, c), _mm256_mul_ps(r.Z, s)), height)};
    const SLanes3 centre =
        turned(world, SLanes3{_mm256_loadu_ps(px + i), _mm256_loadu_ps(py + i), _mm256_loadu_ps(pz + i)}, &shift);
    storeQuads(out, centre, wr, hu);
    for (unsigned q = 0; q < 8; ++q)
      writeSurface(out + 4 * q, quad, i + q);
  }
  return i;
}

#endif

void writeFacing(irr::video::S3DVertex* out, const Group& group, const SWorld& world, const Vector3D& right,
                 const Vector3D& up, const SQuadValues& quad) {
  unsigned first = 0;
#if defined(__x86_64__) && defined(__GNUC__)
  if (useWideLoops())
    first = writeFacingAvx2(out, group, world, right, up, quad);
#endif
  writeFacingFrom(out, group, world, right, up, quad, first);
}

void writeAlongVelocity(irr::video::S3DVertex* out, const Group& group, const SRenderContext& context,
                        const SQuadValues& quad) {
  unsigned first = 0;
#if defined(__x86_64__) && defined(__GNUC__)
  if (useWideLoops())
    first = writeAlongVelocityAvx2(out, group, context, quad);
#endif
  writeAlongVelocityFrom(out, group, context, quad, first);
}

} // namespace

void IRRQuadRenderer::fill(const Group& group, const SRenderContext& context) const {
  const SQueued one{&group, context};
  fillQueued(&one, 1);
}

namespace {

//! The rows of a quad fill.
enum EQuadRow { SIZE_ROW, SINE_ROW, COSINE_ROW, INDEX_ROW, QUAD_ROWS };

} // namespace

void IRRQuadRenderer::fillQueued(const SQueued* queued, size_t count) const {
  if (count == 0)
    return;
  static thread_local std::vector<SRun> runs;
  static thread_local std::vector<size_t> at;
  static thread_local SChunk chunk;
  const size_t length = gatherRuns(queued, count, runs, at);
  const SScratch values = scratch(QUAD_ROWS, length);
  const unsigned cells = _atlasX * _atlasY;
  const bool atlas = cells > 1;

  // Every value that does not depend on the view, for whole runs at once.
  for (const SRun& run : runs) {
    const GroupPool& pool = run.Sample->getPool();
    const Model* model = run.Sample->getModel();
    const bool rotated = model && model->isEnabled(PARAM_ANGLE);
    for (unsigned from = 0; from < run.Length; from += CHUNK) {
      const unsigned n = std::min(CHUNK, run.Length - from);
      const size_t to = run.Scratch + from;
      const size_t position = run.Position + from;
      computeRatiosAndColors(run, from, n, chunk, values.Colours + to);
      pool.computeParam(model, PARAM_SIZE, position, chunk.Ratio, values.row(SIZE_ROW) + to, n);
      if (rotated) {
        float* sines = values.row(SINE_ROW) + to;
        pool.computeParam(model, PARAM_ANGLE, position, chunk.Ratio, sines, n);
        sinCos(sines, values.row(COSINE_ROW) + to, n);
      }
      if (atlas)
        pool.computeParam(model, PARAM_TEXTURE_INDEX, position, chunk.Ratio, values.row(INDEX_ROW) + to, n);
    }
  }

  SBatch& quads = batch(0, materialFor(queued[0].Context), irr::scene::EPT_TRIANGLES);

  // The corners of each cell of the atlas, u0 v0 u1 v1, row by row.
  static thread_local std::vector<float> corners;
  if (atlas) {
    corners.resize(static_cast<size_t>(cells) * 4);
    const float columns = static_cast<float>(_atlasX);
    const float perColumn = 1.0f / columns;
    for (unsigned cell = 0; cell < cells; ++cell) {
      // The row comes from the middle of the cell, far from any rounding.
      const int row = static_cast<int>((static_cast<float>(cell) + 0.5f) * perColumn);
      const int column = static_cast<int>(cell) - row * static_cast<int>(_atlasX);
      const float u0 = static_cast<float>(column) / columns;
      const float v0 = static_cast<float>(row) / static_cast<float>(_atlasY);
      float* corner = &corners[static_cast<size_t>(cell) * 4];
      corner[0] = u0;
      corner[1] = v0;
      corner[2] = u0 + 1.0f / static_cast<float>(_atlasX);
      corner[3] = v0 + 1.0f / static_cast<float>(_atlasY);
    }
  }
  const float lastCell = static_cast<float>(cells - 1);
  const float halfX = 0.5f * _scaleX, halfY = 0.5f * _scaleY;

  for (size_t q = 0; q < count; ++q) {
    const Group& group = *queued[q].Source;
    const SRenderContext& context = queued[q].Context;
    const unsigned n = group.getNbParticles();
    const size_t first = at[q];
    const Model* model = group.getModel();
    irr::video::S3DVertex* out = extend(quads, static_cast<size_t>(n) * 4);
    const SQuadValues quad{values.row(SIZE_ROW) + first,
                           model && model->isEnabled(PARAM_ANGLE) ? values.row(SINE_ROW) + first : nullptr,
                           values.row(COSINE_ROW) + first,
                           values.Colours + first,
                           atlas ? values.row(INDEX_ROW) + first : nullptr,
                           corners.data(),
                           lastCell,
                           halfX,
                           halfY};
    if (_orientation == DIRECTION_ALIGNED) {
      writeAlongVelocity(out, group, context, quad);
    } else {
      Vector3D right = context.CameraRight;
      Vector3D up = context.CameraUp;
      if (_orientation == FIXED_ORIENTATION) {
        up = unitOr(_up, context.CameraUp);
        right = unitOr(up.crossProduct(_look), context.CameraRight);
        up = unitOr(_look.crossProduct(right), up);
      }
      const SWorld world(context.World);
      writeFacing(out, group, world, world.vector(right), world.vector(up), quad);
    }
  }
}

} // namespace IRR
} // namespace SPK
