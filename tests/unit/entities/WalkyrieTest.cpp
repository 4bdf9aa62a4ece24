/*
 * Runs CWalkyrieYF19 through its transformations on a real Irrlicht animated node, with a
 * simulated clock. Most tests call init, then advance or finish; these pass the clock to the
 * node's OnAnimate, which moves the frame and, once past the end of the loop, calls back into the
 * craft. The checks read the node's loop, the craft's state and the captured log, which is cleared
 * where only the records of the next step count. The last test blends mode descriptions without a
 * device or a craft.
 */
#include "corvane/logging/ELogLevel.h"
#include "entities/CWalkyrieYF19.h"
#include "support/DeviceFixtures.h"

#include <gmock/gmock.h>
#include <IAnimatedMeshSceneNode.h>
#include <ISceneManager.h>

#include <string>

using irr::s32;
using testing::ElementsAre;

namespace {

// A skinned mesh with one joint keyed at every frame from 0 to 20, so that the
// craft's key frames 3, 12 and 18 all lie inside the animation.
irr::scene::IAnimatedMeshSceneNode* addAnimatedNode(irr::scene::ISceneManager* smgr) {
  irr::scene::ISkinnedMesh* mesh = smgr->createSkinnedMesh();
  irr::scene::ISkinnedMesh::SJoint* joint = mesh->addJoint();
  joint->Name = "root";
  for (s32 frame = 0; frame <= 20; ++frame) {
    irr::scene::ISkinnedMesh::SPositionKey* key = mesh->addPositionKey(joint);
    key->frame = static_cast<irr::f32>(frame);
    key->position.set(0.f, static_cast<irr::f32>(frame), 0.f);
  }
  // Has to follow the keys and precede the node: it works out the animation length from the keys,
  // and the node limits its frame loops to that length.
  mesh->finalize();
  irr::scene::IAnimatedMeshSceneNode* node = smgr->addAnimatedMeshSceneNode(mesh);
  // Gives up the creator's reference; the node holds its own.
  mesh->drop();
  return node;
}

class WalkyrieTest : public test::NullDeviceTest {
protected:
  void SetUp() override {
    NullDeviceTest::SetUp();
    _node = addAnimatedNode(_smgr);
    ASSERT_NE(_node, nullptr);
    ASSERT_EQ(_node->getFrameNr(), 0.f);
    _craft = new CWalkyrieYF19;
    _node->OnAnimate(_clock); // the node's first animation only starts its clock
  }
  void TearDown() override {
    // A craft that is still transforming, as at the end of the start handler test, is also held by
    // the node, so this gives up just the test's own reference.
    _craft->drop();
    NullDeviceTest::TearDown();
  }

  // Lets the node animate for ms milliseconds (200 ms is one frame at 5 frames per second).
  void advance(irr::u32 ms) {
    _clock += ms;
    _node->OnAnimate(_clock);
  }
  // Plays the current transformation to its end.
  void finish() {
    // The cap of 100 steps, far above the 18 frames of the longest run, turns an animation that
    // does not end into a failure instead of a hang.
    for (int i = 0; i < 100 && _craft->isTransforming(); ++i)
      advance(200);
    // A failure here returns from finish alone; the calling test goes on.
    ASSERT_FALSE(_craft->isTransforming());
  }

  irr::scene::IAnimatedMeshSceneNode* _node = nullptr;
  CWalkyrieYF19* _craft = nullptr;
  irr::u32 _clock = 1000;
};

TEST_F(WalkyrieTest, InitPlaysForwardToTheModeFrameAndFinishes) {
  _craft->init(_node, EWM_MODE_1);
  EXPECT_EQ(_craft->getNode(), _node);
  EXPECT_TRUE(_craft->isTransforming());
  EXPECT_FALSE(_node->getLoopMode());
  EXPECT_FLOAT_EQ(_node->getAnimationSpeed(), 5.f);
  EXPECT_EQ(_node->getStartFrame(), 0);
  EXPECT_EQ(_node->getEndFrame(), 12);
  EXPECT_EQ(_craft->getReferenceCount(), 2) << "the node holds the craft while it transforms";

  for (s32 frame = 0; frame <= 12; ++frame) {
    SCOPED_TRACE(frame);
    if (frame == 12)
      _node->setCurrentFrame(12.f); // stepping lands a hair past the end and finishes at once
    EXPECT_NEAR(_node->getFrameNr(), frame, 1e-4);
    // Both ends count, so 0 to 12 is 13 frames: frame 0 gives 1/13, and frame 12 gives 1 while the
    // craft is still transforming.
    EXPECT_NEAR(_craft->getTransformationProgress(), (frame + 1) / 13.f, 1e-5);
    EXPECT_TRUE(_craft->isTransforming());
    // Frames 0 to 10 step on by 200 ms each, which reaches 11; 12 is then set by hand. With 0 ms
    // the node stays exactly on its end frame, which does not yet count as finished.
    advance(frame < 11 ? 200 : 0);
  }
  EXPECT_EQ(texts(cvn::Notice).size(), 0u);

  advance(200);
  EXPECT_FALSE(_craft->isTransforming());
  EXPECT_EQ(_craft->getTransformationProgress(), 1.f);
  EXPECT_EQ(_node->getFrameNr(), 12.f);
  EXPECT_EQ(_craft->getReferenceCount(), 1) << "the end callback was cleared";
  EXPECT_EQ(_craft->currentMode(), EWM_MODE_1);
  ASSERT_EQ(records().size(), 1u);
  EXPECT_EQ(records()[0].Level, cvn::Notice);
  EXPECT_THAT(records()[0].Texts, ElementsAre("IMultiMode transformation finished. Current mode [", "0", "]"));

  // Nothing more happens when the node keeps animating.
  advance(1000);
  EXPECT_EQ(records().size(), 1u);
}

TEST_F(WalkyrieTest, TransformingBackwardsRunsTheLoopFromTheEnd) {
  _craft->init(_node, EWM_MODE_2);
  finish();
  ASSERT_EQ(_node->getFrameNr(), 18.f);
  clearLog();

  ASSERT_TRUE(_craft->transformTo(EWM_MODE_1));
  ASSERT_EQ(records().size(), 1u);
  EXPECT_THAT(records()[0].Texts, ElementsAre("Targetting mode [", "] -- Frame [", "12", "]"));
  // The node keeps the lower frame as the start, so the direction shows in the sign of the speed
  // alone.
  EXPECT_FLOAT_EQ(_node->getAnimationSpeed(), -5.f);
  EXPECT_EQ(_node->getStartFrame(), 12);
  EXPECT_EQ(_node->getEndFrame(), 18);

  for (s32 frame = 18; frame >= 12; --frame) {
    SCOPED_TRACE(frame);
    if (frame == 12)
      _node->setCurrentFrame(12.f);
    EXPECT_NEAR(_node->getFrameNr(), frame, 1e-4);
    EXPECT_NEAR(_craft->getTransformationProgress(), (19 - frame) / 7.f, 1e-5);
    EXPECT_TRUE(_craft->isTransforming());
    advance(frame > 13 ? 200 : 0);
  }
  advance(200);
  EXPECT_FALSE(_craft->isTransforming());
  EXPECT_EQ(_node->getFrameNr(), 12.f);
  EXPECT_TRUE(logged(cvn::Notice, "IMultiMode transformation finished. Current mode [0]"));
}

TEST_F(WalkyrieTest, TransformingToTheFrameShownIsRefused) {
  _craft->init(_node, EWM_MODE_1);
  finish();
  clearLog();

  EXPECT_FALSE(_craft->transformTo(EWM_MODE_1));
  EXPECT_FALSE(_craft->isTransforming());
  // The refusal leaves the node untouched: speed and loop are still those of the finished run from
  // 0 to 12.
  EXPECT_FLOAT_EQ(_node->getAnimationSpeed(), 5.f);
  EXPECT_EQ(_node->getStartFrame(), 0);
  EXPECT_EQ(_node->getEndFrame(), 12);
  ASSERT_EQ(records().size(), 1u);
  EXPECT_EQ(records()[0].Level, cvn::Warning);
  EXPECT_THAT(records()[0].Texts, ElementsAre("Frames are equal"));
}

TEST_F(WalkyrieTest, TheStartHandlerHearsEveryTransformationThatStartsAndNoRefusedOne) {
  int started = 0;
  _craft->setOnTransformationStart([&started] { ++started; });
  _craft->init(_node, EWM_MODE_1);
  EXPECT_EQ(started, 1);
  finish();
  EXPECT_EQ(started, 1) << "the end is not a start";
  EXPECT_FALSE(_craft->transformTo(EWM_MODE_1));
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(_craft->transformTo(EWM_MODE_2));
  EXPECT_EQ(started, 2);
  _craft->setOnTransformationStart(nullptr);
  // Starts before the run to frame 18 has ended, so a running transformation can be replaced; with
  // the handler removed the count stays at 2.
  EXPECT_TRUE(_craft->transformTo(EWM_MODE_0));
  EXPECT_EQ(started, 2);
}

TEST_F(WalkyrieTest, SingleModeListHasNoNextOrPreviousMode) {
  _craft->init(_node, EWM_MODE_1);
  finish();
  clearLog();

  EXPECT_FALSE(_craft->nextMode());
  EXPECT_FALSE(_craft->previousMode());
  EXPECT_FALSE(_craft->isTransforming());
  EXPECT_EQ(_node->getFrameNr(), 12.f);
  EXPECT_EQ(_node->getStartFrame(), 0);
  EXPECT_EQ(_node->getEndFrame(), 12);
  // Not even the equal-frames warning that transformTo logs for the mode already shown.
  EXPECT_TRUE(records().empty());
  EXPECT_EQ(_craft->currentMode(), EWM_MODE_1);
  EXPECT_EQ(_craft->targetMode(), EWM_MODE_1);
}

TEST_F(WalkyrieTest, ResetModesPlaysToTheNewModeAndKeepsTheIndices) {
  _craft->init(_node, EWM_MODE_1);
  finish();
  _craft->resetModes(EWM_MODE_0);
  EXPECT_TRUE(_craft->isTransforming());
  EXPECT_FLOAT_EQ(_node->getAnimationSpeed(), -5.f);
  EXPECT_EQ(_node->getStartFrame(), 3);
  EXPECT_EQ(_node->getEndFrame(), 12);
  // The new mode counts as current at once, not when frame 3 is reached.
  EXPECT_EQ(_craft->currentMode(), EWM_MODE_0);
  finish();
  EXPECT_EQ(_node->getFrameNr(), 3.f);
}

TEST_F(WalkyrieTest, DescriptionReachesRowZeroExactlyWhenTheAnimationEnds) {
  _craft->init(_node, EWM_MODE_0);
  EXPECT_TRUE(_craft->updateDescription());
  finish();

  EXPECT_FALSE(_craft->updateDescription());
  const SModeDescription& row = IWalkyrie::_modeTable[0];
  const SModeDescription& own = *_craft;
  for (irr::u32 i = 0; i < SModeDescription::RateCount; ++i)
    EXPECT_EQ(own.getRate(i), row.rates[i]) << i;
  EXPECT_EQ(own.range, 3.f);
  EXPECT_EQ(own.cameraOffset, irr::core::vector3df(0.f, 20.f, -50.f));
  // What blending does not touch stays as constructed.
  irr::f32 limit = -1.f, bankLimit = -1.f;
  own.getLimits(limit, bankLimit);
  EXPECT_EQ(limit, 0.f);
  EXPECT_EQ(bankLimit, 0.f);
  EXPECT_EQ(own.getKeyFrame(), 0);
  EXPECT_EQ(own.auxValue, 0.f);
}

TEST_F(WalkyrieTest, ModesMapToTableRowsAndTheirKeyFrames) {
  // Modes 0 to 2 have a row each; 3, -1 and 99 fall back to row 0 and its frame 3. The lookups
  // need no node, so init is not called.
  struct SCase {
    int Mode;
    s32 Row;
    s32 Frame;
  } cases[] = {{0, 0, 3}, {1, 1, 12}, {2, 2, 18}, {3, 0, 3}, {-1, 0, 3}, {99, 0, 3}};
  for (const SCase& c : cases) {
    const EWalkyrieMode mode = static_cast<EWalkyrieMode>(c.Mode);
    EXPECT_EQ(_craft->modeIndex(mode), c.Row) << c.Mode;
    EXPECT_EQ(_craft->frameForMode(mode), c.Frame) << c.Mode;
  }
}

TEST_F(WalkyrieTest, NullNodeIsAPreconditionViolation) {
  // The statement runs in a child process, so the abort leaves this one alone. It needs a build
  // with assert enabled, that is, without NDEBUG.
  EXPECT_DEATH(_craft->setNode(nullptr), "src/entities/ITransformer.cpp:[0-9]+: .*Assertion `node' failed");
}

TEST(ModeDescriptionTest, BlendMixesRatesRangeAndCameraOnly) {
  IWalkyrie::initModeTable();
  const SModeDescription& from = IWalkyrie::_modeTable[0];
  const SModeDescription& to = IWalkyrie::_modeTable[2];
  SModeDescription d;
  // Key frame 7 belongs to neither row (they have 3 and 18), so a blend that overwrote it would
  // show.
  d.setKeyFrame(7, 1.f).setLimits(2.f, 4.f);
  d.blend(0.25f, from, to);

  const irr::f32 expected[] = {0.45f, 1.8f, 0.3f, 0.975f, 1.575f, 0.35f};
  for (irr::u32 i = 0; i < SModeDescription::RateCount; ++i)
    EXPECT_NEAR(d.getRate(i), expected[i], 1e-6) << i;
  // Range 3 and camera Y 20 are also the values of row 0, so the mixing shows in the rates and in
  // Z, which moves from -50 to -42.5.
  EXPECT_NEAR(d.range, 3.f, 1e-6);
  EXPECT_NEAR(d.cameraOffset.X, 0.f, 1e-6);
  EXPECT_NEAR(d.cameraOffset.Y, 20.f, 1e-6);
  EXPECT_NEAR(d.cameraOffset.Z, -42.5f, 1e-6);
  EXPECT_EQ(d.getKeyFrame(), 7);
  EXPECT_EQ(d.auxValue, 1.f);
  EXPECT_EQ(d.limit, 2.f);
  EXPECT_EQ(d.bankLimit, 4.f);

  // Filling the table again leaves it as it was; rows 3 to 5 stay empty.
  IWalkyrie::initModeTable();
  EXPECT_EQ(IWalkyrie::_modeTable[2].getKeyFrame(), 18);
  EXPECT_EQ(IWalkyrie::_modeTable[2].limit, 80.f);
  EXPECT_EQ(IWalkyrie::_modeTable[3].getKeyFrame(), 0);
  EXPECT_EQ(IWalkyrie::_modeTable[5].getRate(1), 0.f);
}

} // namespace
