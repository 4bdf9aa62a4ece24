#include "particles/IRR/IRRPointRenderer.h"

#include "particles/IRR/IRRPointSplat.h"

#include "particles/Wide.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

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
  // factor runs from the lowest byte up: blue, green, red, alpha. Adding 127 before the division
  // rounds to the nearest: 200 by 128 gives (25600 + 127) / 255 = 100.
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
  // 128 is the 127 of modulate's rounding plus the 1 of the identity above. The largest product,
  // 255 * 255 = 65025, makes x 65152, just within its range.
  const __m128i rounding = _mm_set1_epi16(128);
  const __m128i by257 = _mm_set1_epi16(257);
  // The low 16 bits hold the whole product, and the high half of the multiplication by 257 is the
  // shift by 16. 200 by 128 gives 25728 * 257 >> 16 = 100, as in modulate.
  auto half = [&](__m128i bytes) { return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(bytes, f), rounding), by257); };
  for (; i + 4 <= n; i += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colours + i));
    const __m128i low = half(_mm_unpacklo_epi8(v, zero));
    const __m128i high = half(_mm_unpackhi_epi8(v, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
  }
#endif
  // The last one to three colours, or all of them without SSE2, rounded the same way.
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
    // A sum of squares is never below 0, so a reachSq of -1 makes every finite point far. A point
    // exactly at the reach counts as far.
    const bool isFar = dx * dx + dy * dy + dz * dz >= reachSq;
    far[i] = isFar;
    near += !isFar;
  }
  return near;
}

//! Leaves the colours of far points, 0 for the others.
SPK_WIDE void keepFarColours(irr::u32* __restrict colours, const unsigned char* __restrict far, unsigned n) {
  // Zeroing keeps the rows aligned with the coordinates, so nothing has to be compacted; the splat
  // leaves out a colour of 0 along with its depth.
  for (unsigned i = 0; i < n; ++i)
    colours[i] = far[i] ? colours[i] : 0u;
}

} // namespace

Object* IRRPointRenderer::clone(CopyContext& context) const {
  // The copy constructor passes on only the base and the size: the copy knows no mip-map colour
  // yet and has no splat points waiting.
  IRRPointRenderer* copy = new IRRPointRenderer(*this);
  context.remember(this, copy);
  return copy;
}

float IRRPointRenderer::spriteThickness(const SRenderContext& context) const {
  // Never below one pixel: a size of 0.02 at 30 pixels per unit gives 0.6, raised to 1. fillPoints
  // then treats every point as far.
  return std::max(1.0f, _size * context.PixelsPerUnit);
}

bool IRRPointRenderer::smallestMipColour(irr::video::SColorf& colour) const {
  irr::video::ITexture* texture = getTexturingMode() == TEXTURE_2D ? getTexture() : nullptr;
  // _mipKnown is needed besides the pointer, because null is both the initial _mipOf and the key
  // for drawing without a texture. Failures are remembered too, so an unreadable texture is not
  // locked again for each fill.
  if (_mipKnown && _mipOf == texture) {
    colour = _mipColour;
    return _mipFound;
  }
  _mipKnown = true;
  _mipOf = texture;
  _mipFound = false;
  if (!texture) {
    // White becomes a factor of 255 in each channel, which leaves the particles' colours as they
    // are.
    _mipColour = irr::video::SColorf(1.0f, 1.0f, 1.0f, 1.0f);
    _mipFound = true;
  } else if (texture->hasMipMaps()) {
    const irr::core::dimension2du size = texture->getSize();
    irr::u32 level = 0;
    // Halving the larger side down to 1 counts the levels: 64 by 16 goes 32, 16, 8, 4, 2, 1, so
    // level 6.
    for (irr::u32 side = std::max(size.Width, size.Height); side > 1; side >>= 1)
      ++level;
    const void* pixels = texture->lock(irr::video::ETLM_READ_ONLY, level);
    // The pixel is read as one 32-bit word, which only this format allows. Any successful lock is
    // released below, whatever the format.
    if (pixels && texture->getColorFormat() == irr::video::ECF_A8R8G8B8) {
      _mipColour = irr::video::SColorf(irr::video::SColor(*static_cast<const irr::u32*>(pixels)));
      _mipFound = true;
    }
    if (pixels)
      texture->unlock();
  }
  // On failure this may be the colour of an earlier texture; callers may use it only when the
  // result is true.
  colour = _mipColour;
  return _mipFound;
}

// Points in the splat are in no batch, so the base class cannot report them.
bool IRRPointRenderer::hasQueued() const { return _splatted || IRRRenderer::hasQueued(); }

void IRRPointRenderer::draw(irr::video::IVideoDriver* driver) const {
  // The splat is shared, so the first renderer to draw it also sends what others added; their
  // later calls find nothing begun and return.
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
  // The two half diagonals, up-left and up-right. Their negatives give the opposite corners, so
  // the four vertices go round the square: up-left, up-right, down-right, down-left.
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
  // The one-entry queue lives on the stack, which is enough because fillQueued finishes with it
  // before returning.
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

inline void writePoints(irr::video::S3DVertex* out, const SWorld& world, const float* px, const float* py,
                        const float* pz, const irr::u32* colours, unsigned n) {
  if (useWideLoops())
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

//! What one pass over a chunk reads and writes: the channels from the chunk's
//! first particle on, the colour lines (see GroupPool::SLine) with their
//! per-particle parts, the transform, and where the results go: vertices, or
//! rows of places and colours.
struct SPassChannels {
  float *Age, *PX, *PY, *PZ, *VX, *VY, *VZ;
  const float* Life;
  const float* From[4];
  const float* To[4];
  float Start[4], Slope[4];
};

struct SPassOut {
  irr::video::S3DVertex* Vertices;
  float *X, *Y, *Z;
  irr::u32* Colours;
};

#if defined(__x86_64__) && defined(__GNUC__)
//! In one loop over n particles, eight at a time: the steps (if any), the
//! deaths looked for, the life ratios, the colours and the places in the
//! world, written as vertices (Rows false) or as rows. The arithmetic is that
//! of Group's steps, ratiosAndColours and writePoints, one operation for one
//! (no FMA), so that the values are the same to the bit. Motion may run on to
//! the next multiple of eight (the slot's stale end); vertices are written for
//! the n only, rows for whole eights.
//! A colour component on its line at ratios r (with its per-particle part
//! from f and t when it has one), as a byte: times 255 and a half, at most 255
//! (NaN too), truncated, at least 0.
template <bool PerParticle>
__attribute__((target("avx2"))) inline __m256i componentByte(float start, float slope, const float* f, const float* t,
                                                             __m256 r) {
  __m256 v = _mm256_add_ps(_mm256_set1_ps(start), _mm256_mul_ps(_mm256_set1_ps(slope), r));
  if constexpr (PerParticle) {
    const __m256 from = _mm256_loadu_ps(f), to = _mm256_loadu_ps(t);
    v = _mm256_add_ps(v, _mm256_add_ps(from, _mm256_mul_ps(_mm256_sub_ps(to, from), r)));
  }
  const __m256 scale = _mm256_set1_ps(255.0f);
  const __m256 scaled = _mm256_min_ps(_mm256_add_ps(_mm256_mul_ps(v, scale), _mm256_set1_ps(0.5f)), scale);
  return _mm256_max_epi32(_mm256_cvttps_epi32(scaled), _mm256_setzero_si256());
}

//! A component of the places in the world: a x + b y + c z + d.
__attribute__((target("avx2"))) inline __m256 placed(float a, float b, float c, float d, __m256 x, __m256 y, __m256 z) {
  return _mm256_add_ps(
      _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(a), x), _mm256_mul_ps(_mm256_set1_ps(b), y)),
                    _mm256_mul_ps(_mm256_set1_ps(c), z)),
      _mm256_set1_ps(d));
}

//! Vertex k's place (with a fourth lane of 0 over the normal's first
//! coordinate, which is 0) and colour.
__attribute__((target("avx2"))) inline void writeVertex(irr::video::S3DVertex& v, __m128 place, int colour) {
  _mm_storeu_ps(&v.Pos.X, place);
  v.Color.color = static_cast<irr::u32>(colour);
}

template <unsigned PerParticle, bool Rows>
__attribute__((target("avx2"))) bool pointPassAvx2(const SPassChannels& c, const Group::SSteps* steps,
                                                   const SWorld& world, const SPassOut& out, unsigned n) {
  // Local copies: stores through the channels could otherwise change them.
  float* __restrict ages = c.Age;
  float* __restrict pxs = c.PX;
  float* __restrict pys = c.PY;
  float* __restrict pzs = c.PZ;
  float* __restrict vxs = c.VX;
  float* __restrict vys = c.VY;
  float* __restrict vzs = c.VZ;
  const float* __restrict lives = c.Life;
  const float* __restrict from[4] = {c.From[0], c.From[1], c.From[2], c.From[3]};
  const float* __restrict to[4] = {c.To[0], c.To[1], c.To[2], c.To[3]};
  irr::video::S3DVertex* __restrict vertices = out.Vertices;
  float* __restrict rowX = out.X;
  float* __restrict rowY = out.Y;
  float* __restrict rowZ = out.Z;
  irr::u32* __restrict rowColours = out.Colours;
  const float starts[4] = {c.Start[0], c.Start[1], c.Start[2], c.Start[3]};
  const float slopes[4] = {c.Slope[0], c.Slope[1], c.Slope[2], c.Slope[3]};
  const SWorld w = world;
  const unsigned nbSteps = steps ? steps->Count : 0;
  const float dtValue = steps ? steps->Dt : 0.0f, keepValue = steps ? steps->Keep : 1.0f;
  const float gxValue = steps ? steps->GX : 0.0f, gyValue = steps ? steps->GY : 0.0f,
              gzValue = steps ? steps->GZ : 0.0f;
  const __m256 zero = _mm256_setzero_ps();
  __m256 dead = zero;
  for (unsigned i = 0; i < n; i += 8) {
    __m256 age = _mm256_loadu_ps(ages + i);
    __m256 x = _mm256_loadu_ps(pxs + i), y = _mm256_loadu_ps(pys + i), z = _mm256_loadu_ps(pzs + i);
    if (nbSteps > 0) {
      const __m256 dt = _mm256_set1_ps(dtValue), keep = _mm256_set1_ps(keepValue);
      const __m256 gx = _mm256_set1_ps(gxValue), gy = _mm256_set1_ps(gyValue), gz = _mm256_set1_ps(gzValue);
      __m256 vx = _mm256_loadu_ps(vxs + i), vy = _mm256_loadu_ps(vys + i), vz = _mm256_loadu_ps(vzs + i);
      for (unsigned s = 0; s < nbSteps; ++s) {
        age = _mm256_add_ps(age, dt);
        vx = _mm256_mul_ps(_mm256_add_ps(vx, gx), keep);
        x = _mm256_add_ps(x, _mm256_mul_ps(vx, dt));
        vy = _mm256_mul_ps(_mm256_add_ps(vy, gy), keep);
        y = _mm256_add_ps(y, _mm256_mul_ps(vy, dt));
        vz = _mm256_mul_ps(_mm256_add_ps(vz, gz), keep);
        z = _mm256_add_ps(z, _mm256_mul_ps(vz, dt));
      }
      _mm256_storeu_ps(ages + i, age);
      _mm256_storeu_ps(pxs + i, x);
      _mm256_storeu_ps(pys + i, y);
      _mm256_storeu_ps(pzs + i, z);
      _mm256_storeu_ps(vxs + i, vx);
      _mm256_storeu_ps(vys + i, vy);
      _mm256_storeu_ps(vzs + i, vz);
    }
    const __m256 life = _mm256_loadu_ps(lives + i);
    __m256 ended = _mm256_cmp_ps(age, life, _CMP_GE_OQ);
    if (i + 8 > n) {
      // Lanes past the n are stale.
      const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
      ended = _mm256_and_ps(ended,
                            _mm256_castsi256_ps(_mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(n - i)), lane)));
    }
    dead = _mm256_or_ps(dead, ended);
    const __m256 r = _mm256_div_ps(age, life);
    const __m256i red = componentByte<(PerParticle & 1) != 0>(starts[0], slopes[0], from[0] + i, to[0] + i, r);
    const __m256i green = componentByte<(PerParticle & 2) != 0>(starts[1], slopes[1], from[1] + i, to[1] + i, r);
    const __m256i blue = componentByte<(PerParticle & 4) != 0>(starts[2], slopes[2], from[2] + i, to[2] + i, r);
    const __m256i alpha = componentByte<(PerParticle & 8) != 0>(starts[3], slopes[3], from[3] + i, to[3] + i, r);
    const __m256i colour = _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(alpha, 24), _mm256_slli_epi32(red, 16)),
                                           _mm256_or_si256(_mm256_slli_epi32(green, 8), blue));
    const __m256 wx = placed(w.X.X, w.Y.X, w.Z.X, w.T.X, x, y, z);
    const __m256 wy = placed(w.X.Y, w.Y.Y, w.Z.Y, w.T.Y, x, y, z);
    const __m256 wz = placed(w.X.Z, w.Y.Z, w.Z.Z, w.T.Z, x, y, z);
    if constexpr (Rows) {
      _mm256_storeu_ps(rowX + i, wx);
      _mm256_storeu_ps(rowY + i, wy);
      _mm256_storeu_ps(rowZ + i, wz);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(rowColours + i), colour);
      continue;
    }
    // Lanes k and k + 4 of each half give points k and k + 4; a place is stored
    // with a fourth lane of 0 over the normal's first coordinate, which is 0.
    const __m256 xy01 = _mm256_unpacklo_ps(wx, wy), xy23 = _mm256_unpackhi_ps(wx, wy);
    const __m256 z01 = _mm256_unpacklo_ps(wz, zero), z23 = _mm256_unpackhi_ps(wz, zero);
    const __m256 p0 = _mm256_shuffle_ps(xy01, z01, 0x44), p1 = _mm256_shuffle_ps(xy01, z01, 0xEE);
    const __m256 p2 = _mm256_shuffle_ps(xy23, z23, 0x44), p3 = _mm256_shuffle_ps(xy23, z23, 0xEE);
    const __m128i low = _mm256_castsi256_si128(colour), high = _mm256_extracti128_si256(colour, 1);
    irr::video::S3DVertex* v = vertices + i;
    if (i + 8 <= n) {
      writeVertex(v[0], _mm256_castps256_ps128(p0), _mm_cvtsi128_si32(low));
      writeVertex(v[1], _mm256_castps256_ps128(p1), _mm_extract_epi32(low, 1));
      writeVertex(v[2], _mm256_castps256_ps128(p2), _mm_extract_epi32(low, 2));
      writeVertex(v[3], _mm256_castps256_ps128(p3), _mm_extract_epi32(low, 3));
      writeVertex(v[4], _mm256_extractf128_ps(p0, 1), _mm_cvtsi128_si32(high));
      writeVertex(v[5], _mm256_extractf128_ps(p1, 1), _mm_extract_epi32(high, 1));
      writeVertex(v[6], _mm256_extractf128_ps(p2, 1), _mm_extract_epi32(high, 2));
      writeVertex(v[7], _mm256_extractf128_ps(p3, 1), _mm_extract_epi32(high, 3));
      continue;
    }
    alignas(32) float places[8][4];
    alignas(32) int colours[8];
    _mm_store_ps(places[0], _mm256_castps256_ps128(p0));
    _mm_store_ps(places[1], _mm256_castps256_ps128(p1));
    _mm_store_ps(places[2], _mm256_castps256_ps128(p2));
    _mm_store_ps(places[3], _mm256_castps256_ps128(p3));
    _mm_store_ps(places[4], _mm256_extractf128_ps(p0, 1));
    _mm_store_ps(places[5], _mm256_extractf128_ps(p1, 1));
    _mm_store_ps(places[6], _mm256_extractf128_ps(p2, 1));
    _mm_store_ps(places[7], _mm256_extractf128_ps(p3, 1));
    _mm256_store_si256(reinterpret_cast<__m256i*>(colours), colour);
    for (unsigned k = 0; k < n - i; ++k)
      writeVertex(v[k], _mm_load_ps(places[k]), colours[k]);
  }
  return _mm256_movemask_ps(dead) != 0;
}

using PointPass = bool (*)(const SPassChannels&, const Group::SSteps*, const SWorld&, const SPassOut&, unsigned);

template <bool Rows, unsigned... Masks>
constexpr std::array<PointPass, 16> pointPasses(std::integer_sequence<unsigned, Masks...>) {
  return {&pointPassAvx2<Masks, Rows>...};
}

const std::array<PointPass, 16> vertexPasses = pointPasses<false>(std::make_integer_sequence<unsigned, 16>());
const std::array<PointPass, 16> rowPasses = pointPasses<true>(std::make_integer_sequence<unsigned, 16>());
#endif

} // namespace

namespace {

//! Asks for the first particles of every channel of a group, a group ahead,
//! where the processor would only start to fetch them once they are read.
void prefetchStart(const Group& group) {
  const GroupPool& pool = group.getPool();
  const size_t position = group.getPoolPosition();
  const unsigned lines = std::min(4u, (pool.getStride() + 15) / 16);
  for (unsigned c = 0; c < pool.getLayout().NbChannels; ++c) {
    const char* at = reinterpret_cast<const char*>(pool.at(c, position));
    for (unsigned l = 0; l < lines; ++l)
      __builtin_prefetch(at + 64 * l);
  }
}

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
  static thread_local SChunk single;

  irr::video::SColorf mip;
  const bool plainPoints = queued[0].Context.PointSprites && smallestMipColour(mip);
  // The colour of a plain point: its own times that of the sprite's smallest mip-map.
  const irr::u32 factor[4] = {
      static_cast<irr::u32>(mip.b * 255.0f + 0.5f), static_cast<irr::u32>(mip.g * 255.0f + 0.5f),
      static_cast<irr::u32>(mip.r * 255.0f + 0.5f), static_cast<irr::u32>(mip.a * 255.0f + 0.5f)};

  // What a chunk of places in the world and colours becomes, but for sprites
  // as they are (written straight as vertices).
  auto finish = [this, &factor](const SRenderContext& context, const SPointBatches& batches, unsigned m) {
    const SRows3 centres{chunk.Red, chunk.Green, chunk.Blue};
    if (!context.PointSprites) {
      fillQuads(context, centres, chunk.Colours, m);
      return;
    }
    modulateAll(chunk.Colours, factor, chunk.Plain, m);
    fillPoints(context, batches, centres, chunk.Colours, chunk.Plain, chunk.Far, m);
  };

  // Group by group, a chunk at a time from the motion to the vertices, so that
  // the values stay in the cache: in one loop where the colours are lines.
  class CPass : public Group::IStepPass {
  public:
    CPass(const IRRPointRenderer& renderer, const Group& group, const SRenderContext& context,
          const SPointBatches& batches, bool sprites, const decltype(finish)& finishing)
        : _renderer(renderer), _group(group), _context(context), _world(context.World), _batches(batches),
          _sprites(sprites), _finish(finishing) {}

    //! Whether every colour component is a line; sets the channels up if so.
    bool ready() {
      static const float zeros[CHUNK] = {};
      const GroupPool& pool = _group.getPool();
      const size_t position = _group.getPoolPosition();
      const ModelParam params[4] = {PARAM_RED, PARAM_GREEN, PARAM_BLUE, PARAM_ALPHA};
      for (unsigned k = 0; k < 4; ++k) {
        GroupPool::SLine line;
        if (!pool.lineOf(_group.getModel(), params[k], position, zeros, line))
          return false;
        _channels.Start[k] = line.Start;
        _channels.Slope[k] = line.Slope;
        _channels.From[k] = line.From;
        _channels.To[k] = line.To;
        if (line.From != zeros || line.To != zeros)
          _perParticle |= 1u << k;
      }
      auto channel = [&](unsigned c) { return const_cast<float*>(pool.at(c, position)); };
      _channels.Age = channel(SChannelLayout::AGE);
      _channels.PX = channel(SChannelLayout::PX);
      _channels.PY = channel(SChannelLayout::PY);
      _channels.PZ = channel(SChannelLayout::PZ);
      _channels.VX = channel(SChannelLayout::VX);
      _channels.VY = channel(SChannelLayout::VY);
      _channels.VZ = channel(SChannelLayout::VZ);
      _channels.Life = pool.at(SChannelLayout::LIFE, position);
      return true;
    }

    bool pass(unsigned from, unsigned n, const Group::SSteps* steps) override {
      _from = from;
      _n = n;
      SPassChannels c = _channels;
      for (float** channel : {&c.Age, &c.PX, &c.PY, &c.PZ, &c.VX, &c.VY, &c.VZ})
        *channel += from;
      c.Life += from;
      for (unsigned k = 0; k < 4; ++k) {
        c.From[k] += from;
        c.To[k] += from;
      }
#if defined(__x86_64__) && defined(__GNUC__)
      if (_sprites) {
        _room = _renderer.extend(_renderer.batchAt(_batches.Sprites), n);
        return vertexPasses[_perParticle](c, steps, _world, SPassOut{_room, nullptr, nullptr, nullptr, nullptr}, n);
      }
      return rowPasses[_perParticle](c, steps, _world,
                                     SPassOut{nullptr, chunk.Red, chunk.Green, chunk.Blue, chunk.Colours}, n);
#else
      (void)steps;
      return false;
#endif
    }

    void replaced(unsigned i) override {
      const size_t position = _group.getPoolPosition();
      const GroupPool& pool = _group.getPool();
      irr::u32 colour = 0;
      computeRatiosAndColors(SRun{&_group, position, 0, 0}, i, 1, single, &colour);
      const float* px = pool.at(SChannelLayout::PX, position + i);
      const float* py = pool.at(SChannelLayout::PY, position + i);
      const float* pz = pool.at(SChannelLayout::PZ, position + i);
      const unsigned at = i - _from;
      if (_sprites) {
        writePoints(_room + at, _world, px, py, pz, &colour, 1);
        return;
      }
      transformRows(_world, px, py, pz, SRows3{chunk.Red + at, chunk.Green + at, chunk.Blue + at}, 1);
      chunk.Colours[at] = colour;
    }

    void kept(unsigned, unsigned m) override {
      if (_sprites)
        _renderer.batchAt(_batches.Sprites).Used -= _n - m;
      else if (m > 0)
        _finish(_context, _batches, m);
    }

  private:
    const IRRPointRenderer& _renderer;
    const Group& _group;
    const SRenderContext& _context;
    const SWorld _world;
    const SPointBatches _batches;
    const bool _sprites;
    const decltype(finish)& _finish;
    SPassChannels _channels{};
    unsigned _perParticle = 0;
    unsigned _from = 0, _n = 0;
    irr::video::S3DVertex* _room = nullptr;
  };

  // Where a colour component is a graph, its values need the ratios first:
  // the steps are then taken before the values, chunk by chunk all the same.
  struct SVisit {
    const Group* Source;
    const SRenderContext* Context;
    SWorld World;
    SPointBatches Batches;
    bool Sprites;
    const IRRPointRenderer* Renderer;
    const decltype(finish)* Finish;
  };
  auto visit = [](void* state, unsigned from, unsigned m) {
    const SVisit& v = *static_cast<const SVisit*>(state);
    const Group& group = *v.Source;
    const GroupPool& pool = group.getPool();
    const size_t position = group.getPoolPosition() + from;
    computeRatiosAndColors(SRun{&group, group.getPoolPosition(), 0, 0}, from, m, chunk, chunk.Colours);
    const float* px = pool.at(SChannelLayout::PX, position);
    const float* py = pool.at(SChannelLayout::PY, position);
    const float* pz = pool.at(SChannelLayout::PZ, position);
    if (v.Sprites) {
      writePoints(v.Renderer->extend(v.Renderer->batchAt(v.Batches.Sprites), m), v.World, px, py, pz, chunk.Colours, m);
      return;
    }
    transformRows(v.World, px, py, pz, SRows3{chunk.Red, chunk.Green, chunk.Blue}, m);
    (*v.Finish)(*v.Context, v.Batches, m);
  };

#if defined(__x86_64__) && defined(__GNUC__)
  const bool onePass = useWideLoops();
#else
  const bool onePass = false;
#endif
  // Additive points that write no depth give the same pixels in any order:
  // they are then taken in the order of their pools' slots, so that the passes
  // run on through memory from one group to the next.
  static thread_local std::vector<std::pair<size_t, const SQueued*>> order;
  order.clear();
  const bool anyOrder = getBlending() == BLENDING_ADD && !isRenderingHintEnabled(DEPTH_WRITE);
  const GroupPool* firstPool = &queued[0].Source->getPool();
  bool onePool = true;
  for (size_t q = 0; q < count; ++q) {
    const Group& group = *queued[q].Source;
    onePool = onePool && &group.getPool() == firstPool;
    order.emplace_back(anyOrder ? group.getPoolPosition() : q, queued + q);
  }
  // Groups of several pools keep their order (rare: a renderer shared by effects).
  if (anyOrder && onePool)
    std::sort(order.begin(), order.end(),
              [](const std::pair<size_t, const SQueued*>& a, const std::pair<size_t, const SQueued*>& b) {
                return a.first < b.first;
              });
  for (size_t q = 0; q < count; ++q) {
    if (q + 1 < count)
      prefetchStart(*order[q + 1].second->Source);
    const SRenderContext& context = order[q].second->Context;
    const Group& group = *order[q].second->Source;
    const SPointBatches batches = pointBatches(context, plainPoints);
    const bool sprites = context.PointSprites && !plainPoints;
    CPass pass(*this, group, context, batches, sprites, finish);
    if (onePass && pass.ready()) {
      group.passParticles(CHUNK, pass);
    } else {
      SVisit state{&group, &context, SWorld(context.World), batches, sprites, this, &finish};
      group.visitParticles(CHUNK, visit, &state);
    }
  }
}

IRRPointRenderer::SPointBatches IRRPointRenderer::pointBatches(const SRenderContext& context, bool plainPoints) const {
  const float thickness = spriteThickness(context);
  // Batch 0 holds the plain points, the others sprites by their size.
  if (plainPoints && (batchCount() < 1 || batchAt(0).Used == 0)) {
    irr::video::SMaterial plain = materialFor(context);
    plain.setTexture(0, nullptr);
    // This material can take its alpha from the texture, which has just been removed. The vertex
    // alpha already includes the mip-map's, so it becomes the only source; the blend factors and
    // modulation are packed again unchanged.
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
  // Stops at a batch of the same thickness, an unused one, or the end. With 4 and 8 in use in
  // batches 1 and 2, a thickness of 8 gives 2 and a thickness of 6 gives 3.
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
  // Squared to spare a root for each point. Thickness 3 gives a reach of 8 and a square of 64: at
  // distance 8 the sprite is 3 / sqrt(9) = 1 pixel. Thickness 1 gives -1, every point far.
  const float reachSq = reach > 0.0f ? reach * reach : -1.0f;
  const Vector3D eye = context.CameraPosition;
  const unsigned near = farFromEye(centres.X, centres.Y, centres.Z, eye.X, eye.Y, eye.Z, reachSq, far, n);
  if (near > 0) {
    // Extended by exactly the number counted, which the loop below must fill, skipping far points.
    irr::video::S3DVertex* spriteOut = extend(batchAt(batches.Sprites), near);
    for (unsigned i = 0; i < n; ++i)
      if (!far[i]) {
        spriteOut->Pos.set(centres.X[i], centres.Y[i], centres.Z[i]);
        (spriteOut++)->Color = irr::video::SColor(colours[i]);
      }
  }
  // Leaves before the splat is begun, which would lock its picture for nothing.
  if (near == n)
    return;
  // Additive points that write no depth add up the same in any order: the splat takes them.
  IRRPointSplat& splat = IRRPointSplat::get();
  // begin comes last because it has effects: once it succeeds the splat stays locked until drawn.
  // When it fails, the points go to batch 0 below.
  if (getBlending() == BLENDING_ADD && !isRenderingHintEnabled(DEPTH_WRITE) && splat.begin(context.Driver)) {
    // Near points are sprites, and add nothing to the splat.
    if (near > 0)
      keepFarColours(plainColours, far, n);
    splat.add(centres.X, centres.Y, centres.Z, plainColours, n);
    // Without this flag neither hasQueued nor draw would know of these points.
    _splatted = true;
    return;
  }
  // Relies on pointBatches having set up batch 0 for plain points; the far points take the n -
  // near places left.
  irr::video::S3DVertex* pointOut = extend(batchAt(0), n - near);
  for (unsigned i = 0; i < n; ++i)
    if (far[i]) {
      pointOut->Pos.set(centres.X[i], centres.Y[i], centres.Z[i]);
      (pointOut++)->Color = irr::video::SColor(plainColours[i]);
    }
}

} // namespace IRR
} // namespace SPK
