#include "CTextureBuilder.h"

#include "CAssetWriter.h"
#include "CNoise.h"
#include "SVec3.h"

#include <IImage.h>

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

using irr::u32;
using irr::video::IImage;
using irr::video::SColor;

u32 channel(float f) { return static_cast<u32>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); }

SColor colour(const SVec3& c, float alpha) { return SColor(channel(alpha), channel(c.X), channel(c.Y), channel(c.Z)); }

float smoothStep(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

//! Centred coordinates in [-1, 1] of a pixel of a square cell of the given size.
void centred(u32 x, u32 y, u32 size, float& cx, float& cy) {
  cx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
  cy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
}

//! Paints a square image of that size pixel by pixel: shade gets each pixel's
//! centred coordinates (see centred) and returns its colour.
template <class TShade> IImage* paintSquare(CAssetWriter& writer, u32 size, TShade shade) {
  IImage* image = writer.createImage(size, size);
  for (u32 y = 0; y < size; ++y)
    for (u32 x = 0; x < size; ++x) {
      float cx, cy;
      centred(x, y, size, cx, cy);
      image->setPixel(x, y, shade(cx, cy));
    }
  return image;
}

//! Distance from a point to the inside of a rounded rectangle (0 inside).
float roundedBox(float x, float y, float halfW, float halfH, float radius) {
  const float dx = std::max(std::fabs(x) - (halfW - radius), 0.0f);
  const float dy = std::max(std::fabs(y) - (halfH - radius), 0.0f);
  return std::sqrt(dx * dx + dy * dy) - radius;
}

} // namespace

IImage* CTextureBuilder::lifeBar(CAssetWriter& writer) {
  // Drawn unscaled at the top-left corner: a dark panel with a bright segmented gauge.
  const u32 w = 256, h = 32;
  IImage* image = writer.createImage(w, h);
  const SVec3 frame{0.75f, 0.85f, 0.95f}, panel{0.05f, 0.08f, 0.12f};
  const SVec3 full{0.25f, 1.0f, 0.45f}, low{1.0f, 0.3f, 0.15f};
  for (u32 y = 0; y < h; ++y)
    for (u32 x = 0; x < w; ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      const float outer = roundedBox(px - w / 2.0f, py - h / 2.0f, w / 2.0f - 0.5f, h / 2.0f - 0.5f, 6);
      if (outer > 0.5f)
        continue;
      const float coverage = std::clamp(0.5f - outer, 0.0f, 1.0f);
      SVec3 c = panel;
      float alpha = 0.8f;
      if (outer > -2.0f) {
        c = frame;
        alpha = 1;
      } else {
        // Gauge: 20 segments from x = 8 to 248, rows 8 to 24, red on the left to green on the right.
        const float gx = px - 8, gy = py - 8;
        if (gx >= 0 && gx < 240 && gy >= 0 && gy < 16) {
          const float t = gx / 240;
          const bool gap = std::fmod(gx, 12.0f) >= 10.0f;
          if (!gap) {
            c = lerp(low, full, smoothStep(0.0f, 0.6f, t)) * (1.1f - 0.35f * (gy / 16));
            alpha = 1;
          }
        }
      }
      image->setPixel(x, y, colour(c, alpha * coverage));
    }
  return image;
}

IImage* CTextureBuilder::lifePictogram(CAssetWriter& writer) {
  // A white cross on a red disc with a light rim.
  const u32 size = 32;
  return paintSquare(writer, size, [](float cx, float cy) {
    const float r = std::sqrt(cx * cx + cy * cy);
    const float pixel = 2.0f / size;
    const float disc = std::clamp((0.95f - r) / pixel + 0.5f, 0.0f, 1.0f);
    if (disc <= 0)
      return SColor(0, 0, 0, 0);
    SVec3 c = r > 0.82f ? SVec3{0.95f, 0.95f, 0.95f} : SVec3{0.85f, 0.1f, 0.12f};
    const bool cross =
        (std::fabs(cx) < 0.18f && std::fabs(cy) < 0.58f) || (std::fabs(cy) < 0.18f && std::fabs(cx) < 0.58f);
    if (cross)
      c = {1, 1, 1};
    return colour(c, disc);
  });
}

IImage* CTextureBuilder::explosionAtlas(CAssetWriter& writer) {
  // 2 x 2 puffs: soft, lumpy, each with its own noise.
  const u32 cell = 128, size = 2 * cell;
  IImage* image = writer.createImage(size, size);
  for (u32 index = 0; index < 4; ++index) {
    const CNoise noise(101 + index);
    const u32 ox = (index % 2) * cell, oy = (index / 2) * cell;
    for (u32 y = 0; y < cell; ++y)
      for (u32 x = 0; x < cell; ++x) {
        float cx, cy;
        centred(x, y, cell, cx, cy);
        const float r = std::sqrt(cx * cx + cy * cy);
        const float n = noise.fractal(cx * 2.5f, cy * 2.5f, 0.5f * static_cast<float>(index), 5);
        const float edge = 0.75f + 0.25f * n;
        const float alpha = (1 - smoothStep(edge * 0.3f, edge, r)) * (0.55f + 0.45f * n);
        const float light = 0.7f + 0.3f * noise.fractal(cx * 5 + 3, cy * 5 - 2, 1.7f, 4);
        image->setPixel(ox + x, oy + y, colour(SVec3{light, light, light}, alpha));
      }
  }
  return image;
}

IImage* CTextureBuilder::spark(CAssetWriter& writer) {
  // A thin vertical streak, brightest in its upper middle, fading to both ends.
  return paintSquare(writer, 64, [](float cx, float cy) {
    const float across = std::exp(-cx * cx / 0.06f);
    const float along = 1 - smoothStep(0.3f, 1.0f, std::fabs(cy + 0.2f) / 0.8f);
    const float alpha = across * along;
    const float core = std::exp(-cx * cx / 0.01f);
    return colour(SVec3{1, 0.92f + 0.08f * core, 0.7f + 0.3f * core}, alpha);
  });
}

IImage* CTextureBuilder::point(CAssetWriter& writer) {
  return paintSquare(writer, 64, [](float cx, float cy) {
    const float r2 = std::min(1.0f, cx * cx + cy * cy);
    const float alpha = (1 - r2) * (1 - r2);
    return colour(SVec3{1, 1, 1}, alpha);
  });
}

IImage* CTextureBuilder::flash(CAssetWriter& writer) {
  // A white-hot core with a warm halo and six soft rays.
  return paintSquare(writer, 128, [](float cx, float cy) {
    const float r = std::sqrt(cx * cx + cy * cy);
    const float angle = std::atan2(cy, cx);
    const float rays = std::pow(std::fabs(std::cos(3 * angle)), 16.0f) * (1 - smoothStep(0.1f, 1.0f, r));
    const float halo = std::exp(-r * r / 0.12f);
    const float core = std::exp(-r * r / 0.01f);
    const float alpha = std::min(1.0f, core + 0.8f * halo + 0.6f * rays) * (1 - smoothStep(0.9f, 1.0f, r));
    const SVec3 c = lerp(SVec3{1.0f, 0.85f, 0.55f}, SVec3{1, 1, 1}, std::min(1.0f, core * 1.5f));
    return colour(c, alpha);
  });
}

IImage* CTextureBuilder::wave(CAssetWriter& writer) {
  // A ring: zero alpha inside and outside its band, so that an alpha test cuts it out.
  return paintSquare(writer, 128, [](float cx, float cy) {
    const float r = std::sqrt(cx * cx + cy * cy);
    const float d = std::fabs(r - 0.8f);
    float alpha = d < 0.15f ? std::exp(-d * d / 0.004f) : 0.0f;
    if (alpha < 2.0f / 255.0f)
      alpha = 0;
    return colour(SVec3{0.85f, 0.93f, 1.0f}, alpha);
  });
}

} // namespace assetgen
