/*
 * Keeps a clock that moves only by the time given to update, and runs a fading banner and a timed
 * chain of blasts on it. Blasts wait in _pending, move to _due when their time comes, and leave
 * through takeDue.
 */
#include "game/feel/CBossMoments.h"

#include <algorithm>
#include <iterator>

namespace {

//! The chain of the end: places across the hull (in radii), after how long, and how big.
struct SChain {
  irr::f32 X, Z;
  irr::u32 AfterMs;
  irr::f32 Scale;
};
const SChain Chain[] = {{0.f, 0.f, 0, 0.8f},       {-0.6f, 0.3f, 180, 0.6f}, {0.55f, -0.25f, 360, 0.6f},
                        {-0.3f, -0.5f, 520, 0.7f}, {0.4f, 0.5f, 680, 0.7f},  {0.f, 0.f, 950, 1.6f}};

} // namespace

void CBossMoments::arrive() { _bannerLeftMs = BannerMs; }

void CBossMoments::die(const irr::core::vector3df& at, irr::f32 radius, irr::f32 scale) {
  for (std::size_t i = 0; i < std::size(Chain); ++i) {
    SBlast blast;
    blast.At = at + irr::core::vector3df(Chain[i].X * radius, 0.f, Chain[i].Z * radius);
    blast.Scale = Chain[i].Scale * scale;
    blast.Last = i + 1 == std::size(Chain);
    _pending.push_back({blast, _timeMs + Chain[i].AfterMs});
  }
  // Releases the blast with no delay at once, so takeDue can return it before the next update.
  update(0);
}

void CBossMoments::update(irr::u32 elapsedMs) {
  _bannerLeftMs -= std::min(_bannerLeftMs, elapsedMs);
  _timeMs += elapsedMs;
  // Waiting blasts go to the front and due ones to the back, both in their old order: a single
  // step of 400 ms after die releases those at 180 and 360 in that order.
  const auto due =
      std::stable_partition(_pending.begin(), _pending.end(), [this](const SPending& p) { return p.DueMs > _timeMs; });
  for (auto it = due; it != _pending.end(); ++it)
    _due.push_back(it->Blast);
  _pending.erase(due, _pending.end());
}

std::vector<CBossMoments::SBlast> CBossMoments::takeDue() {
  std::vector<SBlast> due;
  // The swap empties _due, so no blast is handed out twice.
  due.swap(_due);
  return due;
}

irr::f32 CBossMoments::bannerAlpha() const {
  if (_bannerLeftMs == 0)
    return 0.f;
  // In over a quarter of a second, out over the last second.
  const irr::u32 shown = BannerMs - _bannerLeftMs;
  // The smallest term wins: 100 ms in gives 0.4 + 0.2 = 0.6, and 500 ms before the end gives 0.5.
  return std::min({1.f, static_cast<irr::f32>(shown) / 250.f + 0.2f, static_cast<irr::f32>(_bannerLeftMs) / 1000.f});
}
