// The transformer against a node that refuses frame loops, which the library's own
// animated node never does.
#include "corvane/logging/ELogLevel.h"
#include "entities/CWalkyrieYF19.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>
#include <IAnimatedMeshSceneNode.h>
#include <ISceneManager.h>
#include <IShadowVolumeSceneNode.h>

namespace {

using namespace irr;
using testing::_;
using testing::ElementsAre;
using testing::InSequence;
using testing::NiceMock;
using testing::Return;

// Mocks the calls that set up a frame loop or report on it, so a test can script their results and
// check arguments and order. The other overrides are inert stubs, there so that the class can be
// instantiated.
class CMockAnimatedNode : public scene::IAnimatedMeshSceneNode {
public:
  // With no parent and no scene manager the node joins no scene, so it can live on the stack of a
  // test.
  CMockAnimatedNode() : IAnimatedMeshSceneNode(nullptr, nullptr, -1) {}

  MOCK_METHOD(void, setCurrentFrame, (f32), (override));
  MOCK_METHOD(bool, setFrameLoop, (s32, s32), (override));
  MOCK_METHOD(void, setAnimationSpeed, (f32), (override));
  MOCK_METHOD(f32, getAnimationSpeed, (), (const, override));
  MOCK_METHOD(f32, getFrameNr, (), (const, override));
  MOCK_METHOD(s32, getStartFrame, (), (const, override));
  MOCK_METHOD(s32, getEndFrame, (), (const, override));
  MOCK_METHOD(void, setLoopMode, (bool), (override));
  MOCK_METHOD(void, setAnimationEndCallback, (scene::IAnimationEndCallBack*), (override));

  void render() override {}
  const core::aabbox3d<f32>& getBoundingBox() const override { return _box; }
  scene::IShadowVolumeSceneNode* addShadowVolumeSceneNode(const scene::IMesh*, s32, bool, f32) override {
    return nullptr;
  }
  scene::IBoneSceneNode* getJointNode(const c8*) override { return nullptr; }
  scene::IBoneSceneNode* getJointNode(u32) override { return nullptr; }
  u32 getJointCount() const override { return 0; }
  bool setMD2Animation(scene::EMD2_ANIMATION_TYPE) override { return false; }
  bool setMD2Animation(const c8*) override { return false; }
  bool getLoopMode() const override { return false; }
  void setReadOnlyMaterials(bool) override {}
  bool isReadOnlyMaterials() const override { return false; }
  void setMesh(scene::IAnimatedMesh*) override {}
  scene::IAnimatedMesh* getMesh() override { return nullptr; }
  const scene::SMD3QuaternionTag* getMD3TagTransformation(const core::stringc&) override { return nullptr; }
  void setJointMode(scene::E_JOINT_UPDATE_ON_RENDER) override {}
  void setTransitionTime(f32) override {}
  void animateJoints(bool) override {}
  void setRenderFromIdentity(bool) override {}
  scene::ISceneNode* clone(scene::ISceneNode*, scene::ISceneManager*) override { return nullptr; }

private:
  // Backs the reference that getBoundingBox returns, which must outlive the call.
  core::aabbox3d<f32> _box;
};

class TransformerNodeTest : public test::LoggedTest {};

TEST_F(TransformerNodeTest, RefusedFrameLoopIsLoggedAndNothingStarts) {
  NiceMock<CMockAnimatedNode> node;
  CWalkyrieYF19 craft;
  // The fraction shows how the craft gets a whole frame: 18 is expected below, so 18.7 is cut off,
  // not rounded to 19.
  ON_CALL(node, getFrameNr()).WillByDefault(Return(18.7f));
  {
    // The order is part of the check. Target frame 3 lies below 18, hence the speed of -5, and the
    // speed comes before the loop because a real Irrlicht node picks the end to start from by the
    // sign of its current speed.
    InSequence order;
    EXPECT_CALL(node, setLoopMode(false));
    EXPECT_CALL(node, setAnimationEndCallback(&craft));
    EXPECT_CALL(node, setAnimationSpeed(-5.f));
    EXPECT_CALL(node, setFrameLoop(18, 3)).WillOnce(Return(false));
  }
  craft.init(&node, EWM_MODE_0);

  // The callback was already registered when the loop was refused, yet the craft must count as
  // finished, with progress 1.
  EXPECT_FALSE(craft.isTransforming());
  EXPECT_EQ(craft.getTransformationProgress(), 1.f);
  ASSERT_EQ(records().size(), 1u);
  EXPECT_EQ(records()[0].Level, cvn::Warning);
  EXPECT_THAT(records()[0].Texts, ElementsAre("setFrameLoop returned false for animation", "18", " to ", "3"));
  // Drops the fulfilled expectations, which a repeated call would exceed, but keeps the ON_CALL
  // default, so the node still reports 18.7 below.
  testing::Mock::VerifyAndClearExpectations(&node);

  // A refused loop also refuses the transformation.
  EXPECT_CALL(node, setFrameLoop(18, 12)).WillOnce(Return(false));
  EXPECT_FALSE(craft.transformTo(EWM_MODE_1));
  EXPECT_EQ(records().size(), 2u);
}

} // namespace
