#include "particles/IRR/IRRPointRenderer.h"

#include "particles/IRR/IRRPointSplat.h"

#include "particles/Wide.h"

#include <algorithm>
#include <cmath>

#ifdef __SSE2__
#include <emmintrin.h>
#include <IVideoDriver.h>
#include <xmmintrin.h>
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace SPK {
namespace IRR {

namespace {

//! Each component of an 0xAARRGGBB colour times the factor's (0 to 255), rounded.
inline irr::u32 modulate(irr::u32 colour, const irr::u32 factor[4]) {
  irr::u32 out = 0;
  for (int shift = 0, c = 0; c < 4; ++c, shift += 8)
    out |= ((((colour >> shift) & 0xFF) * factor[c] + 127) / 255) << shift;
  return out;
}

//! modulate for n colours.
void modulateAll(const irr::u32* colours, const irr::u32 factor[4], irr::u32* out, unsigned n) {
  unsigned i = 0;
#ifdef __SSE2__
  // In 16-bit lanes: x / 255 is ((x + 1) * 257) >> 16 for every x up to 65152.
  const __m128i f =
      _mm_setr_epi16(static_cast<short>(factor[0]), static_cast<short>(factor[1]), static_cast<short>(factor[2]),
                     static_cast<short>(factor[3]), static_cast<short>(factor[0]), static_cast<short>(factor[1]),
                     static_cast<short>(factor[2]), static_cast<short>(factor[3]));
  const __m128i zero = _mm_setzero_si128();
  const __m128i rounding = _mm_set1_epi16(128);
  const __m128i by257 = _mm_set1_epi16(257);
  auto half = [&](__m128i bytes) { return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(bytes, f), rounding), by257); };
  for (; i + 4 <= n; i += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colours + i));
    const __m128i low = half(_mm_unpacklo_epi8(v, zero));
    const __m128i high = half(_mm_unpackhi_epi8(v, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
  }
#endif
  for (; i < n; ++i)
    out[i] = modulate(colours[i], factor);
}

//! Whether each point lies at least reach from the eye (reachSq its square, or
//! below 0 for every point), and how many do not.
SPK_WIDE unsigned farFromEye(const float* __restrict x, const float* __restrict y, const float* __restrict z, float ex,
                             float ey, float ez, float reachSq, unsigned char* __restrict far, unsigned n) {
  unsigned near = 0;
  for (unsigned i = 0; i < n; ++i) {
    const float dx = x[i] - ex, dy = y[i] - ey, dz = z[i] - ez;
    const bool isFar = dx * dx + dy * dy + dz * dz >= reachSq;
    far[i] = isFar;
    near += !isFar;
  }
  return near;
}

//! Leaves the colours of far points, 0 for the others.
SPK_WIDE void keepFarColours(irr::u32* __restrict colours, const unsigned char* __restrict far, unsigned n) {
  for (unsigned i = 0; i < n; ++i)
    colours[i] = far[i] ? colours[i] : 0u;
}

} // namespace

Object* IRRPointRenderer::clone(CopyContext& context) const {
  IRRPointRenderer* copy = new IRRPointRenderer(*this);
  context.remember(this, copy);
  return copy;
}

float IRRPointRenderer::spriteThickness(const SRenderContext& context) const {
  return std::max(1.0f, _size * context.PixelsPerUnit);
}

bool IRRPointRenderer::smallestMipColour(irr::video::SColorf& colour) const {
  irr::video::ITexture* texture = getTexturingMode() == TEXTURE_2D ? getTexture() : nullptr;
  if (_mipKnown && _mipOf == texture) {
    colour = _mipColour;
    return _mipFound;
  }
  _mipKnown = true;
  _mipOf = texture;
  _mipFound = false;
  if (!texture) {
    _mipColour = irr::video::SColorf(1.0f, 1.0f, 1.0f, 1.0f);
    _mipFound = true;
  } else if (texture->hasMipMaps()) {
    const irr::core::dimension2du size = texture->getSize();
    irr::u32 level = 0;
    for (irr::u32 side = std::max(size.Width, size.Height); side > 1; side >>= 1)
      ++level;
    const void* pixels = texture->lock(irr::video::ETLM_READ_ONLY, level);
    if (pixels && texture->getColorFormat() == irr::video::ECF_A8R8G8B8) {
      _mipColour = irr::video::SColorf(irr::video::SColor(*static_cast<const irr::u32*>(pixels)));
      _mipFound = true;
    }
    if (pixels)
      texture->unlock();
  }
  colour = _mipColour;
  return _mipFound;
}

bool IRRPointRenderer::hasQueued() const { return _splatted || IRRRenderer::hasQueued(); }

void IRRPointRenderer::draw(irr::video::IVideoDriver* driver) const {
  IRRRenderer::draw(driver);
  if (_splatted)
    IRRPointSplat::get().draw();
  _splatted = false;
}

void IRRPointRenderer::fillQuads(const SRenderContext& context, const SRows3& centres, const irr::u32* colors,
                                 unsigned n) const {
  const SWorld world(context.World);
  const float half = 0.5f * _size;
  const Vector3D r = world.vector(context.CameraRight * half);
  const Vector3D u = world.vector(context.CameraUp * half);
  const Vector3D a = u - r, b = u + r;
  irr::video::S3DVertex* out =
      extend(batch(0, materialFor(context), irr::scene::EPT_TRIANGLES), static_cast<size_t>(n) * 4);
  for (unsigned i = 0; i < n; ++i, out += 4) {
    const float cx = centres.X[i], cy = centres.Y[i], cz = centres.Z[i];
    out[0].Pos.set(cx + a.X, cy + a.Y, cz + a.Z);
    out[1].Pos.set(cx + b.X, cy + b.Y, cz + b.Z);
    out[2].Pos.set(cx - a.X, cy - a.Y, cz - a.Z);
    out[3].Pos.set(cx - b.X, cy - b.Y, cz - b.Z);
    const irr::video::SColor color(colors[i]);
    out[0].Color = out[1].Color = out[2].Color = out[3].Color = color;
  }
}

void IRRPointRenderer::fill(const Group& group, const SRenderContext& context) const {
  const SQueued one{&group, context};
  fillQueued(&one, 1);
}

namespace {

//! Points of n particles as vertices: their places in the world and their colours.
void writePointsSse(irr::video::S3DVertex* out, const SWorld& world, const float* px, const float* py, const float* pz,
                    const irr::u32* colours, unsigned n) {
  unsigned i = 0;
#ifdef __SSE2__
  // Four at a time, with the arithmetic of SWorld::point; a place is stored with
  // a fourth lane of 0 over the normal's first coordinate, which is 0.
  const __m128 xx = _mm_set1_ps(world.X.X), xy = _mm_set1_ps(world.X.Y), xz = _mm_set1_ps(world.X.Z);
  const __m128 yx = _mm_set1_ps(world.Y.X), yy = _mm_set1_ps(world.Y.Y), yz = _mm_set1_ps(world.Y.Z);
  const __m128 zx = _mm_set1_ps(world.Z.X), zy = _mm_set1_ps(world.Z.Y), zz = _mm_set1_ps(world.Z.Z);
  const __m128 tx = _mm_set1_ps(world.T.X), ty = _mm_set1_ps(world.T.Y), tz = _mm_set1_ps(world.T.Z);
  for (; i + 4 <= n; i += 4, out += 4) {
    const __m128 x = _mm_loadu_ps(px + i), y = _mm_loadu_ps(py + i), z = _mm_loadu_ps(pz + i);
    __m128 wx = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(xx, x), _mm_mul_ps(yx, y)), _mm_mul_ps(zx, z)), tx);
    __m128 wy = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(xy, x), _mm_mul_ps(yy, y)), _mm_mul_ps(zy, z)), ty);
    __m128 wz = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(xz, x), _mm_mul_ps(yz, y)), _mm_mul_ps(zz, z)), tz);
    __m128 zero = _mm_setzero_ps();
    _MM_TRANSPOSE4_PS(wx, wy, wz, zero);
    _mm_storeu_ps(&out[0].Pos.X, wx);
    _mm_storeu_ps(&out[1].Pos.X, wy);
    _mm_storeu_ps(&out[2].Pos.X, wz);
    _mm_storeu_ps(&out[3].Pos.X, zero);
    out[0].Color.color = colours[i];
    out[1].Color.color = colours[i + 1];
    out[2].Color.color = colours[i + 2];
    out[3].Color.color = colours[i + 3];
  }
#endif
  for (; i < n; ++i, ++out) {
    out->Pos = world.point(Vector3D(px[i], py[i], pz[i]));
    out->Color = irr::video::SColor(colours[i]);
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
//! writePointsSse eight at a time, with the same arithmetic.
__attribute__((target("avx2"))) void writePointsAvx2(irr::video::S3DVertex* out, const SWorld& world, const float* px,
                                                     const float* py, const float* pz, const irr::u32* colours,
                                                     unsigned n) {
  const __m256 xx = _mm256_set1_ps(world.X.X), xy = _mm256_set1_ps(world.X.Y), xz = _mm256_set1_ps(world.X.Z);
  const __m256 yx = _mm256_set1_ps(world.Y.X), yy = _mm256_set1_ps(world.Y.Y), yz = _mm256_set1_ps(world.Y.Z);
  const __m256 zx = _mm256_set1_ps(world.Z.X), zy = _mm256_set1_ps(world.Z.Y), zz = _mm256_set1_ps(world.Z.Z);
  const __m256 tx = _mm256_set1_ps(world.T.X), ty = _mm256_set1_ps(world.T.Y), tz = _mm256_set1_ps(world.T.Z);
  const __m256 zero = _mm256_setzero_ps();
  unsigned i = 0;
  for (; i + 8 <= n; i += 8, out += 8) {
    const __m256 x = _mm256_loadu_ps(px + i), y = _mm256_loadu_ps(py + i), z = _mm256_loadu_ps(pz + i);
    const __m256 wx = _mm256_add_ps(
        _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(xx, x), _mm256_mul_ps(yx, y)), _mm256_mul_ps(zx, z)), tx);
    const __m256 wy = _mm256_add_ps(
        _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(xy, x), _mm256_mul_ps(yy, y)), _mm256_mul_ps(zy, z)), ty);
    const __m256 wz = _mm256_add_ps(
        _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(xz, x), _mm256_mul_ps(yz, y)), _mm256_mul_ps(zz, z)), tz);
    // Lanes k and k + 4 of each half give points k and k + 4.
    const __m256 xy01 = _mm256_unpacklo_ps(wx, wy), xy23 = _mm256_unpackhi_ps(wx, wy);
    const __m256 z01 = _mm256_unpacklo_ps(wz, zero), z23 = _mm256_unpackhi_ps(wz, zero);
    const __m256 p0 = _mm256_shuffle_ps(xy01, z01, 0x44), p1 = _mm256_shuffle_ps(xy01, z01, 0xEE);
    const __m256 p2 = _mm256_shuffle_ps(xy23, z23, 0x44), p3 = _mm256_shuffle_ps(xy23, z23, 0xEE);
    _mm_storeu_ps(&out[0].Pos.X, _mm256_castps256_ps128(p0));
    _mm_storeu_ps(&out[1].Pos.X, _mm256_castps256_ps128(p1));
    _mm_storeu_ps(&out[2].Pos.X, _mm256_castps256_ps128(p2));
    _mm_storeu_ps(&out[3].Pos.X, _mm256_castps256_ps128(p3));
    _mm_storeu_ps(&out[4].Pos.X, _mm256_extractf128_ps(p0, 1));
    _mm_storeu_ps(&out[5].Pos.X, _mm256_extractf128_ps(p1, 1));
    _mm_storeu_ps(&out[6].Pos.X, _mm256_extractf128_ps(p2, 1));
    _mm_storeu_ps(&out[7].Pos.X, _mm256_extractf128_ps(p3, 1));
    for (int k = 0; k < 8; ++k)
      out[k].Color.color = colours[i + k];
  }
  writePointsSse(out, world, px + i, py + i, pz + i, colours + i, n - i);
}

const bool pointsAvx2 = __builtin_cpu_supports("avx2");

inline void writePoints(irr::video::S3DVertex* out, const SWorld& world, const float* px, const float* py,
                        const float* pz, const irr::u32* colours, unsigned n) {
  if (pointsAvx2)
    writePointsAvx2(out, world, px, py, pz, colours, n);
  else
    writePointsSse(out, world, px, py, pz, colours, n);
}
#else
inline void writePoints(irr::video::S3DVertex* out, const SWorld& world, const float* px, const float* py,
                        const float* pz, const irr::u32* colours, unsigned n) {
  writePointsSse(out, world, px, py, pz, colours, n);
}
#endif

} // namespace

void IRRPointRenderer::fillQueued(const SQueued* queued, size_t count) const {
  if (count == 0)
    return;
  struct SPointChunk : SChunk {
    irr::u32 Colours[CHUNK];
    irr::u32 Plain[CHUNK];
    unsigned char Far[CHUNK];
  };
  static thread_local SPointChunk chunk;

  irr::video::SColorf mip;
  const bool plainPoints = queued[0].Context.PointSprites && smallestMipColour(mip);
  // The colour of a plain point: its own times that of the sprite's smallest mip-map.
  const irr::u32 factor[4] = {
      static_cast<irr::u32>(mip.b * 255.0f + 0.5f), static_cast<irr::u32>(mip.g * 255.0f + 0.5f),
      static_cast<irr::u32>(mip.r * 255.0f + 0.5f), static_cast<irr::u32>(mip.a * 255.0f + 0.5f)};

  // Group by group, a chunk at a time from the motion to the vertices, so that
  // the values stay in the cache.
  struct SVisit {
    const IRRPointRenderer* Renderer;
    const Group* Source;
    const SRenderContext* Context;
    SWorld World;
    SPointBatches Batches;
    bool PlainPoints;
    const irr::u32* Factor;
  };
  auto visit = [](void* state, unsigned from, unsigned m) {
    const SVisit& v = *static_cast<const SVisit*>(state);
    const Group& group = *v.Source;
    const SRenderContext& context = *v.Context;
    const GroupPool& pool = group.getPool();
    const size_t position = group.getPoolPosition() + from;
    const SRun whole{&group, group.getPoolPosition(), 0, 0};
    computeRatiosAndColors(whole, from, m, chunk, chunk.Colours);
    const float* px = pool.at(SChannelLayout::PX, position);
    const float* py = pool.at(SChannelLayout::PY, position);
    const float* pz = pool.at(SChannelLayout::PZ, position);
    if (context.PointSprites && !v.PlainPoints) {
      writePoints(v.Renderer->extend(v.Renderer->batchAt(v.Batches.Sprites), m), v.World, px, py, pz, chunk.Colours, m);
      return;
    }
    // The places in the world, in rows the colours no longer need.
    const SRows3 centres{chunk.Red, chunk.Green, chunk.Blue};
    transformRows(v.World, px, py, pz, centres, m);
    if (!context.PointSprites) {
      v.Renderer->fillQuads(context, centres, chunk.Colours, m);
      return;
    }
    modulateAll(chunk.Colours, v.Factor, chunk.Plain, m);
    v.Renderer->fillPoints(context, v.Batches, centres, chunk.Colours, chunk.Plain, chunk.Far, m);
  };
  for (size_t q = 0; q < count; ++q) {
    const SRenderContext& context = queued[q].Context;
    SVisit state{
        this,  queued[q].Source, &context, SWorld(context.World), pointBatches(context, plainPoints), plainPoints,
        factor};
    queued[q].Source->visitParticles(CHUNK, visit, &state);
  }
}

IRRPointRenderer::SPointBatches IRRPointRenderer::pointBatches(const SRenderContext& context, bool plainPoints) const {
  const float thickness = spriteThickness(context);
  // Batch 0 holds the plain points, the others sprites by their size.
  if (plainPoints && (batchCount() < 1 || batchAt(0).Used == 0)) {
    irr::video::SMaterial plain = materialFor(context);
    plain.setTexture(0, nullptr);
    if (plain.MaterialType == irr::video::EMT_ONETEXTURE_BLEND) {
      irr::video::E_BLEND_FACTOR source, destination;
      irr::video::E_MODULATE_FUNC modulation;
      irr::u32 alphaSource;
      irr::video::unpack_textureBlendFunc(source, destination, modulation, alphaSource, plain.MaterialTypeParam);
      plain.MaterialTypeParam =
          irr::video::pack_textureBlendFunc(source, destination, modulation, irr::video::EAS_VERTEX_COLOR);
    }
    batch(0, plain, irr::scene::EPT_POINTS, 1.0f);
  }
  size_t sprites = 1;
  while (sprites < batchCount() && batchAt(sprites).Used > 0 && batchAt(sprites).Thickness != thickness)
    ++sprites;
  batch(sprites, materialFor(context), irr::scene::EPT_POINT_SPRITES, thickness);
  return SPointBatches{sprites, thickness};
}

void IRRPointRenderer::fillPoints(const SRenderContext& context, const SPointBatches& batches, const SRows3& centres,
                                  const irr::u32* colours, irr::u32* plainColours, unsigned char* far,
                                  unsigned n) const {
  // A sprite shrunk to a pixel or less: thickness / sqrt(1 + d) <= 1, that is
  // d >= thickness^2 - 1, d being the distance from the eye.
  const float reach = batches.Thickness * batches.Thickness - 1.0f;
  const float reachSq = reach > 0.0f ? reach * reach : -1.0f;
  const Vector3D eye = context.CameraPosition;
  const unsigned near = farFromEye(centres.X, centres.Y, centres.Z, eye.X, eye.Y, eye.Z, reachSq, far, n);
  if (near > 0) {
    irr::video::S3DVertex* spriteOut = extend(batchAt(batches.Sprites), near);
    for (unsigned i = 0; i < n; ++i)
      if (!far[i]) {
        spriteOut->Pos.set(centres.X[i], centres.Y[i], centres.Z[i]);
        (spriteOut++)->Color = irr::video::SColor(colours[i]);
      }
  }
  if (near == n)
    return;
  // Additive points that write no depth add up the same in any order: the splat takes them.
  IRRPointSplat& splat = IRRPointSplat::get();
  if (getBlending() == BLENDING_ADD && !isRenderingHintEnabled(DEPTH_WRITE) && splat.begin(context.Driver)) {
    // Near points are sprites, and add nothing to the splat.
    if (near > 0)
      keepFarColours(plainColours, far, n);
    splat.add(centres.X, centres.Y, centres.Z, plainColours, n);
    _splatted = true;
    return;
  }
  irr::video::S3DVertex* pointOut = extend(batchAt(0), n - near);
  for (unsigned i = 0; i < n; ++i)
    if (far[i]) {
      pointOut->Pos.set(centres.X[i], centres.Y[i], centres.Z[i]);
      (pointOut++)->Color = irr::video::SColor(plainColours[i]);
    }
}

} // namespace IRR
} // namespace SPK
