// The transforming craft models: the engine plays them between the key frames of its three
// modes (3 jet, 12 walker, 18 robot) at 5 frames per second.
#include "support/DeviceFixtures.h"

#include <gtest/gtest.h>
#include <IAnimatedMeshSceneNode.h>
#include <ISkinnedMesh.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace irr;

namespace {

struct SPose {
  std::vector<core::vector3df> Vertices;
  std::vector<core::vector3df> Joints;
  core::aabbox3df Box;
};

SPose poseAt(scene::ISkinnedMesh* mesh, f32 frame) {
  mesh->animateMesh(frame, 1.0f);
  mesh->skinMesh();
  SPose pose;
  for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
    scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
    for (u32 v = 0; v < buffer->getVertexCount(); ++v)
      pose.Vertices.push_back(buffer->getPosition(v));
  }
  pose.Box.reset(pose.Vertices.front());
  for (const core::vector3df& p : pose.Vertices)
    pose.Box.addInternalPoint(p);
  const core::array<scene::ISkinnedMesh::SJoint*>& joints = mesh->getAllJoints();
  for (u32 i = 0; i < joints.size(); ++i)
    pose.Joints.push_back(joints[i]->GlobalAnimatedMatrix.getTranslation());
  return pose;
}

f32 maxDisplacement(const SPose& a, const SPose& b) {
  f32 worst = 0;
  for (size_t i = 0; i < a.Vertices.size(); ++i)
    worst = std::max(worst, a.Vertices[i].getDistanceFrom(b.Vertices[i]));
  return worst;
}

class CraftModelTest : public test::NullDeviceTest, public ::testing::WithParamInterface<const char*> {
protected:
  scene::ISkinnedMesh* load() {
    scene::IAnimatedMesh* mesh = _smgr->getMesh(GetParam());
    if (!mesh || mesh->getMeshType() != scene::EAMT_SKINNED)
      return nullptr;
    return static_cast<scene::ISkinnedMesh*>(mesh);
  }
  s32 joint(scene::ISkinnedMesh* mesh, const char* name) { return mesh->getJointNumber(name); }
};

TEST_P(CraftModelTest, LoadsAsSkinnedMeshWhoseFramesCoverTheRobot) {
  scene::ISkinnedMesh* mesh = load();
  ASSERT_NE(mesh, nullptr) << GetParam() << " did not load as a skinned mesh";
  // The node clamps a frame loop to getFrameCount() - 1, so 18 needs at least 20.
  EXPECT_GE(mesh->getFrameCount(), 20u);
  scene::IAnimatedMeshSceneNode* node = _smgr->addAnimatedMeshSceneNode(mesh);
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(node->setFrameLoop(12, 18));
  EXPECT_EQ(node->getStartFrame(), 12);
  EXPECT_EQ(node->getEndFrame(), 18);
  ASSERT_GE(node->getMaterialCount(), 1u);
  EXPECT_FALSE(node->getMaterial(0).Lighting);

  std::set<u32> colours;
  for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
    scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
    ASSERT_EQ(buffer->getVertexType(), video::EVT_STANDARD);
    const video::S3DVertex* vertices = static_cast<const video::S3DVertex*>(buffer->getVertices());
    for (u32 v = 0; v < buffer->getVertexCount(); ++v)
      colours.insert(vertices[v].Color.color);
  }
  EXPECT_GT(colours.size(), 20u) << "the craft is coloured through its vertices";
}

TEST_P(CraftModelTest, KeyFramesShowJetWalkerAndRobot) {
  scene::ISkinnedMesh* mesh = load();
  ASSERT_NE(mesh, nullptr);
  const s32 head = joint(mesh, "head"), pelvis = joint(mesh, "pelvis");
  ASSERT_GE(head, 0);
  ASSERT_GE(pelvis, 0);
  const SPose jet = poseAt(mesh, 3), walker = poseAt(mesh, 12), robot = poseAt(mesh, 18);
  const core::vector3df j = jet.Box.getExtent(), w = walker.Box.getExtent(), r = robot.Box.getExtent();

  // Jet: long, wide and flat.
  EXPECT_GT(j.Z, 3 * j.Y);
  EXPECT_GT(j.X, 2 * j.Y);
  // Walker: still a long fuselage with its wings, but legs hang far below it.
  EXPECT_GT(w.Z, 0.6f * j.Z);
  EXPECT_GT(w.X, 0.9f * j.X);
  EXPECT_GT(w.Y, 2 * j.Y);
  EXPECT_LT(walker.Box.MinEdge.Y, walker.Joints[pelvis].Y - 0.25f * j.Z);
  // Robot: standing, taller than wide or deep, its head the highest joint.
  EXPECT_GT(r.Y, 2 * r.X);
  EXPECT_GT(r.Y, 2 * r.Z);
  for (size_t i = 0; i < robot.Joints.size(); ++i)
    if (static_cast<s32>(i) != head) {
      EXPECT_GT(robot.Joints[head].Y, robot.Joints[i].Y) << "joint " << mesh->getJointName(static_cast<u32>(i));
    }

  // Every pair of modes differs in the joints' positions, not only in one of them.
  const SPose* poses[] = {&jet, &walker, &robot};
  for (int a = 0; a < 3; ++a)
    for (int b = a + 1; b < 3; ++b) {
      int moved = 0;
      for (size_t i = 0; i < jet.Joints.size(); ++i)
        if (poses[a]->Joints[i].getDistanceFrom(poses[b]->Joints[i]) > 1.0f)
          ++moved;
      EXPECT_GE(moved, 5) << "modes " << a << " and " << b;
    }
}

TEST_P(CraftModelTest, MovesSmoothlyBetweenKeyFrames) {
  scene::ISkinnedMesh* mesh = load();
  ASSERT_NE(mesh, nullptr);
  const f32 length = poseAt(mesh, 3).Box.getExtent().Z;
  // Quarter-frame steps (50 ms at 5 frames per second): no part may jump, and the craft
  // keeps moving through both transformations.
  SPose previous = poseAt(mesh, 0);
  for (f32 frame = 0.25f; frame <= 19.0f; frame += 0.25f) {
    const SPose pose = poseAt(mesh, frame);
    const f32 step = maxDisplacement(previous, pose);
    EXPECT_LT(step, 0.2f * length) << "jump before frame " << frame;
    if (frame > 3.0f && frame <= 18.0f) {
      EXPECT_GT(step, 0.01f) << "no motion before frame " << frame;
    }
    previous = pose;
  }
}

INSTANTIATE_TEST_SUITE_P(Crafts, CraftModelTest,
                         ::testing::Values("models/animated/yf19.b3d", "models/animated/yf21.b3d"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).find("yf19") != std::string::npos ? "yf19" : "yf21";
                         });

} // namespace
