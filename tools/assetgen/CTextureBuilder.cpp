#include "CTextureBuilder.h"

#include "CAssetWriter.h"
#include "CNoise.h"
#include "SVec3.h"

#include <IImage.h>

#include <algorithm>
#include <cmath>
#include <iterator>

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

namespace {

//! Whether a point lies inside a polygon (even-odd rule: any simple outline).
bool insideOutline(const float (*outline)[2], int count, float x, float y) {
  bool inside = false;
  for (int i = 0, j = count - 1; i < count; j = i++) {
    const float xi = outline[i][0], yi = outline[i][1], xj = outline[j][0], yj = outline[j][1];
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
      inside = !inside;
  }
  return inside;
}

//! Distance from a point to the segment from a to b, and where along it (0 to 1) the nearest point is.
float segmentDistance(float px, float py, float ax, float ay, float bx, float by, float& along) {
  const float dx = bx - ax, dy = by - ay;
  along = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  const float ex = px - (ax + along * dx), ey = py - (ay + along * dy);
  return std::sqrt(ex * ex + ey * ey);
}

} // namespace

IImage* CTextureBuilder::victory(CAssetWriter& writer) {
  const u32 w = 512, h = 256;
  const float horizon = 0.7f * h, sunX = 0.36f * w, sunRadius = 34;
  const SVec3 night{0.04f, 0.07f, 0.22f}, dawn{0.95f, 0.55f, 0.22f}, gold{1.0f, 0.86f, 0.45f};
  const SVec3 sea{0.03f, 0.12f, 0.25f}, hull{0.1f, 0.12f, 0.2f}, trail{0.98f, 0.97f, 1.0f};
  // The craft, nose first: a swept-wing outline in units of its size, nose along -y.
  const float craft[][2] = {{0, -1.0f},      {0.22f, -0.2f},  {0.95f, 0.45f}, {0.95f, 0.62f},
                            {0.25f, 0.42f},  {0.2f, 0.72f},   {-0.2f, 0.72f}, {-0.25f, 0.42f},
                            {-0.95f, 0.62f}, {-0.95f, 0.45f}, {-0.22f, -0.2f}};
  const float craftX = 0.7f * w, craftY = 0.3f * h, craftSize = 26, heading = 0.6f; // climbing to the upper right
  const float c = std::cos(heading), s = std::sin(heading);
  // The two contrails: from far below and to the left up to the wing tips, a slight curve.
  struct STrail {
    float Points[4][2];
  };
  STrail trails[2];
  for (int t = 0; t < 2; ++t) {
    const float side = t == 0 ? -0.9f : 0.9f;
    const float tipX = craftX + craftSize * (side * c - 0.55f * s), tipY = craftY + craftSize * (side * s + 0.55f * c);
    for (int k = 0; k < 4; ++k) {
      const float back = static_cast<float>(k) * 120.0f;
      const float bend = 0.0009f * back * back;
      trails[t].Points[k][0] = tipX - back * s + bend * 0.4f;
      trails[t].Points[k][1] = tipY + back * c - bend * 0.2f;
    }
  }
  IImage* image = writer.createImage(w, h);
  for (u32 y = 0; y < h; ++y)
    for (u32 x = 0; x < w; ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      const float dx = px - sunX, dy = py - horizon;
      const float fromSun = std::sqrt(dx * dx + dy * dy);
      SVec3 colourHere;
      if (py < horizon) {
        // The sky: night at the top, dawn at the horizon, warmest round the sun; rays out of it.
        const float t = smoothStep(0.0f, horizon, py);
        colourHere = lerp(night, dawn, t * t);
        colourHere = lerp(colourHere, gold, 0.8f * std::exp(-fromSun / 90.0f));
        const float angle = std::atan2(dy, dx);
        const float rays = std::pow(std::fabs(std::cos(7.0f * angle)), 24.0f) * std::exp(-fromSun / 220.0f);
        colourHere = lerp(colourHere, gold, 0.35f * rays);
        if (fromSun < sunRadius)
          colourHere = lerp(SVec3{1, 1, 0.85f}, gold, smoothStep(0, sunRadius, fromSun) * 0.5f);
      } else {
        // The sea, with the sun's glitter in a column below it.
        const float depth = (py - horizon) / (h - horizon);
        colourHere = lerp(lerp(dawn, sea, 0.6f), sea, smoothStep(0, 0.6f, depth));
        const float column = std::exp(-dx * dx / (900.0f * (1 + 3 * depth)));
        const float ripple = 0.5f + 0.5f * std::sin(py * 1.7f + std::sin(px * 0.13f) * 2.0f);
        colourHere = lerp(colourHere, gold, column * ripple * (1 - 0.7f * depth));
      }
      // Contrails, fading with their distance behind the craft.
      for (const STrail& trailLine : trails)
        for (int k = 0; k < 3; ++k) {
          float along;
          const float d = segmentDistance(px, py, trailLine.Points[k][0], trailLine.Points[k][1],
                                          trailLine.Points[k + 1][0], trailLine.Points[k + 1][1], along);
          const float behind = (static_cast<float>(k) + along) / 3.0f;
          const float width = 1.6f + 5.0f * behind;
          const float strength = (1 - behind) * std::exp(-d * d / (width * width));
          colourHere = lerp(colourHere, trail, 0.85f * strength);
        }
      // The craft: into its own frame, then the outline test, with a bright edge on top.
      const float lx = ((px - craftX) * c + (py - craftY) * s) / craftSize;
      const float ly = (-(px - craftX) * s + (py - craftY) * c) / craftSize;
      if (insideOutline(craft, static_cast<int>(std::size(craft)), lx, ly)) {
        const bool lit = !insideOutline(craft, static_cast<int>(std::size(craft)), lx + 0.05f, ly + 0.08f);
        colourHere = lit ? gold : hull;
      }
      // A soft dark frame.
      const float edge = std::min({px, py, w - px, h - py});
      colourHere = colourHere * (0.55f + 0.45f * smoothStep(0, 24, edge));
      image->setPixel(x, y, colour(colourHere, 1));
    }
  return image;
}

} // namespace assetgen
