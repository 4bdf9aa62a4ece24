#include "CEnemyBuilder.h"

#include <cmath>
#include <utility>
#include <vector>

namespace assetgen {

namespace {

const SVec3 Right{1, 0, 0}, Up{0, 1, 0}, Forward{0, 0, 1};
// Lit from above and a little ahead: these fly every way, and most come at the player.
const SVec3 LightAboveAhead{0.3f, 1.0f, 0.45f};
// The pickups turn: lit from the chase camera's side so that their colour reads at every turn.
const SVec3 LightFromCamera{0.3f, 0.8f, -1.0f};

const SVec3 HullDark{0.2f, 0.21f, 0.25f}, Thruster{1.0f, 0.55f, 0.15f}, Mouth{0.04f, 0.04f, 0.05f};
const SVec3 Barrel{0.2f, 0.2f, 0.23f}, Steel{0.68f, 0.7f, 0.74f};
const SVec3 FighterHull{0.55f, 0.27f, 0.88f}, FighterWing{0.7f, 0.48f, 0.96f}, FighterFin{0.32f, 0.15f, 0.55f};
const SVec3 Canopy{0.3f, 0.95f, 1.0f}, TipLight{1.0f, 0.15f, 0.2f};
const SVec3 BoatHull{0.16f, 0.52f, 0.56f}, BoatStripe{1.0f, 0.48f, 0.08f}, BoatBridge{0.72f, 0.82f, 0.82f};
const SVec3 GunMount{1.0f, 0.62f, 0.14f}, Window{0.4f, 1.0f, 0.95f};
const SVec3 DroneBody{0.24f, 0.27f, 0.24f}, DroneBand{1.0f, 0.12f, 0.08f};
const SVec3 BossHull{0.36f, 0.38f, 0.45f}, BossTrim{0.72f, 0.07f, 0.12f}, BossCore{0.78f, 0.32f, 1.0f};
const SVec3 WeaponColour{1.0f, 0.52f, 0.08f}, WeaponRing{1.0f, 0.9f, 0.15f};
const SVec3 RepairColour{0.18f, 0.95f, 0.3f}, RepairHeart{0.95f, 1.0f, 0.95f};
const SVec3 MissileColour{0.18f, 0.42f, 1.0f}, MissileRing{0.2f, 0.92f, 1.0f}, MissileNose{0.92f, 0.94f, 1.0f};

int curves(CBatteryBuilder::EDetail detail, int full) { return detail == CBatteryBuilder::Full ? full : full / 2; }

//! A circle round the y axis at height y, centred on (x, z).
std::vector<SVec3> ring(float x, float y, float z, float radius, int segments) {
  return superellipse({x, y, z}, Right, Forward, radius, radius, 2.0f, segments);
}

//! A cross-section across z, centred on (x, y).
std::vector<SVec3> section(float x, float y, float z, float halfWidth, float halfHeight, float exponent, int segments) {
  return superellipse({x, y, z}, Right, Up, halfWidth, halfHeight, exponent, segments);
}

//! A body of revolution along z through (x, y): (z, radius) pairs from back to front.
std::vector<std::vector<SVec3>> lathe(float x, float y, const std::vector<std::pair<float, float>>& profile,
                                      int segments, float flatten = 1.0f) {
  std::vector<std::vector<SVec3>> rings;
  for (const auto& [z, radius] : profile)
    rings.push_back(section(x, y, z, radius, radius * flatten, 2.0f, segments));
  return rings;
}

//! A body of revolution along y: (y, radius) pairs from bottom to top.
std::vector<std::vector<SVec3>> upright(const std::vector<std::pair<float, float>>& profile, int segments) {
  std::vector<std::vector<SVec3>> rings;
  for (const auto& [y, radius] : profile)
    rings.push_back(ring(0, y, 0, radius, segments));
  return rings;
}

//! A ring round the y axis at height y: a tube of radius thickness bent round a circle.
void addTorus(CMeshBuilder& m, float y, float radius, float thickness, int around, int across, const SVec3& colour) {
  const float step = 6.2831853f / static_cast<float>(around), turn = 6.2831853f / static_cast<float>(across);
  auto point = [&](int i, int j) {
    const float a = step * static_cast<float>(i), b = turn * static_cast<float>(j);
    const float r = radius + thickness * std::cos(b);
    return SVec3{r * std::cos(a), y + thickness * std::sin(b), r * std::sin(a)};
  };
  for (int i = 0; i < around; ++i) {
    const float middle = step * (static_cast<float>(i) + 0.5f);
    const SVec3 centre{radius * std::cos(middle), y, radius * std::sin(middle)};
    for (int j = 0; j < across; ++j)
      m.addPolygon(0, {point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1)}, centre, colour);
  }
}

//! A cone from a base of that radius at distance from the origin along the direction out to
//! its point at tip.
void addSpike(CMeshBuilder& m, const SVec3& direction, float base, float tip, float radius, int segments,
              const SVec3& colour) {
  const SVec3 d = direction.normalized();
  const SVec3 other = std::fabs(d.Y) < 0.9f ? Up : Right;
  const SVec3 u = d.cross(other).normalized(), v = d.cross(u);
  m.addLoft(0,
            {superellipse(d * base, u, v, radius, radius, 2.0f, segments),
             superellipse(d * tip, u, v, 0.02f, 0.02f, 2.0f, segments)},
            colour, &colour, nullptr);
}

//! A rectangle across z, centred on (x, y), its corners in the same order in every one.
std::vector<SVec3> box(float x, float y, float z, float halfWidth, float halfHeight) {
  return {{x - halfWidth, y - halfHeight, z},
          {x + halfWidth, y - halfHeight, z},
          {x + halfWidth, y + halfHeight, z},
          {x - halfWidth, y + halfHeight, z}};
}

//! A three-sided spike out of the origin along direction, from a base at base to its point at tip.
void addThinSpike(CMeshBuilder& m, const SVec3& direction, float base, float tip, float radius, const SVec3& colour) {
  const SVec3 d = direction.normalized();
  const SVec3 other = std::fabs(d.Y) < 0.9f ? Up : Right;
  const SVec3 u = d.cross(other).normalized(), v = d.cross(u);
  const std::vector<SVec3> rim = superellipse(d * base, u, v, radius, radius, 2.0f, 3);
  for (std::size_t i = 0; i < rim.size(); ++i)
    m.addPolygon(0, {rim[i], rim[(i + 1) % rim.size()], d * tip}, d * base, colour);
}

CMeshBuilder faintFighter() {
  CMeshBuilder m;
  m.setLight(LightAboveAhead);
  m.addLoft(0, lathe(0, 0, {{-2.9f, 0.36f}, {0.8f, 0.55f}, {2.6f, 0.04f}}, 4, 0.75f), FighterHull, &Thruster, nullptr);
  for (float side : {-1.0f, 1.0f})
    m.addPlate(0,
               {{0.35f * side, -0.1f, 1.0f},
                {2.7f * side, -0.1f, -1.15f},
                {2.7f * side, -0.1f, -1.7f},
                {0.35f * side, -0.1f, -1.75f}},
               {0, 0.14f, 0}, FighterWing);
  m.addBox(0, {0, 0.36f, 0.4f}, {0.26f, 0.2f, 0.6f}, Canopy);
  m.scale(1.25f);
  return m;
}

CMeshBuilder faintGunboat() {
  CMeshBuilder m;
  m.setLight(LightAboveAhead);
  const float hullY = -0.3f;
  m.addLoft(0, {box(0, hullY, -4.3f, 1.5f, 0.7f), box(0, hullY, -3.5f, 1.8f, 0.9f), box(0, hullY, 0.4f, 1.8f, 0.9f)},
            BoatHull, &HullDark, nullptr);
  m.addLoft(0, {box(0, hullY, 0.4f, 1.84f, 0.93f), box(0, hullY, 1.1f, 1.84f, 0.93f)}, BoatStripe, nullptr, nullptr);
  m.addLoft(0, {box(0, hullY, 1.1f, 1.8f, 0.9f), box(0, hullY, 2.6f, 1.8f, 0.9f), box(0, hullY, 4.6f, 0.3f, 0.4f)},
            BoatHull, nullptr, &BoatHull);
  m.addBox(0, {0, 1.15f, -2.6f}, {1.0f, 0.55f, 0.95f}, BoatBridge);
  for (float z : {-0.3f, 2.2f})
    m.addBox(0, {0, 1.0f, z}, {0.6f, 0.4f, 0.62f}, GunMount);
  return m;
}

CMeshBuilder faintDrone() {
  CMeshBuilder m;
  m.setLight(LightAboveAhead);
  m.addLoft(0, upright({{-1.15f, 0.5f}, {-0.3f, 1.25f}}, 6), DroneBody, &DroneBody, nullptr);
  m.addLoft(0, upright({{0.3f, 1.25f}, {1.15f, 0.5f}}, 6), DroneBody, nullptr, &DroneBody);
  m.setShading(CMeshBuilder::Glowing);
  m.addLoft(0, {ring(0, -0.3f, 0, 1.3f, 6), ring(0, 0.3f, 0, 1.3f, 6)}, DroneBand, nullptr, nullptr);
  m.setShading(CMeshBuilder::Sunlit);
  for (const SVec3& d : {Right, Right * -1.0f, Up, Up * -1.0f, Forward, Forward * -1.0f})
    addThinSpike(m, d, 1.0f, 2.05f, 0.3f, Steel);
  return m;
}

CMeshBuilder faintBossHull() {
  CMeshBuilder m;
  m.setLight(LightAboveAhead);
  const float y = -0.6f;
  m.addLoft(0, {box(0, y, -10.5f, 6.2f, 1.5f), box(0, y, -8.0f, 8.2f, 2.2f), box(0, y, -4.2f, 8.2f, 2.2f)}, BossHull,
            &HullDark, nullptr);
  m.addLoft(0, {box(0, y, -4.2f, 8.26f, 2.26f), box(0, y, -3.0f, 8.26f, 2.26f)}, BossTrim, nullptr, nullptr);
  m.addLoft(0, {box(0, y, -3.0f, 8.2f, 2.2f), box(0, y, 5.4f, 7.0f, 2.05f), box(0, y, 11.3f, 1.4f, 0.8f)}, BossHull,
            nullptr, &BossTrim);
  m.setShading(CMeshBuilder::Glowing);
  m.addLoft(0, upright({{1.3f, 3.4f}, {2.9f, 2.6f}, {3.9f, 0.35f}}, 6), BossCore, nullptr, &BossCore);
  return m;
}

CMeshBuilder faintBossGun() {
  CMeshBuilder m;
  m.setLight(LightAboveAhead);
  m.addLoft(0, upright({{-1.0f, 1.7f}, {-0.1f, 1.2f}}, 6), HullDark, &HullDark, nullptr);
  m.addBox(0, {0, 0.45f, -0.05f}, {1.4f, 0.75f, 1.55f}, BossTrim);
  m.addBox(0, {0, 0.45f, 2.3f}, {0.42f, 0.42f, 0.84f}, Barrel);
  return m;
}

} // namespace

CMeshBuilder CEnemyBuilder::fighter(EDetail detail) {
  if (detail == CBatteryBuilder::Faint)
    return faintFighter();
  const int round = curves(detail, 12);
  CMeshBuilder m;
  m.setLight(LightAboveAhead);
  // Fuselage, flattened, pointed at +z.
  const bool full = detail == CBatteryBuilder::Full;
  // Far off, the fuselage's and the canopy's middle rings and the wing tips' lights do not show.
  if (full)
    m.addLoft(0,
              lathe(0, 0, {{-2.4f, 0.42f}, {-1.0f, 0.6f}, {0.8f, 0.55f}, {1.8f, 0.33f}, {2.6f, 0.04f}}, round, 0.75f),
              FighterHull, &HullDark, &FighterHull);
  else
    m.addLoft(0, lathe(0, 0, {{-2.4f, 0.42f}, {-0.6f, 0.6f}, {1.8f, 0.33f}, {2.6f, 0.04f}}, round, 0.75f), FighterHull,
              &HullDark, &FighterHull);
  // Canopy.
  if (full)
    m.addLoft(0,
              {section(0, 0.28f, -0.2f, 0.06f, 0.04f, 2.0f, round), section(0, 0.36f, 0.3f, 0.3f, 0.26f, 2.0f, round),
               section(0, 0.36f, 0.95f, 0.26f, 0.22f, 2.0f, round),
               section(0, 0.28f, 1.45f, 0.05f, 0.04f, 2.0f, round)},
              Canopy, &Canopy, &Canopy);
  else
    m.addLoft(0,
              {section(0, 0.28f, -0.2f, 0.06f, 0.04f, 2.0f, round), section(0, 0.36f, 0.6f, 0.3f, 0.26f, 2.0f, round),
               section(0, 0.28f, 1.45f, 0.05f, 0.04f, 2.0f, round)},
              Canopy, &Canopy, &Canopy);
  // Swept wings with red lights at their tips.
  for (float side : {-1.0f, 1.0f}) {
    m.addPlate(0,
               {{0.35f * side, -0.1f, 1.0f},
                {2.7f * side, -0.1f, -1.15f},
                {2.7f * side, -0.1f, -1.7f},
                {0.35f * side, -0.1f, -1.75f}},
               {0, 0.14f, 0}, FighterWing);
    if (full) {
      m.setShading(CMeshBuilder::Glowing);
      m.addBox(0, {2.62f * side, -0.03f, -1.42f}, {0.1f, 0.1f, 0.2f}, TipLight);
      m.setShading(CMeshBuilder::Sunlit);
    }
    // A fin leaning outwards over each engine.
    m.setPlacement(SQuat::axisAngle(Forward, -18.0f * side), {0.45f * side, 0.15f, 0});
    m.addPlate(0, {{-0.05f, 0.0f, -1.1f}, {-0.05f, 1.15f, -2.05f}, {-0.05f, 1.15f, -2.4f}, {-0.05f, 0.0f, -2.3f}},
               {0.1f, 0, 0}, FighterFin);
    m.clearPlacement();
  }
  m.setShading(CMeshBuilder::Glowing);
  m.addLoft(0, lathe(0, 0, {{-2.9f, 0.05f}, {-2.42f, 0.36f}}, round, 0.75f), Thruster, &Thruster, nullptr);
  // Drawn a quarter bigger than it was shaped: a flat craft needs the room to read from the
  // level's camera.
  m.scale(1.25f);
  return m;
}

CMeshBuilder CEnemyBuilder::gunboat(EDetail detail) {
  if (detail == CBatteryBuilder::Faint)
    return faintGunboat();
  const int round = curves(detail, 12), across = curves(detail, 8);
  CMeshBuilder m;
  m.setLight(LightAboveAhead);
  // A boxy hull with a tapered bow at +z, an orange stripe round its middle.
  const float hullY = -0.3f;
  m.addLoft(0,
            {section(0, hullY, -4.3f, 1.5f, 0.7f, 4.0f, round), section(0, hullY, -3.5f, 1.8f, 0.9f, 4.0f, round),
             section(0, hullY, 0.4f, 1.8f, 0.9f, 4.0f, round)},
            BoatHull, &HullDark, nullptr);
  m.addLoft(0, {section(0, hullY, 0.4f, 1.84f, 0.93f, 4.0f, round), section(0, hullY, 1.1f, 1.84f, 0.93f, 4.0f, round)},
            BoatStripe, nullptr, nullptr);
  m.addLoft(0,
            {section(0, hullY, 1.1f, 1.8f, 0.9f, 4.0f, round), section(0, hullY, 2.6f, 1.8f, 0.9f, 4.0f, round),
             section(0, hullY, 3.8f, 1.2f, 0.72f, 4.0f, round), section(0, hullY, 4.6f, 0.3f, 0.4f, 4.0f, round)},
            BoatHull, nullptr, &BoatHull);
  // The bridge at the back, its windows looking forward.
  m.addBox(0, {0, 1.15f, -2.6f}, {1.0f, 0.55f, 0.95f}, BoatBridge);
  m.setShading(CMeshBuilder::Glowing);
  m.addBox(0, {0, 1.35f, -1.62f}, {0.8f, 0.14f, 0.05f}, Window);
  // Hover thrusters under the hull, which the chase camera above does not see far off.
  if (detail == CBatteryBuilder::Full)
    for (float x : {-1.1f, 1.1f})
      for (float z : {-3.0f, 0.0f, 3.0f})
        m.addBox(0, {x, -1.28f, z}, {0.35f, 0.06f, 0.35f}, Thruster);
  m.setShading(CMeshBuilder::Sunlit);
  // Two gun mounts with twin barrels.
  for (float z : {-0.3f, 2.2f}) {
    m.addLoft(0, {ring(0, 0.58f, z, 0.78f, round), ring(0, 0.9f, z, 0.7f, round)}, HullDark, nullptr, &HullDark);
    m.addBox(0, {0, 1.18f, z}, {0.6f, 0.28f, 0.62f}, GunMount);
    for (float x : {-0.26f, 0.26f})
      m.addLoft(0, lathe(x, 1.18f, {{z + 0.55f, 0.12f}, {z + 1.95f, 0.12f}}, across), Barrel, nullptr, &Mouth);
  }
  return m;
}

CMeshBuilder CEnemyBuilder::drone(EDetail detail) {
  if (detail == CBatteryBuilder::Faint)
    return faintDrone();
  const int round = curves(detail, 12), spike = detail == CBatteryBuilder::Full ? 8 : 3;
  CMeshBuilder m;
  m.setLight(LightAboveAhead);
  const float radius = 1.25f;
  // The orb from pole to pole round y, its middle a glowing band.
  std::vector<std::pair<float, float>> below, above;
  for (float latitude : {-80.0f, -55.0f, -30.0f, -12.0f})
    below.push_back({radius * std::sin(latitude * 0.0174533f), radius * std::cos(latitude * 0.0174533f)});
  for (float latitude : {12.0f, 30.0f, 55.0f, 80.0f})
    above.push_back({radius * std::sin(latitude * 0.0174533f), radius * std::cos(latitude * 0.0174533f)});
  m.addLoft(0, upright(below, round), DroneBody, &DroneBody, nullptr);
  m.addLoft(0, upright(above, round), DroneBody, nullptr, &DroneBody);
  m.setShading(CMeshBuilder::Glowing);
  m.addLoft(0, {ring(0, below.back().first, 0, 1.3f, round), ring(0, above.front().first, 0, 1.3f, round)}, DroneBand,
            nullptr, nullptr);
  m.setShading(CMeshBuilder::Sunlit);
  // Spikes out along the axes and the diagonals.
  std::vector<SVec3> directions = {Right, Right * -1.0f, Up, Up * -1.0f, Forward, Forward * -1.0f};
  for (float x : {-1.0f, 1.0f})
    for (float y : {-1.0f, 1.0f})
      for (float z : {-1.0f, 1.0f})
        directions.push_back({x, y, z});
  for (const SVec3& d : directions)
    addSpike(m, d, 1.0f, 2.05f, 0.24f, spike, Steel);
  return m;
}

CMeshBuilder CEnemyBuilder::bossHull(EDetail detail) {
  if (detail == CBatteryBuilder::Faint)
    return faintBossHull();
  const int round = curves(detail, 16), small = curves(detail, 12);
  CMeshBuilder m;
  m.setLight(LightAboveAhead);
  // An armoured wedge, widest behind the middle, with crimson bands across it.
  const float y = -0.6f, e = 3.5f;
  m.addLoft(0,
            {section(0, y, -10.5f, 6.2f, 1.5f, e, round), section(0, y, -8.0f, 8.5f, 2.2f, e, round),
             section(0, y, -4.2f, 8.5f, 2.2f, e, round)},
            BossHull, &HullDark, nullptr);
  m.addLoft(0, {section(0, y, -4.2f, 8.58f, 2.26f, e, round), section(0, y, -3.0f, 8.58f, 2.26f, e, round)}, BossTrim,
            nullptr, nullptr);
  m.addLoft(0,
            {section(0, y, -3.0f, 8.5f, 2.2f, e, round), section(0, y, 2.0f, 8.5f, 2.2f, e, round),
             section(0, y, 4.5f, 7.6f, 2.1f, e, round)},
            BossHull, nullptr, nullptr);
  m.addLoft(0, {section(0, y, 4.5f, 7.66f, 2.16f, e, round), section(0, y, 5.4f, 7.2f, 2.08f, e, round)}, BossTrim,
            nullptr, nullptr);
  m.addLoft(0,
            {section(0, y, 5.4f, 7.15f, 2.05f, e, round), section(0, y, 8.5f, 4.6f, 1.7f, e, round),
             section(0, y, 11.3f, 1.4f, 0.8f, e, round)},
            BossHull, nullptr, &BossTrim);
  // The two gun pads on the deck.
  for (float x : {-6.5f, 6.5f}) {
    m.addBox(0, {x, 1.55f, 1.5f}, {1.9f, 0.08f, 1.9f}, HullDark);
    m.addBox(0, {x, 1.58f, 1.5f}, {1.5f, 0.08f, 1.5f}, BossTrim);
  }
  // The core: a dark collar and a glowing dome.
  m.addLoft(0, {ring(0, 1.3f, -2.5f, 3.5f, round), ring(0, 2.0f, -2.5f, 3.4f, round)}, HullDark, nullptr, nullptr);
  m.setShading(CMeshBuilder::Glowing);
  m.addLoft(0,
            {ring(0, 2.0f, -2.5f, 3.0f, round), ring(0, 2.9f, -2.5f, 2.6f, round), ring(0, 3.6f, -2.5f, 1.6f, round),
             ring(0, 3.9f, -2.5f, 0.35f, round)},
            BossCore, nullptr, &BossCore);
  // A row of red eyes across the prow and three engines at the back.
  for (float x : {-2.2f, -1.1f, 1.1f, 2.2f})
    m.addBox(0, {x, 1.2f, 7.2f - 0.4f * std::fabs(x)}, {0.35f, 0.14f, 0.25f}, TipLight);
  for (float x : {-4.0f, 0.0f, 4.0f})
    m.addLoft(0, lathe(x, y, {{-11.1f, 0.1f}, {-10.45f, 1.0f}}, small), Thruster, &Thruster, nullptr);
  return m;
}

CMeshBuilder CEnemyBuilder::bossGun(EDetail detail) {
  if (detail == CBatteryBuilder::Faint)
    return faintBossGun();
  const int round = curves(detail, 16), across = curves(detail, 12);
  CMeshBuilder m;
  m.setLight(LightAboveAhead);
  // A ring base that sits on the hull's pad (its bottom at y = -1), a collar, the head.
  m.addLoft(0, {ring(0, -1.0f, 0, 1.7f, round), ring(0, -0.45f, 0, 1.5f, round)}, HullDark, &HullDark, nullptr);
  m.addLoft(0, {ring(0, -0.45f, 0, 1.15f, round), ring(0, -0.1f, 0, 1.15f, round)}, Steel, &Steel, nullptr);
  m.addLoft(0,
            {section(0, 0.45f, -1.6f, 1.15f, 0.55f, 3.0f, round), section(0, 0.45f, -0.8f, 1.4f, 0.78f, 3.0f, round),
             section(0, 0.45f, 0.9f, 1.3f, 0.72f, 3.0f, round), section(0, 0.45f, 1.5f, 0.9f, 0.5f, 3.0f, round)},
            BossTrim, &HullDark, &BossTrim);
  m.addBox(0, {0, 1.2f, -0.4f}, {0.5f, 0.06f, 0.7f}, WeaponRing);
  // One heavy barrel with a muzzle brake and a glowing mouth.
  m.addLoft(0, lathe(0, 0.45f, {{1.3f, 0.36f}, {2.7f, 0.36f}}, across), Barrel, nullptr, nullptr);
  m.addLoft(0, lathe(0, 0.45f, {{2.7f, 0.48f}, {3.1f, 0.48f}}, across), HullDark, &HullDark, nullptr);
  m.setShading(CMeshBuilder::Glowing);
  m.addLoft(0, lathe(0, 0.45f, {{3.1f, 0.3f}, {3.14f, 0.3f}}, across), Thruster, nullptr, &Thruster);
  return m;
}

CMeshBuilder CEnemyBuilder::weaponPickup() {
  CMeshBuilder m;
  m.setLight(LightFromCamera);
  // An octahedron: four faces above the middle, four below.
  const SVec3 top{0, 1.35f, 0}, bottom{0, -1.35f, 0};
  const SVec3 around[] = {{1.0f, 0, 0}, {0, 0, 1.0f}, {-1.0f, 0, 0}, {0, 0, -1.0f}};
  for (int i = 0; i < 4; ++i) {
    const SVec3& a = around[i];
    const SVec3& b = around[(i + 1) % 4];
    m.addPolygon(0, {a, b, top}, {}, WeaponColour);
    m.addPolygon(0, {a, b, bottom}, {}, WeaponColour);
  }
  addTorus(m, 0, 1.45f, 0.13f, 16, 6, WeaponRing);
  return m;
}

CMeshBuilder CEnemyBuilder::repairPickup() {
  CMeshBuilder m;
  m.setLight(LightFromCamera);
  // A cross along all three axes, so that it reads as a cross at every turn, round a white heart.
  m.addBox(0, {0, 0, 0}, {1.3f, 0.38f, 0.38f}, RepairColour);
  m.addBox(0, {0, 0, 0}, {0.38f, 1.3f, 0.38f}, RepairColour);
  m.addBox(0, {0, 0, 0}, {0.38f, 0.38f, 1.3f}, RepairColour);
  m.addBox(0, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, RepairHeart);
  return m;
}

CMeshBuilder CEnemyBuilder::missilePickup() {
  CMeshBuilder m;
  m.setLight(LightFromCamera);
  // A stubby missile on end, nose up, in a ring.
  m.addLoft(0, upright({{-1.25f, 0.28f}, {-0.95f, 0.4f}, {0.5f, 0.4f}}, 12), MissileColour, &HullDark, nullptr);
  m.addLoft(0, upright({{0.5f, 0.4f}, {0.95f, 0.3f}, {1.25f, 0.14f}, {1.4f, 0.03f}}, 12), MissileNose, nullptr,
            &MissileNose);
  for (float yaw : {45.0f, 135.0f, 225.0f, 315.0f}) {
    m.setPlacement(SQuat::axisAngle(Up, yaw), {});
    m.addPlate(0, {{0.35f, -1.25f, -0.04f}, {0.85f, -1.35f, -0.04f}, {0.85f, -0.95f, -0.04f}, {0.35f, -0.35f, -0.04f}},
               {0, 0, 0.08f}, MissileColour);
    m.clearPlacement();
  }
  addTorus(m, -0.1f, 1.35f, 0.13f, 16, 6, MissileRing);
  return m;
}

} // namespace assetgen
