// The moving enemies' meshes, the boss's parts and the pickups: each fits the collision sphere
// its level uses, faces +z, is symmetric left to right, and the distant one of each enemy is
// the same shape with fewer triangles.
#include "support/DeviceFixtures.h"

#include <gtest/gtest.h>
#include <IAnimatedMeshSceneNode.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

using namespace irr;

namespace {

struct SModel {
  std::vector<core::vector3df> Positions;
  std::vector<video::SColor> Colours;
  core::aabbox3df Box;
  f32 Reach = 0;
  u32 Triangles = 0;
};

class EnemyModelTest : public test::NullDeviceTest {
protected:
  bool load(const std::string& path, SModel& model) {
    scene::IAnimatedMesh* mesh = _smgr->getMesh(path.c_str());
    if (!mesh || mesh->getMeshBufferCount() == 0)
      return false;
    scene::IAnimatedMeshSceneNode* node = _smgr->addAnimatedMeshSceneNode(mesh);
    EXPECT_FALSE(node->getMaterial(0).Lighting) << path << " is drawn lit";
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
      scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
      const video::S3DVertex* vertices = static_cast<const video::S3DVertex*>(buffer->getVertices());
      for (u32 v = 0; v < buffer->getVertexCount(); ++v) {
        model.Positions.push_back(vertices[v].Pos);
        model.Colours.push_back(vertices[v].Color);
      }
      model.Triangles += buffer->getIndexCount() / 3;
    }
    if (model.Positions.empty())
      return false;
    model.Box.reset(model.Positions.front());
    for (const core::vector3df& p : model.Positions) {
      model.Box.addInternalPoint(p);
      model.Reach = std::max(model.Reach, p.getLength());
    }
    return true;
  }

  //! The hue (degrees, 0 to 360) of the mean of the model's most saturated vertex colours.
  static f32 mainHue(const SModel& m) {
    f32 r = 0, g = 0, b = 0;
    u32 count = 0;
    for (const video::SColor& c : m.Colours) {
      const u32 high = std::max({c.getRed(), c.getGreen(), c.getBlue()});
      const u32 low = std::min({c.getRed(), c.getGreen(), c.getBlue()});
      if (high < 80 || high - low < high / 2)
        continue;
      r += static_cast<f32>(c.getRed());
      g += static_cast<f32>(c.getGreen());
      b += static_cast<f32>(c.getBlue());
      ++count;
    }
    if (count == 0)
      return -1;
    const f32 hue = std::atan2(std::sqrt(3.0f) * (g - b), 2 * r - g - b) * core::RADTODEG;
    return hue < 0 ? hue + 360 : hue;
  }

  static size_t distinctColours(const SModel& m) {
    std::set<u32> colours;
    for (const video::SColor& c : m.Colours)
      colours.insert(c.color);
    return colours.size();
  }
};

f32 hueGap(f32 a, f32 b) {
  const f32 d = std::fabs(a - b);
  return std::min(d, 360 - d);
}

TEST_F(EnemyModelTest, EachEnemyFitsItsSphereFacesForwardAndHasADistantVersion) {
  struct SCase {
    const char* Name;
    f32 MinReach, MaxReach; // the collision sphere it fills
    f32 MinLength;          // along z
  };
  // A turret is about 6 across (radius 3.1): the fighter is a little bigger (it is flat), the gunboat half as
  // long again, the drone smaller and the boss hull about four times as big.
  const SCase cases[] = {{"fighter", 3.6f, 4.0f, 6.5f},
                         {"gunboat", 4.3f, 5.0f, 8.5f},
                         {"drone", 1.9f, 2.15f, 3.5f},
                         {"boss_hull", 10.5f, 12.5f, 21.0f},
                         {"boss_gun", 2.8f, 3.3f, 4.5f}};
  for (const SCase& c : cases) {
    SModel full, distant;
    ASSERT_TRUE(load(std::string("models/") + c.Name + ".b3d", full)) << c.Name;
    ASSERT_TRUE(load(std::string("models/") + c.Name + "_far.b3d", distant)) << c.Name;
    EXPECT_GT(full.Reach, c.MinReach) << c.Name;
    EXPECT_LE(full.Reach, c.MaxReach) << c.Name;
    EXPECT_GE(full.Box.getExtent().Z, c.MinLength) << c.Name;
    EXPECT_NEAR(full.Box.MaxEdge.X + full.Box.MinEdge.X, 0.0f, 0.01f) << c.Name << " is not symmetric";
    EXPECT_GE(distinctColours(full), 6u) << c.Name;
    // The distant one: the same size within a few percent, at most two thirds of the triangles.
    EXPECT_NEAR(distant.Reach, full.Reach, 0.06f * full.Reach) << c.Name;
    EXPECT_NEAR(distant.Box.getExtent().X, full.Box.getExtent().X, 0.08f * full.Box.getExtent().X) << c.Name;
    EXPECT_LE(3 * distant.Triangles, 2 * full.Triangles)
        << c.Name << ": " << distant.Triangles << " against " << full.Triangles;
  }
}

// A dozen pixels across, an enemy is its outline and its main colour: the faint mesh of each
// kind keeps its size, its width and its hue with a few dozen triangles.
TEST_F(EnemyModelTest, EachKindHasAFaintVersionOfAFewDozenTriangles) {
  for (const char* name : {"turret", "launcher", "fighter", "gunboat", "drone", "boss_hull", "boss_gun"}) {
    SModel full, faint;
    ASSERT_TRUE(load(std::string("models/") + name + ".b3d", full)) << name;
    ASSERT_TRUE(load(std::string("models/") + name + "_faint.b3d", faint)) << name;
    EXPECT_LE(faint.Triangles, 80u) << name;
    EXPECT_LE(5 * faint.Triangles, full.Triangles) << name << ": " << faint.Triangles << " against " << full.Triangles;
    EXPECT_NEAR(faint.Reach, full.Reach, 0.12f * full.Reach) << name;
    EXPECT_NEAR(faint.Box.getExtent().X, full.Box.getExtent().X, 0.12f * full.Box.getExtent().X) << name;
    EXPECT_NEAR(faint.Box.MaxEdge.X + faint.Box.MinEdge.X, 0.0f, 0.01f) << name << " is not symmetric";
    EXPECT_GE(faint.Box.MaxEdge.Z + faint.Box.MinEdge.Z, full.Box.MaxEdge.Z + full.Box.MinEdge.Z - 0.5f)
        << name << " does not face the way the full one does";
    const f32 hue = mainHue(full);
    if (hue >= 0) {
      ASSERT_GE(mainHue(faint), 0) << name << " lost its colour";
      // Hues weighed by vertices, which the two spread differently over a two-coloured hull.
      EXPECT_LT(hueGap(mainHue(faint), hue), 45.0f) << name;
    }
  }
}

TEST_F(EnemyModelTest, TheArmedOnesPointTheirGunsAndNosesAlongPlusZ) {
  // The foremost vertices are narrow (a nose, a bow, a muzzle) and the widest ones (wing tips,
  // the hull's beam, the gun's base) lie well behind them.
  for (const char* name : {"fighter", "gunboat", "boss_hull", "boss_gun"}) {
    SModel m;
    ASSERT_TRUE(load(std::string("models/") + name + ".b3d", m)) << name;
    const core::vector3df extent = m.Box.getExtent();
    f32 frontWidth = 0;
    core::vector3df widest;
    for (const core::vector3df& p : m.Positions) {
      if (p.Z > m.Box.MaxEdge.Z - 0.3f)
        frontWidth = std::max(frontWidth, std::fabs(p.X));
      if (std::fabs(p.X) > std::fabs(widest.X))
        widest = p;
    }
    EXPECT_LT(frontWidth, 0.16f * extent.X) << name;
    EXPECT_LT(widest.Z, m.Box.MaxEdge.Z - 0.3f * extent.Z) << name;
  }
}

TEST_F(EnemyModelTest, BossGunSitsOnItsPadAndTheDroneIsRoundAndSpiked) {
  SModel gun, drone;
  ASSERT_TRUE(load("models/boss_gun.b3d", gun));
  ASSERT_TRUE(load("models/drone.b3d", drone));
  // The gun's base is flat at y = -1 (it stands on the hull's pad there).
  EXPECT_NEAR(gun.Box.MinEdge.Y, -1.0f, 0.01f);
  const core::vector3df e = drone.Box.getExtent();
  EXPECT_NEAR(e.X, e.Y, 0.08f * e.X) << "the drone is as tall as it is wide";
  EXPECT_NEAR(e.X, e.Z, 0.08f * e.X);
  // Spikes: vertices well outside the orb along all six axes.
  for (const core::vector3df& axis : {core::vector3df(1, 0, 0), core::vector3df(-1, 0, 0), core::vector3df(0, 1, 0),
                                      core::vector3df(0, -1, 0), core::vector3df(0, 0, 1), core::vector3df(0, 0, -1)}) {
    f32 reach = 0;
    for (const core::vector3df& p : drone.Positions)
      reach = std::max(reach, p.dotProduct(axis));
    EXPECT_GT(reach, 1.9f) << "no spike along " << axis.X << ", " << axis.Y << ", " << axis.Z;
  }
}

TEST_F(EnemyModelTest, ThePickupsDifferInColourAndShape) {
  const char* paths[] = {"models/pickup_weapon.b3d", "models/pickup_repair.b3d", "models/pickup_missile.b3d"};
  SModel models[3];
  f32 hues[3];
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(load(paths[i], models[i])) << paths[i];
    EXPECT_GT(models[i].Reach, 1.2f) << paths[i];
    EXPECT_LT(models[i].Reach, 1.8f) << paths[i];
    hues[i] = mainHue(models[i]);
    EXPECT_GE(hues[i], 0.0f) << paths[i] << " has no strong colour";
  }
  // Orange, green, blue: far apart on the colour wheel.
  EXPECT_GT(hueGap(hues[0], hues[1]), 60.0f) << hues[0] << " " << hues[1];
  EXPECT_GT(hueGap(hues[1], hues[2]), 60.0f) << hues[1] << " " << hues[2];
  EXPECT_GT(hueGap(hues[0], hues[2]), 60.0f) << hues[0] << " " << hues[2];
  // Shapes: the weapon's diamond and ring are wider than tall, the missile taller than wide
  // within its ring, the repair cross as wide as tall.
  const core::vector3df weapon = models[0].Box.getExtent(), repair = models[1].Box.getExtent();
  EXPECT_NEAR(repair.X, repair.Y, 0.05f * repair.X);
  EXPECT_GT(weapon.X, weapon.Y);
  f32 missileTop = 0;
  for (const core::vector3df& p : models[2].Positions)
    if (std::hypot(p.X, p.Z) < 0.1f)
      missileTop = std::max(missileTop, p.Y);
  EXPECT_GT(missileTop, 1.3f) << "the missile's nose stands up out of its ring";
}

} // namespace
