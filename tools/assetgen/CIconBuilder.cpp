#include "CIconBuilder.h"

#include "CAssetWriter.h"
#include "SVec3.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace assetgen {

namespace {

using irr::u32;

struct SPoint {
  float X, Y;
};

// The right half of the craft's outline from the nose down, in [-1, 1] with y
// downwards; the left half mirrors it. Wide swept wings and twin tail fins:
// at 16 px the wings alone still make the shape.
const SPoint halfOutline[] = {{0.0f, -0.86f}, {0.10f, -0.56f}, {0.12f, -0.18f}, {0.78f, 0.30f},
                              {0.78f, 0.44f}, {0.14f, 0.34f},  {0.14f, 0.48f},  {0.40f, 0.68f},
                              {0.40f, 0.80f}, {0.08f, 0.74f},  {0.0f, 0.82f}};

bool insideCraft(float x, float y) {
  // Even-odd rule over the mirrored outline.
  SPoint outline[2 * std::size(halfOutline)];
  std::size_t count = 0;
  for (const SPoint& p : halfOutline)
    outline[count++] = p;
  for (std::size_t i = std::size(halfOutline); i-- > 0;)
    outline[count++] = {-halfOutline[i].X, halfOutline[i].Y};
  bool inside = false;
  for (std::size_t i = 0, j = count - 1; i < count; j = i++) {
    const SPoint& a = outline[i];
    const SPoint& b = outline[j];
    if ((a.Y > y) != (b.Y > y) && x < (b.X - a.X) * (y - a.Y) / (b.Y - a.Y) + a.X)
      inside = !inside;
  }
  return inside;
}

//! Distance to the inside of a rounded square of half size 0.94 (0 or less inside).
float roundedSquare(float x, float y) {
  const float half = 0.94f, radius = 0.34f;
  const float dx = std::max(std::fabs(x) - (half - radius), 0.0f);
  const float dy = std::max(std::fabs(y) - (half - radius), 0.0f);
  return std::sqrt(dx * dx + dy * dy) - radius;
}

//! The colour and coverage of one sample point.
void sample(float x, float y, SVec3& colour, float& alpha) {
  alpha = 0;
  colour = {0, 0, 0};
  const float square = roundedSquare(x, y);
  if (square > 0)
    return;
  alpha = 1;
  // Deep blue below, lighter above; a light rim.
  const float t = (y + 1) / 2;
  colour = SVec3{0.16f, 0.42f, 0.80f} * (1 - t) + SVec3{0.05f, 0.14f, 0.38f} * t;
  if (square > -0.07f)
    colour = {0.70f, 0.84f, 1.0f};
  // The craft a little smaller than the square, so that the engines' glow fits under it.
  const float cx = x / 0.9f, cy = (y + 0.08f) / 0.9f;
  if (insideCraft(cx, cy)) {
    colour = {0.97f, 0.97f, 0.95f};
    // The canopy.
    if (std::fabs(cx) < 0.05f && cy > -0.56f && cy < -0.30f)
      colour = {0.20f, 0.45f, 0.85f};
  }
  // The engines' glow below the tail.
  const float gx = cx / 0.11f, gy = (cy - 0.86f) / 0.14f;
  if (!insideCraft(cx, cy) && gx * gx + gy * gy < 1)
    colour = {1.0f, 0.62f, 0.15f};
}

u32 channel(float f) { return static_cast<u32>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); }

} // namespace

constexpr u32 CIconBuilder::Sizes[];

irr::video::IImage* CIconBuilder::icon(CAssetWriter& writer, u32 size) {
  irr::video::IImage* image = writer.createImage(size, size);
  const int samples = 4;
  for (u32 py = 0; py < size; ++py)
    for (u32 px = 0; px < size; ++px) {
      // Colours are summed weighted by coverage: straight alpha at the edges.
      SVec3 sum{0, 0, 0};
      float coverage = 0;
      for (int sy = 0; sy < samples; ++sy)
        for (int sx = 0; sx < samples; ++sx) {
          const float x = (static_cast<float>(px) + (sx + 0.5f) / samples) / static_cast<float>(size) * 2 - 1;
          const float y = (static_cast<float>(py) + (sy + 0.5f) / samples) / static_cast<float>(size) * 2 - 1;
          SVec3 colour;
          float alpha;
          sample(x, y, colour, alpha);
          sum = sum + colour * alpha;
          coverage += alpha;
        }
      const float alpha = coverage / (samples * samples);
      const SVec3 colour = coverage > 0 ? sum * (1.0f / coverage) : SVec3{0, 0, 0};
      image->setPixel(px, py,
                      irr::video::SColor(channel(alpha), channel(colour.X), channel(colour.Y), channel(colour.Z)));
    }
  return image;
}

} // namespace assetgen
