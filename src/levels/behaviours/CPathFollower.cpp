/*
 * Moves one enemy along a list of points, spending each tick's distance on one leg after another.
 * pointOf turns a path point into a place in the arena, beginLeg fixes both ends of a leg from it,
 * and update carries what is left of the distance into the next leg.
 */
#include "levels/behaviours/CPathFollower.h"

#include "entities/Arena.h"

#include <algorithm>
#include <utility>

CPathFollower::CPathFollower(SPath path, const irr::core::vector3df& offset, irr::u32 delayMs)
    : _path(std::move(path)), _offset(offset), _waitMs(delayMs) {
  if (_path.Points.empty())
    _path.Points.push_back({});
  // Until it sets off it waits where its path begins, the player's place unknown yet.
  _from = _to = _position = pointOf(0, irr::core::vector3df());
  // A single point gives no leg to fly: the enemy is done at once, or stays put for good if the
  // path repeats.
  if (_path.Points.size() < 2)
    _done = !_path.Repeats;
}

irr::core::vector3df CPathFollower::pointOf(std::size_t index, const irr::core::vector3df& player) const {
  const SPathPoint& point = _path.Points[index];
  irr::core::vector3df at = point.At + _offset;
  // Only the sideways offset is kept at the player, so the whole formation dives to the same
  // depth.
  if (point.AtPlayer)
    at = player + point.At + irr::core::vector3df(_offset.X, 0.f, 0.f);
  at.X = std::clamp(at.X, ArenaLowerBound, ArenaBound);
  at.Y = 0.f;
  return at;
}

void CPathFollower::beginLeg(const irr::core::vector3df& player) {
  _from = _position;
  _to = pointOf(_leg + 1, player);
  _along = 0.f;
  const irr::core::vector3df way = _to - _from;
  // A leg of almost no length keeps the old heading rather than divide by zero.
  if (way.getLengthSQ() > 1e-6f)
    _heading = way / way.getLength();
}

void CPathFollower::update(irr::u32 tickMs, const irr::core::vector3df& player) {
  if (_done || _path.Points.size() < 2)
    return;
  if (_waitMs > 0) {
    const irr::u32 waited = std::min(_waitMs, tickMs);
    _waitMs -= waited;
    // The rest of the tick is flown: a delay of 100 ms in a tick of 160 leaves 60.
    tickMs -= waited;
    if (_waitMs > 0)
      return;
    _leg = 0;
    beginLeg(player);
  }
  irr::f32 left = _path.Speed * static_cast<irr::f32>(tickMs) / 1000.f;
  // A long step may cross several short legs; a leg of no length is passed at once.
  for (int legs = 0; legs < 64 && left > 0.f; ++legs) {
    // The cap of 64 legs ends the loop on a repeating path whose points coincide, where left would
    // never shrink.
    const irr::f32 length = (_to - _from).getLength();
    if (_along + left < length) {
      _along += left;
      _position = _from + _heading * _along;
      return;
    }
    left -= length - _along;
    _position = _to;
    if (_leg + 2 < _path.Points.size()) {
      ++_leg;
      beginLeg(player);
      continue;
    }
    if (!_path.Repeats) {
      _done = true;
      return;
    }
    ++_rounds;
    _position = pointOf(0, player);
    _leg = 0;
    beginLeg(player);
  }
}
