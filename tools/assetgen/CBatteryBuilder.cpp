#include "CBatteryBuilder.h"

#include <cmath>

namespace assetgen {

namespace {

const SVec3 Hull{0.55f, 0.58f, 0.63f}, HullDark{0.26f, 0.28f, 0.32f}, Rim{0.9f, 0.92f, 0.95f};
const SVec3 Band{0.1f, 0.1f, 0.1f};
const SVec3 Barrel{0.2f, 0.2f, 0.23f}, Mouth{0.04f, 0.04f, 0.05f}, Thruster{1.0f, 0.55f, 0.15f};
const SVec3 TurretHead{0.85f, 0.12f, 0.1f}, TurretHatch{1.0f, 0.35f, 0.25f}, Sensor{0.3f, 1.0f, 0.85f};
const SVec3 LauncherBody{1.0f, 0.8f, 0.12f}, Warhead{0.95f, 0.1f, 0.08f};
const SVec3 MissileBody{0.93f, 0.93f, 0.95f}, MissileBand{1.0f, 0.82f, 0.1f}, Flame{1.0f, 0.78f, 0.3f};

const SVec3 Right{1, 0, 0}, Up{0, 1, 0}, Forward{0, 0, 1};

// Turrets and launchers turn to face the player, so the chase camera sees their front: the
// sun lights them from above and ahead. Missiles fly every way: lit from above.
const SVec3 LightAhead{0.35f, 1.0f, 0.7f}, LightAbove{0.3f, 1.0f, 0.15f};

//! A circle round the y axis, at height y.
std::vector<SVec3> level(float y, float radius, int segments = 16) {
  return superellipse({0, y, 0}, Right, Forward, radius, radius, 2.0f, segments);
}

//! A cross-section across z, centred on (x, y).
std::vector<SVec3> section(float x, float y, float z, float halfWidth, float halfHeight, float exponent = 2.0f,
                           int segments = 12) {
  return superellipse({x, y, z}, Right, Up, halfWidth, halfHeight, exponent, segments);
}

//! A rectangle across z, centred on (x, y).
std::vector<SVec3> rectangle(float x, float y, float z, float halfWidth, float halfHeight) {
  return {{x - halfWidth, y - halfHeight, z},
          {x + halfWidth, y - halfHeight, z},
          {x + halfWidth, y + halfHeight, z},
          {x - halfWidth, y + halfHeight, z}};
}

//! A body of revolution along z: (z, radius) pairs from back to front.
std::vector<std::vector<SVec3>> lathe(const std::vector<std::pair<float, float>>& profile, int segments = 12) {
  std::vector<std::vector<SVec3>> rings;
  for (const auto& [z, radius] : profile)
    rings.push_back(section(0, 0, z, radius, radius, 2.0f, segments));
  return rings;
}

CMeshBuilder faintTurret() {
  CMeshBuilder m;
  m.setLight(LightAhead);
  m.addLoft(0, {level(-2.05f, 2.0f, 6), level(-1.45f, 2.45f, 6)}, HullDark, &Thruster, &Hull);
  m.addBox(0, {0, 0, -0.1f}, {1.45f, 0.8f, 1.4f}, TurretHead);
  m.addBox(0, {0, -0.1f, 1.95f}, {0.9f, 0.26f, 0.95f}, Barrel);
  return m;
}

CMeshBuilder faintLauncher() {
  CMeshBuilder m;
  m.setLight(LightAhead);
  m.addBox(0, {0, -1.7f, 0}, {1.8f, 0.3f, 1.8f}, HullDark);
  m.setPlacement(SQuat::axisAngle(Right, -15.0f), {0, -0.05f, -0.1f});
  m.addBox(0, {0, 0, 0}, {1.7f, 0.95f, 1.45f}, LauncherBody);
  m.addBox(0, {0, 0, 1.75f}, {1.45f, 0.8f, 0.35f}, Warhead);
  m.clearPlacement();
  return m;
}

} // namespace

CMeshBuilder CBatteryBuilder::turret(EDetail detail) {
  if (detail == Faint)
    return faintTurret();
  const int round = detail == Full ? 16 : 8, head = detail == Full ? 12 : 8, across = detail == Full ? 12 : 4;
  CMeshBuilder m;
  m.setLight(LightAhead);
  // Hover pad: a glowing thruster underneath, a dark skirt, a white rim, a grey deck.
  m.addLoft(0, {level(-2.05f, 1.9f, round), level(-1.75f, 2.45f, round)}, HullDark, nullptr, nullptr);
  m.addLoft(0, {level(-1.75f, 2.45f, round), level(-1.45f, 2.45f, round)}, Rim, nullptr, nullptr);
  m.addLoft(0, {level(-1.45f, 2.45f, round), level(-1.15f, 1.95f, round), level(-1.0f, 1.2f, round)}, Hull, nullptr,
            &Hull);
  m.addLoft(0, {level(-1.0f, 0.9f, round), level(-0.55f, 0.9f, round)}, HullDark, nullptr, nullptr);
  m.setShading(CMeshBuilder::Glowing);
  m.addLoft(0, {level(-2.3f, 1.0f, round), level(-2.05f, 1.9f, round)}, Thruster, &Thruster, nullptr);
  m.setShading(CMeshBuilder::Sunlit);

  // Head: an armoured shell, a lighter hatch, twin barrels.
  m.addLoft(0,
            {section(0, 0, -1.5f, 1.25f, 0.7f, 3.0f, head), section(0, 0, -0.6f, 1.5f, 0.85f, 3.0f, head),
             section(0, 0, 0.7f, 1.45f, 0.8f, 3.0f, head), section(0, 0, 1.3f, 1.1f, 0.6f, 3.0f, head)},
            TurretHead, &HullDark, &TurretHead);
  m.addBox(0, {0, 0.83f, -0.35f}, {0.62f, 0.09f, 0.62f}, TurretHatch);
  for (float x : {-0.65f, 0.65f}) {
    m.addLoft(
        0, {section(x, -0.1f, 1.0f, 0.26f, 0.26f, 2.0f, across), section(x, -0.1f, 2.45f, 0.26f, 0.26f, 2.0f, across)},
        Barrel, nullptr, nullptr);
    m.setShading(CMeshBuilder::Glowing);
    m.addLoft(
        0, {section(x, -0.1f, 2.45f, 0.34f, 0.34f, 2.0f, across), section(x, -0.1f, 2.9f, 0.34f, 0.34f, 2.0f, across)},
        Thruster, &Thruster, &Mouth);
    m.setShading(CMeshBuilder::Sunlit);
  }
  m.setShading(CMeshBuilder::Glowing);
  m.addBox(0, {0, 0.32f, 1.27f}, {0.38f, 0.1f, 0.06f}, Sensor);
  return m;
}

CMeshBuilder CBatteryBuilder::launcher(EDetail detail) {
  if (detail == Faint)
    return faintLauncher();
  const int across = detail == Full ? 12 : 4;
  CMeshBuilder m;
  m.setLight(LightAhead);
  // Square pad with a black band, a thruster under each corner, a mount in the middle.
  m.addBox(0, {0, -1.7f, 0}, {1.8f, 0.3f, 1.8f}, HullDark);
  m.addBox(0, {0, -1.7f, 0}, {1.85f, 0.1f, 1.85f}, Band);
  m.addBox(0, {0, -1.15f, -0.2f}, {0.9f, 0.3f, 0.9f}, Hull);
  // Far off, the chase camera above does not see the thrusters under the pad.
  m.setShading(CMeshBuilder::Glowing);
  if (detail == Full)
    for (float x : {-1.2f, 1.2f})
      for (float z : {-1.2f, 1.2f})
        m.addBox(0, {x, -2.08f, z}, {0.4f, 0.08f, 0.4f}, Thruster);
  m.setShading(CMeshBuilder::Sunlit);

  // The tube box, raised towards +z: a negative turn about x lifts the front.
  m.setPlacement(SQuat::axisAngle(Right, -15.0f), {0, -0.05f, -0.1f});
  m.addBox(0, {0, 0, 0}, {1.7f, 0.95f, 1.45f}, LauncherBody);
  for (float x : {-1.75f, 1.75f})
    m.addBox(0, {x, 0, -0.2f}, {0.06f, 0.65f, 1.0f}, HullDark);
  for (float x : {-1.08f, 0.0f, 1.08f})
    for (float y : {-0.45f, 0.45f}) {
      // Far off, a tube is a plain box.
      if (detail == Full)
        m.addLoft(0, {section(x, y, 1.3f, 0.42f, 0.38f, 6.0f, 12), section(x, y, 1.8f, 0.42f, 0.38f, 6.0f, 12)}, Barrel,
                  nullptr, &Mouth);
      else
        m.addLoft(0, {rectangle(x, y, 1.3f, 0.42f, 0.38f), rectangle(x, y, 1.8f, 0.42f, 0.38f)}, Barrel, nullptr,
                  &Mouth);
      m.addLoft(0, {section(x, y, 1.81f, 0.22f, 0.22f, 2.0f, across), section(x, y, 2.15f, 0.04f, 0.04f, 2.0f, across)},
                Warhead, nullptr, &Warhead);
    }
  m.clearPlacement();
  return m;
}

CMeshBuilder CBatteryBuilder::enemyBullet() {
  CMeshBuilder m;
  m.setShading(CMeshBuilder::Glowing);
  const float radius = 1.0f;
  std::vector<std::pair<float, float>> profile;
  for (float latitude : {-72.0f, -40.0f, -12.0f, 12.0f, 40.0f, 72.0f}) {
    const float a = latitude * 3.14159265f / 180.0f;
    profile.push_back({radius * std::sin(a), radius * std::cos(a)});
  }
  const SVec3 colour{1.0f, 0.32f, 0.06f};
  m.addLoft(0, lathe(profile), colour, &colour, &colour);
  return m;
}

CMeshBuilder CBatteryBuilder::playerBullet() {
  CMeshBuilder m;
  m.setShading(CMeshBuilder::Glowing);
  const SVec3 colour{0.7f, 1.0f, 0.15f};
  m.addLoft(0, lathe({{-2.5f, 0.06f}, {-1.3f, 0.4f}, {1.3f, 0.45f}, {2.0f, 0.28f}, {2.5f, 0.06f}}, 8), colour, &colour,
            &colour);
  return m;
}

CMeshBuilder CBatteryBuilder::missile() {
  CMeshBuilder m;
  m.setLight(LightAbove);
  const SVec3 Nose{0.9f, 0.12f, 0.08f};
  m.addLoft(0, lathe({{-2.0f, 0.38f}, {0.7f, 0.38f}}), MissileBody, nullptr, nullptr);
  m.addLoft(0, lathe({{0.7f, 0.38f}, {1.0f, 0.38f}}), MissileBand, nullptr, nullptr);
  m.addLoft(0, lathe({{1.0f, 0.38f}, {1.7f, 0.3f}, {2.2f, 0.16f}, {2.45f, 0.03f}}), Nose, nullptr, &Nose);
  m.addLoft(0, lathe({{-2.35f, 0.3f}, {-2.0f, 0.38f}}), HullDark, nullptr, nullptr);
  // Four tail fins and four canards in an X, seen from behind.
  for (float roll : {45.0f, 135.0f, 225.0f, 315.0f}) {
    m.setPlacement(SQuat::axisAngle(Forward, roll), {});
    m.addPlate(0, {{0.3f, -0.03f, -1.95f}, {1.2f, -0.03f, -2.05f}, {1.2f, -0.03f, -1.65f}, {0.3f, -0.03f, -0.9f}},
               {0, 0.06f, 0}, Nose);
    m.addPlate(0, {{0.3f, -0.02f, 0.1f}, {0.7f, -0.02f, 0.25f}, {0.7f, -0.02f, 0.45f}, {0.3f, -0.02f, 0.65f}},
               {0, 0.04f, 0}, Hull);
  }
  m.clearPlacement();
  m.setShading(CMeshBuilder::Glowing);
  m.addLoft(0, lathe({{-3.35f, 0.02f}, {-2.35f, 0.26f}}), Flame, nullptr, &Thruster);
  return m;
}

} // namespace assetgen
