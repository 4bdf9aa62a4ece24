#include "CSeaBuilder.h"

#include "CAssetWriter.h"
#include "CNoise.h"
#include "SVec3.h"

#include <IImage.h>

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

const float TwoPi = 6.2831853f;

float smoothStep(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

//! Swells with whole numbers of waves across the tile, so that they repeat with it; most run
//! across v, so that their crests stretch along u.
struct SSwell {
  float Across, Along, Amplitude, Phase;
};
const SSwell Swells[] = {{0, 6, 0.4f, 0.3f},   {2, 8, 0.3f, 1.7f},   {-2, 10, 0.25f, 4.1f}, {1, 7, 0.2f, 3.1f},
                         {-3, 9, 0.15f, 0.6f}, {4, 14, 0.12f, 2.2f}, {-6, 4, 0.1f, 5.3f},   {8, -18, 0.06f, 0.9f}};

//! Chop and whitecaps: noise cells stretched along u, like the crests.
const CNoise Chop(201), Caps(202);
const int ChopAcross = 12, ChopAlong = 24, CapsAcross = 32, CapsAlong = 64;

const SVec3 Deep{0.02f, 0.12f, 0.25f}, Crest{0.1f, 0.36f, 0.5f}, Whitecap{0.8f, 0.89f, 0.93f};
const SVec3 Sun = SVec3(0.35f, 0.8f, 0.5f).normalized();
const SVec3 Viewer = SVec3(0.0f, 0.55f, -0.85f).normalized();

} // namespace

float CSeaBuilder::height(float u, float v) {
  float h = 0;
  for (const SSwell& s : Swells)
    h += s.Amplitude * std::sin(TwoPi * (s.Across * u + s.Along * v) + s.Phase);
  const float chop = Chop.tiledFractal(u * ChopAcross, v * ChopAlong, 0.5f, 4, ChopAcross, ChopAlong);
  return h + 0.9f * (chop - 0.5f);
}

irr::video::IImage* CSeaBuilder::renderTile(CAssetWriter& writer, irr::u32 size) {
  irr::video::IImage* image = writer.createImage(size, size);
  const float texel = 1.0f / static_cast<float>(size);
  auto channel = [](float f) { return static_cast<irr::u32>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
  for (irr::u32 y = 0; y < size; ++y)
    for (irr::u32 x = 0; x < size; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) * texel, v = (static_cast<float>(y) + 0.5f) * texel;
      const float h = height(u, v);
      // The slope, from the heights a texel either side (height repeats, so the edges wrap).
      const float du = height(u + texel, v) - height(u - texel, v);
      const float dv = height(u, v + texel) - height(u, v - texel);
      const SVec3 normal = SVec3(-du * 6.0f, 1.0f, -dv * 6.0f).normalized();
      const float diffuse = std::max(0.0f, normal.dot(Sun));
      const SVec3 mirrored = normal * (2 * normal.dot(Sun)) - Sun;
      const float glint = std::pow(std::max(0.0f, mirrored.dot(Viewer)), 12.0f);
      SVec3 c = lerp(Deep, Crest, smoothStep(-0.8f, 0.8f, h)) * (0.6f + 0.55f * diffuse);
      c = c + SVec3{0.7f, 0.82f, 0.9f} * (0.2f * glint);
      // Whitecaps: broken flecks of foam on the highest crests.
      const float flecks = Caps.tiledFractal(u * CapsAcross, v * CapsAlong, 1.5f, 3, CapsAcross, CapsAlong);
      const float foam = smoothStep(0.5f, 0.9f, h) * smoothStep(0.6f, 0.7f, flecks);
      c = lerp(c, Whitecap, 0.9f * foam);
      image->setPixel(x, y, irr::video::SColor(255, channel(c.X), channel(c.Y), channel(c.Z)));
    }
  return image;
}

} // namespace assetgen
