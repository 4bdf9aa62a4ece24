// The levels' combat meshes: turret, launcher, both bullets and the missile. Each faces +z
// (a node's yaw turns it), sits round its origin (the centre of its collision sphere) and is
// coloured through its vertices, drawn unlit.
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
  core::aabbox3df Upper; //!< of the vertices above a pad's deck (y > -0.9): what turns with the node
  f32 Reach = 0;         //!< the farthest vertex from the origin
};

class BatteryModelTest : public test::NullDeviceTest {
protected:
  //! Loads the mesh into a node and reads its vertices; the node's material must be unlit.
  bool load(const std::string& path, SModel& model) {
    scene::IAnimatedMesh* mesh = _smgr->getMesh(path.c_str());
    if (!mesh || mesh->getMeshBufferCount() == 0)
      return false;
    scene::IAnimatedMeshSceneNode* node = _smgr->addAnimatedMeshSceneNode(mesh);
    EXPECT_FALSE(node->getMaterial(0).Lighting) << path << " is drawn lit";
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
      scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
      EXPECT_EQ(buffer->getVertexType(), video::EVT_STANDARD) << path;
      const video::S3DVertex* vertices = static_cast<const video::S3DVertex*>(buffer->getVertices());
      for (u32 v = 0; v < buffer->getVertexCount(); ++v) {
        model.Positions.push_back(vertices[v].Pos);
        model.Colours.push_back(vertices[v].Color);
      }
    }
    if (model.Positions.empty())
      return false;
    model.Box.reset(model.Positions.front());
    model.Upper.reset(core::vector3df(0, 0, 0));
    for (const core::vector3df& p : model.Positions) {
      model.Box.addInternalPoint(p);
      if (p.Y > -0.9f)
        model.Upper.addInternalPoint(p);
      model.Reach = std::max(model.Reach, p.getLength());
    }
    return true;
  }

  //! The mean vertex colour, each channel in [0, 1].
  static core::vector3df meanColour(const SModel& m) {
    core::vector3df sum;
    for (const video::SColor& c : m.Colours)
      sum +=
          core::vector3df(static_cast<f32>(c.getRed()), static_cast<f32>(c.getGreen()), static_cast<f32>(c.getBlue()));
    return sum / (255.0f * static_cast<f32>(m.Colours.size()));
  }

  static size_t distinctColours(const SModel& m) {
    std::set<u32> colours;
    for (const video::SColor& c : m.Colours)
      colours.insert(c.color);
    return colours.size();
  }
};

TEST_F(BatteryModelTest, EachMeshFitsItsCollisionSphereAndFacesForward) {
  struct SCase {
    const char* Path;
    f32 MinReach, MaxReach; // the collision sphere it should fill: larger than MinReach, within MaxReach
    f32 Forward;            // how much farther its upper part reaches towards +z than towards -z (at least)
    size_t Colours;         // distinct vertex colours at least
  };
  const SCase cases[] = {
      {"models/turret.b3d", 2.5f, 3.2f, 1.2f, 8},
      {"models/launcher.b3d", 2.5f, 3.3f, 0.3f, 8},
      // The distant ones stand for them far away: the same size and heading.
      {"models/turret_far.b3d", 2.5f, 3.2f, 1.2f, 8},
      {"models/launcher_far.b3d", 2.5f, 3.3f, 0.3f, 8},
      {"models/missile.b3d", 2.0f, 3.4f, -1.0f, 5}, // its flame trails far behind; the nose is checked below
      {"models/bullet_enemy.b3d", 0.9f, 1.05f, -0.1f, 2},
      {"models/bullet_player.b3d", 2.3f, 2.6f, -0.1f, 2},
  };
  for (const SCase& c : cases) {
    SModel m;
    ASSERT_TRUE(load(c.Path, m)) << c.Path;
    EXPECT_GT(m.Reach, c.MinReach) << c.Path;
    EXPECT_LE(m.Reach, c.MaxReach) << c.Path;
    EXPECT_GE(m.Upper.MaxEdge.Z + m.Upper.MinEdge.Z, c.Forward) << c.Path;
    // Symmetric left to right, so that a yaw of 0 looks straight along +z.
    EXPECT_NEAR(m.Box.MaxEdge.X + m.Box.MinEdge.X, 0.0f, 0.01f) << c.Path;
    EXPECT_GE(distinctColours(m), c.Colours) << c.Path;
  }
}

TEST_F(BatteryModelTest, MissileNoseLeadsAndItsFinsTrail) {
  SModel m;
  ASSERT_TRUE(load("models/missile.b3d", m));
  const core::vector3df extent = m.Box.getExtent();
  EXPECT_GT(extent.Z, 2.0f * std::max(extent.X, extent.Y)) << "long along z";
  size_t fins = 0;
  for (const core::vector3df& p : m.Positions) {
    const f32 fromAxis = std::hypot(p.X, p.Y);
    if (p.Z > m.Box.MaxEdge.Z - 0.05f) {
      EXPECT_LT(fromAxis, 0.1f) << "the foremost vertices are the nose's point";
    }
    if (fromAxis > 0.8f) {
      ++fins;
      EXPECT_LT(p.Z, 0.0f) << "a fin ahead of the middle";
    }
  }
  EXPECT_GE(fins, 16u) << "four tail fins";
}

TEST_F(BatteryModelTest, BulletsAreBrightAndTellTheSidesApart) {
  SModel enemy, player;
  ASSERT_TRUE(load("models/bullet_enemy.b3d", enemy));
  ASSERT_TRUE(load("models/bullet_player.b3d", player));
  const core::vector3df e = enemy.Box.getExtent(), p = player.Box.getExtent();
  EXPECT_NEAR(e.X, e.Z, 0.1f * e.X) << "the enemy's bullet is an orb";
  EXPECT_NEAR(e.X, e.Y, 0.1f * e.X);
  EXPECT_GT(p.Z, 5.0f * p.X) << "the player's bullet is a streak along z";

  for (const SModel* m : {&enemy, &player}) {
    const core::vector3df mean = meanColour(*m);
    EXPECT_GT(std::max({mean.X, mean.Y, mean.Z}), 0.95f) << "a bright main channel";
    EXPECT_GT(mean.X + mean.Y + mean.Z, 1.5f);
  }
  // Warm against lime: the two sides' colours are far apart.
  const core::vector3df me = meanColour(enemy), mp = meanColour(player);
  EXPECT_GT(mp.Y - me.Y, 0.35f);
  EXPECT_GT(me.X - me.Z, 0.5f);
}

} // namespace
