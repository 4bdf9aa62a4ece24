/*
 * Turns a node's materials white for a short time, then puts them back. flash() saves each
 * material's lighting and emissive colour before overwriting them and takes a reference on the
 * node. update() counts the time down and hands expired entries to restore(), which writes the
 * saved values back and drops that reference; clear() does so at once for all.
 */
#include "game/feel/CWhiteFlash.h"

#include <algorithm>

CWhiteFlash::~CWhiteFlash() { clear(); }

void CWhiteFlash::flash(irr::scene::ISceneNode* node) {
  if (!node)
    return;
  // A node already flashing only gets its full time again: saving it twice would keep white as its
  // own colour.
  for (SFlash& f : _nodes)
    if (f.Node == node) {
      f.LeftMs = DurationMs;
      return;
    }
  SFlash f{node, DurationMs, {}};
  for (irr::u32 i = 0; i < node->getMaterialCount(); ++i) {
    irr::video::SMaterial& material = node->getMaterial(i);
    f.Kept.push_back({material.Lighting, material.EmissiveColor});
    material.Lighting = true;
    material.EmissiveColor = irr::video::SColor(255, 255, 255, 255);
  }
  node->grab();
  _nodes.push_back(std::move(f));
}

void CWhiteFlash::restore(SFlash& flash) {
  const irr::u32 count = std::min<irr::u32>(flash.Node->getMaterialCount(), static_cast<irr::u32>(flash.Kept.size()));
  for (irr::u32 i = 0; i < count; ++i) {
    irr::video::SMaterial& material = flash.Node->getMaterial(i);
    material.Lighting = flash.Kept[i].Lighting;
    material.EmissiveColor = flash.Kept[i].Emissive;
  }
  flash.Node->drop();
}

void CWhiteFlash::update(irr::u32 elapsedMs) {
  for (SFlash& f : _nodes)
    f.LeftMs -= std::min(f.LeftMs, elapsedMs);
  // A partition keeps the expired entries whole for restore(); remove_if would leave them in an
  // unspecified state.
  const auto over = std::stable_partition(_nodes.begin(), _nodes.end(), [](const SFlash& f) { return f.LeftMs > 0; });
  for (auto it = over; it != _nodes.end(); ++it)
    restore(*it);
  _nodes.erase(over, _nodes.end());
}

bool CWhiteFlash::isFlashing(const irr::scene::ISceneNode* node) const {
  return std::any_of(_nodes.begin(), _nodes.end(), [node](const SFlash& f) { return f.Node == node; });
}

void CWhiteFlash::clear() {
  for (SFlash& f : _nodes)
    restore(f);
  _nodes.clear();
}
