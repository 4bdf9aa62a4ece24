#include "CSkyBuilder.h"

#include "CAssetWriter.h"
#include "CNoise.h"

#include <IImage.h>

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

float smoothStep(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

//! Point stars, a few bright among many faint, spread by hashing a lattice around the sphere.
float stars(const SVec3& d, float density) {
  static const CNoise presence(31), jitterX(32), jitterY(33), jitterZ(34), brightness(35);
  const float scale = 110.0f, sigma = 0.0026f;
  const SVec3 p = d * scale;
  const int32_t cx = static_cast<int32_t>(std::floor(p.X)), cy = static_cast<int32_t>(std::floor(p.Y)),
                cz = static_cast<int32_t>(std::floor(p.Z));
  float sum = 0;
  for (int32_t x = cx - 1; x <= cx + 1; ++x)
    for (int32_t y = cy - 1; y <= cy + 1; ++y)
      for (int32_t z = cz - 1; z <= cz + 1; ++z) {
        if (presence.lattice(x, y, z) >= density)
          continue;
        const SVec3 star =
            SVec3(static_cast<float>(x) + jitterX.lattice(x, y, z), static_cast<float>(y) + jitterY.lattice(x, y, z),
                  static_cast<float>(z) + jitterZ.lattice(x, y, z))
                .normalized();
        const SVec3 offset = d - star;
        const float b = brightness.lattice(x, y, z);
        sum += (0.12f + 1.1f * std::pow(b, 6.0f)) * std::exp(-offset.dot(offset) / (2 * sigma * sigma));
      }
  return sum;
}

} // namespace

SSkyStyle stockSkyStyle() {
  SSkyStyle s;
  s.Sky = {{0.80f, 0.86f, 0.93f}, {0.16f, 0.34f, 0.72f}};
  s.Sea = {{0.10f, 0.20f, 0.32f}, {0.55f, 0.64f, 0.74f}};
  s.Sun.Direction = SVec3(0.45f, 0.32f, 0.83f).normalized();
  s.Sun.Glow = {1.0f, 0.86f, 0.6f};
  s.Disc.Colour = {1.0f, 0.98f, 0.9f};
  return s;
}

// The levels' skies, over the stock one: each gives its gradient, sea and clouds whole.

SSkyStyle daySkyStyle() {
  // A clear, deep blue morning with big fair-weather clouds, the sun high on the right.
  SSkyStyle s = stockSkyStyle();
  s.Sky = {{0.74f, 0.85f, 0.96f}, {0.08f, 0.27f, 0.70f}, 0.45f};
  s.Sea = {{0.04f, 0.17f, 0.30f}, {0.50f, 0.64f, 0.78f}, 0.6f};
  s.Sun.Direction = SVec3(0.55f, 0.62f, 0.56f).normalized();
  s.Clouds = {23, 3.4f, 0.5f, 0.72f, 0.95f, 0.8f, 0.2f};
  return s;
}

SSkyStyle duskSkyStyle() {
  // The sun low ahead over a copper sea, the sky turning violet above, pink-lit clouds.
  SSkyStyle s = stockSkyStyle();
  s.Sky = {{0.98f, 0.58f, 0.34f}, {0.16f, 0.13f, 0.34f}, 0.4f};
  s.Sea = {{0.07f, 0.06f, 0.12f}, {0.62f, 0.38f, 0.33f}, 1.2f};
  s.Sun = {SVec3(-0.22f, 0.06f, 1.0f).normalized(), {1.0f, 0.55f, 0.22f}, 0.75f, 5.0f, {1.0f, 0.72f, 0.3f}, 0.7f};
  s.Disc = {{1.0f, 0.97f, 0.85f}, 0.9988f, 0.9993f};
  s.Clouds = {41, 3.0f, 0.52f, 0.78f, 0.9f, 0.36f, 0.45f, {0.95f, 0.58f, 0.72f}, {1.5f, 1.05f, 0.6f}};
  return s;
}

SSkyStyle nightSkyStyle() {
  // A moonlit night: stars, a pale moon high ahead on the left, its path on a black sea.
  SSkyStyle s = stockSkyStyle();
  s.Sky = {{0.07f, 0.10f, 0.19f}, {0.01f, 0.015f, 0.05f}, 0.5f};
  s.Sea = {{0.01f, 0.025f, 0.05f}, {0.06f, 0.09f, 0.16f}, 1.0f};
  s.Sun = {SVec3(-0.4f, 0.42f, 0.8f).normalized(), {0.55f, 0.65f, 0.85f}, 0.35f, 24.0f};
  s.Disc = {{0.95f, 0.95f, 0.88f}, 0.9989f, 0.9992f};
  s.Clouds = {57, 4.0f, 0.55f, 0.85f, 0.8f, 0.06f, 0.08f, {0.9f, 1.0f, 1.3f}, {3.0f, 3.2f, 3.6f}};
  s.StarDensity = 0.012f;
  return s;
}

const char* CSkyBuilder::faceFileName(int face) {
  static const char* names[FaceCount] = {"irrlicht2_bk.jpg", "irrlicht2_ft.jpg", "irrlicht2_rt.jpg",
                                         "irrlicht2_lf.jpg", "irrlicht2_dn.jpg", "irrlicht2_up.jpg"};
  return names[face];
}

SVec3 CSkyBuilder::direction(int face, float u, float v) {
  const float a = 2 * u - 1, b = 1 - 2 * v;
  switch (face) {
  case Front:
    return SVec3(-a, b, -1).normalized();
  case Left:
    return SVec3(1, b, -a).normalized();
  case Back:
    return SVec3(a, b, 1).normalized();
  case Right:
    return SVec3(-1, b, a).normalized();
  case Up:
    return SVec3(-b, 1, -a).normalized();
  default:
    return SVec3(b, -1, -a).normalized();
  }
}

SVec3 CSkyBuilder::colour(const SSkyStyle& style, const SVec3& d) {
  const CNoise clouds(style.Clouds.Seed), waves(11);
  const float sun = std::max(0.0f, d.dot(style.Sun.Direction));
  const float up = std::max(0.0f, d.Y);
  SVec3 sky = lerp(style.Sky.Horizon, style.Sky.Zenith, std::pow(up, style.Sky.Exponent));
  if (style.Sun.HorizonStrength > 0) {
    // Towards the sun the horizon band warms up, the more so the lower the view.
    const SVec3 flat = SVec3(d.X, 0, d.Z).normalized(),
                sunFlat = SVec3(style.Sun.Direction.X, 0, style.Sun.Direction.Z).normalized();
    const float towards = std::max(0.0f, flat.dot(sunFlat));
    sky = lerp(sky, style.Sun.Horizon, style.Sun.HorizonStrength * towards * towards * std::pow(1 - up, 5.0f));
  }
  // Clouds: noise on the direction, thinning towards the zenith and gone at the horizon (so
  // below their lowest edge there is no noise to compute).
  float n = 0, cover = 0;
  if (d.Y > 0.03f) {
    const float s = style.Clouds.Scale;
    n = clouds.fractal(d.X * s + 10, d.Y * s, d.Z * s - 4, 6);
    cover = smoothStep(style.Clouds.From, style.Clouds.To, n) * smoothStep(0.03f, 0.18f, d.Y) *
            (1 - smoothStep(0.55f, 0.95f, d.Y));
  }
  if (style.StarDensity > 0 && d.Y > 0)
    sky = sky + SVec3{0.9f, 0.93f, 1.0f} *
                    (stars(d, style.StarDensity) * smoothStep(0.0f, 0.12f, d.Y) * (1 - cover * style.Clouds.Opacity));
  const float shade = style.Clouds.Shade + style.Clouds.Light * smoothStep(0.5f, 0.8f, n);
  const SVec3 tint = lerp(style.Clouds.Tint, style.Clouds.SunTint, std::pow(sun, 4.0f));
  sky = lerp(sky, SVec3{shade, shade, shade * 1.03f} * tint, cover * style.Clouds.Opacity);
  // Sea, with a haze band that blends into the sky's horizon colour.
  const float depth = std::pow(std::max(0.0f, -d.Y), 0.45f);
  SVec3 sea =
      lerp(style.Sea.Haze, style.Sea.Near, depth) * (0.93f + 0.14f * waves.fractal(d.X * 9, d.Y * 9, d.Z * 9, 4));
  if (style.Sea.Glitter > 0 && d.Y < 0) {
    // The sun's or moon's path: its mirror image, broken up by the waves.
    const float mirrored = std::max(0.0f, SVec3(d.X, -d.Y, d.Z).dot(style.Sun.Direction));
    const float ripples = smoothStep(0.45f, 0.75f, waves.fractal(d.X * 60, d.Y * 220, d.Z * 60, 3));
    sea = sea + style.Sun.Glow *
                    (style.Sea.Glitter * (0.25f * std::pow(mirrored, 8.0f) + ripples * std::pow(mirrored, 40.0f)));
  }
  SVec3 c = lerp(sea, sky, smoothStep(-0.04f, 0.01f, d.Y));
  // Sun glow and disc; the disc sets behind the horizon.
  c = c + style.Sun.Glow * (style.Sun.GlowStrength * std::pow(sun, style.Sun.GlowExponent) * (1 - 0.7f * cover));
  if (d.Y > -0.002f)
    c = lerp(c, style.Disc.Colour, smoothStep(style.Disc.Inner, style.Disc.Outer, sun));
  return c;
}

irr::video::IImage* CSkyBuilder::renderFace(CAssetWriter& writer, const SSkyStyle& style, int face, irr::u32 size) {
  irr::video::IImage* image = writer.createImage(size, size);
  // The skybox node insets its texture coordinates by 1 / (1.5 * size) at every edge; the
  // faces are spread over that inset range, so that neighbouring faces show the same
  // direction where they meet.
  const float inset = 1.0f / (1.5f * static_cast<float>(size));
  auto faceCoordinate = [&](irr::u32 texel) {
    const float s = (static_cast<float>(texel) + 0.5f) / static_cast<float>(size);
    return (s - inset) / (1.0f - 2.0f * inset);
  };
  for (irr::u32 y = 0; y < size; ++y)
    for (irr::u32 x = 0; x < size; ++x) {
      const float u = faceCoordinate(x), v = faceCoordinate(y);
      const SVec3 c = colour(style, direction(face, u, v));
      auto channel = [](float f) { return static_cast<irr::u32>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
      image->setPixel(x, y, irr::video::SColor(255, channel(c.X), channel(c.Y), channel(c.Z)));
    }
  return image;
}

} // namespace assetgen
