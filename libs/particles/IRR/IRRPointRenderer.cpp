#include "particles/IRR/IRRPointRenderer.h"

#include "particles/IRR/IRRPointSplat.h"

#include <algorithm>
#include <cmath>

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
  const unsigned n = group.getNbParticles();
  if (n == 0)
    return;
  // Rows: ratio, the places in the world (3).
  const SScratch scratch = computeRatiosAndColors(group, 3);
  const irr::u32* colors = scratch.Colors;
  const SRows3 centres{scratch.row(1), scratch.row(2), scratch.row(3)};
  const SWorld world(context.World);
  worldPositions(world, group, centres);
  if (!context.PointSprites) {
    fillQuads(context, centres, colors, n);
    return;
  }

  const float thickness = spriteThickness(context);
  irr::video::SColorf mip;
  const bool plainPoints = smallestMipColour(mip);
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
  size_t spriteBatch = 1;
  while (spriteBatch < batchCount() && batchAt(spriteBatch).Used > 0 && batchAt(spriteBatch).Thickness != thickness)
    ++spriteBatch;
  batch(spriteBatch, materialFor(context), irr::scene::EPT_POINT_SPRITES, thickness);

  SBatch& sprites = batchAt(spriteBatch);
  const size_t spritesBefore = sprites.Used;
  irr::video::S3DVertex* spriteOut = extend(sprites, n);
  if (!plainPoints) {
    for (unsigned i = 0; i < n; ++i) {
      spriteOut[i].Pos.set(centres.X[i], centres.Y[i], centres.Z[i]);
      spriteOut[i].Color = irr::video::SColor(colors[i]);
    }
    return;
  }
  // A sprite shrunk to a pixel or less: thickness / sqrt(1 + d) <= 1, that is
  // d >= thickness^2 - 1, d being the distance from the eye.
  const float reach = thickness * thickness - 1.0f;
  const float reachSq = reach > 0.0f ? reach * reach : -1.0f;
  const irr::u32 factor[4] = {
      static_cast<irr::u32>(mip.b * 255.0f + 0.5f), static_cast<irr::u32>(mip.g * 255.0f + 0.5f),
      static_cast<irr::u32>(mip.r * 255.0f + 0.5f), static_cast<irr::u32>(mip.a * 255.0f + 0.5f)};
  const Vector3D eye = context.CameraPosition;
  auto far = [&](unsigned i) {
    const float dx = centres.X[i] - eye.X, dy = centres.Y[i] - eye.Y, dz = centres.Z[i] - eye.Z;
    return dx * dx + dy * dy + dz * dz >= reachSq;
  };
  size_t spriteCount = 0;
  auto sprite = [&](unsigned i) {
    spriteOut[spriteCount].Pos.set(centres.X[i], centres.Y[i], centres.Z[i]);
    spriteOut[spriteCount++].Color = irr::video::SColor(colors[i]);
  };
  // Additive points that write no depth add up the same in any order: the splat takes them.
  IRRPointSplat& splat = IRRPointSplat::get();
  if (getBlending() == BLENDING_ADD && !isRenderingHintEnabled(DEPTH_WRITE) && splat.begin(context.Driver)) {
    // Near points become sprites, and add nothing to the splat.
    if (_splatColours.size() < n)
      _splatColours.resize(n);
    irr::u32* splatColours = _splatColours.data();
    for (unsigned i = 0; i < n; ++i) {
      if (far(i)) {
        splatColours[i] = modulate(colors[i], factor);
      } else {
        splatColours[i] = 0;
        sprite(i);
      }
    }
    splat.add(centres.X, centres.Y, centres.Z, splatColours, n);
    _splatted = true;
    sprites.Used = spritesBefore + spriteCount;
    return;
  }

  SBatch& points = batchAt(0);
  const size_t pointsBefore = points.Used;
  irr::video::S3DVertex* pointOut = extend(points, n);
  size_t plainCount = 0;
  for (unsigned i = 0; i < n; ++i) {
    if (far(i)) {
      pointOut[plainCount].Pos.set(centres.X[i], centres.Y[i], centres.Z[i]);
      pointOut[plainCount++].Color = irr::video::SColor(modulate(colors[i], factor));
    } else {
      sprite(i);
    }
  }
  points.Used = pointsBefore + plainCount;
  sprites.Used = spritesBefore + spriteCount;
}

} // namespace IRR
} // namespace SPK
