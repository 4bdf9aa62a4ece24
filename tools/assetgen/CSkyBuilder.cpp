#include "CSkyBuilder.h"

#include "CAssetWriter.h"
#include "CNoise.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

float smoothStep(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

const SVec3 SunDirection = SVec3(0.45f, 0.32f, 0.83f).normalized();

} // namespace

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

SVec3 CSkyBuilder::colour(const SVec3& d) {
  static const CNoise clouds(7), waves(11);
  const SVec3 horizon{0.80f, 0.86f, 0.93f}, zenith{0.16f, 0.34f, 0.72f};
  const SVec3 seaNear{0.10f, 0.20f, 0.32f}, seaHaze{0.55f, 0.64f, 0.74f};
  const float sun = std::max(0.0f, d.dot(SunDirection));
  const float up = std::max(0.0f, d.Y);
  SVec3 sky = lerp(horizon, zenith, std::pow(up, 0.55f));
  // Clouds: noise on the direction, thinning towards the zenith and gone at the horizon.
  const float n = clouds.fractal(d.X * 4.5f + 10, d.Y * 4.5f, d.Z * 4.5f - 4, 6);
  const float cover = smoothStep(0.52f, 0.8f, n) * smoothStep(0.03f, 0.18f, d.Y) * (1 - smoothStep(0.55f, 0.95f, d.Y));
  const float shade = 0.74f + 0.2f * smoothStep(0.5f, 0.8f, n);
  sky = lerp(sky, SVec3{shade, shade, shade * 1.03f}, cover * 0.85f);
  // Sea, with a haze band that blends into the sky's horizon colour.
  const float depth = std::pow(std::max(0.0f, -d.Y), 0.45f);
  SVec3 sea = lerp(seaHaze, seaNear, depth) * (0.93f + 0.14f * waves.fractal(d.X * 9, d.Y * 9, d.Z * 9, 4));
  SVec3 c = lerp(sea, sky, smoothStep(-0.04f, 0.01f, d.Y));
  // Sun glow and disc.
  const SVec3 warm{1.0f, 0.86f, 0.6f};
  c = c + warm * (0.3f * std::pow(sun, 12.0f) * (1 - 0.7f * cover));
  c = lerp(c, SVec3{1.0f, 0.98f, 0.9f}, smoothStep(0.997f, 0.9995f, sun));
  return c;
}

irr::video::IImage* CSkyBuilder::renderFace(CAssetWriter& writer, int face, irr::u32 size) {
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
      const SVec3 c = colour(direction(face, u, v));
      auto channel = [](float f) { return static_cast<irr::u32>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
      image->setPixel(x, y, irr::video::SColor(255, channel(c.X), channel(c.Y), channel(c.Z)));
    }
  return image;
}

} // namespace assetgen
