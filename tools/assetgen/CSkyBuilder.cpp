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
  SVec3 c;
  if (d.Y >= 0) {
    c = lerp(horizon, zenith, std::pow(d.Y, 0.55f));
    // Clouds: noise on the direction, thinning towards the zenith and the horizon.
    const float n = clouds.fractal(d.X * 3.2f + 10, d.Y * 3.2f, d.Z * 3.2f - 4, 6);
    const float cover = smoothStep(0.5f, 0.72f, n) * smoothStep(0.0f, 0.12f, d.Y) * (1 - smoothStep(0.55f, 0.95f, d.Y));
    const float shade = 0.78f + 0.22f * smoothStep(0.45f, 0.8f, n);
    c = lerp(c, SVec3{shade, shade, shade * 1.02f}, cover * 0.85f);
  } else {
    const float depth = std::pow(-d.Y, 0.45f);
    c = lerp(seaHaze, seaNear, depth);
    const float n = waves.fractal(d.X * 9, d.Y * 9, d.Z * 9, 4);
    c = c * (0.92f + 0.16f * n);
  }
  // Sun glow and disc.
  const SVec3 warm{1.0f, 0.86f, 0.6f};
  c = c + warm * (0.35f * std::pow(sun, 12.0f));
  c = lerp(c, SVec3{1.0f, 0.98f, 0.9f}, smoothStep(0.9990f, 0.9996f, sun));
  return c;
}

irr::video::IImage* CSkyBuilder::renderFace(CAssetWriter& writer, int face, irr::u32 size) {
  irr::video::IImage* image = writer.createImage(size, size);
  for (irr::u32 y = 0; y < size; ++y)
    for (irr::u32 x = 0; x < size; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
      const SVec3 c = colour(direction(face, u, v));
      auto channel = [](float f) { return static_cast<irr::u32>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
      image->setPixel(x, y, irr::video::SColor(255, channel(c.X), channel(c.Y), channel(c.Z)));
    }
  return image;
}

} // namespace assetgen
