/*
 * Tests sprite animation: a sprite cuts a texture into a grid of frames, steps through a range of
 * them as elapsed time comes in, and reports when it has finished. The 2D sprite hands out source
 * rectangles, while the billboard sprite shifts the texture matrix of a scene node. A sprite list
 * updates its sprites and drops those that have finished. A last test covers the global holder of
 * the manager.
 */
#include "corvane/logging/ELogLevel.h"
#include "effects/CSpriteList.h"
#include "effects/CSpriteManager.h"
#include "support/DeviceFixtures.h"

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>
#include <gmock/gmock.h>
#include <IBillboardSceneNode.h>
#include <ITexture.h>

#include <memory>

namespace {

using namespace irr;

// The null driver's textures report no size; sprites need the sheet's size.
class CSheetTexture : public video::ITexture {
public:
  CSheetTexture(u32 width, u32 height) : ITexture("sheet"), _size(width, height) {}
  // There are no pixels behind this texture; the tests need only its size and its address.
  void* lock(video::E_TEXTURE_LOCK_MODE, u32) override { return nullptr; }
  void unlock() override {}
  const core::dimension2d<u32>& getOriginalSize() const override { return _size; }
  const core::dimension2d<u32>& getSize() const override { return _size; }
  video::E_DRIVER_TYPE getDriverType() const override { return video::EDT_NULL; }
  video::ECOLOR_FORMAT getColorFormat() const override { return video::ECF_A8R8G8B8; }
  // Four bytes a pixel, to agree with the A8R8G8B8 format: 1024 for a sheet 256 wide.
  u32 getPitch() const override { return _size.Width * 4; }
  void regenerateMipMapLevels(void*) override {}

private:
  core::dimension2d<u32> _size;
};

class SpriteManagerTest : public test::NullDeviceTest {
protected:
  void SetUp() override {
    NullDeviceTest::SetUp();
    _sheet = new CSheetTexture(256, 256);
    _manager = std::make_unique<CSpriteManager>(_device);
  }
  void TearDown() override {
    _manager.reset();
    NullDeviceTest::TearDown();
    // The fixture's own reference goes last, so the sheet outlives the manager and whatever the
    // base teardown releases.
    _sheet->drop();
  }

  // Calls update with each elapsed time and returns what the last call reported.
  static bool play(ISprite& sprite, std::initializer_list<u32> elapsed) {
    bool finished = false;
    for (u32 ms : elapsed)
      finished = sprite.update(ms);
    return finished;
  }

  CSheetTexture* _sheet = nullptr;
  std::unique_ptr<CSpriteManager> _manager;
};

TEST_F(SpriteManagerTest, LoadCutsTheSheetIntoAGridOfFrames) {
  std::unique_ptr<C2DSprite> sprite(_manager->create2DSprite(_sheet, 4, 4));
  EXPECT_EQ(sprite->getTexture(), _sheet);
  EXPECT_EQ(sprite->getFrameCount(), 16);
  EXPECT_EQ(sprite->getFirstFrame(), 0u);
  EXPECT_EQ(sprite->getLastFrame(), 15);
  EXPECT_EQ(sprite->getCurrentFrame(), 0);
  EXPECT_EQ(sprite->getFrameSize(), core::dimension2d<s32>(64, 64));
  EXPECT_EQ(sprite->getFrameDuration(), 20u);
  EXPECT_EQ(sprite->getPosition(), core::position2d<s32>(0, 0));

  // Frames run down a column, then down the next one.
  struct SCase {
    s32 Frame, X, Y;
  } cases[] = {{0, 0, 0}, {1, 0, 64}, {3, 0, 192}, {4, 64, 0}, {6, 64, 128}, {15, 192, 192}};
  // With 4 rows, the column is Frame / 4 and the row Frame % 4: frame 6 is column 1, row 2, so x
  // is 64 and y is 128.
  for (const SCase& c : cases)
    EXPECT_EQ(sprite->getFrameRect(c.Frame), core::rect<s32>(c.X, c.Y, c.X + 64, c.Y + 64)) << c.Frame;
}

TEST_F(SpriteManagerTest, NullTextureLeavesTheSpriteUnloaded) {
  std::unique_ptr<C2DSprite> sprite(_manager->create2DSprite(nullptr, 4, 4));
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getTexture(), nullptr);
  EXPECT_EQ(sprite->getFrameCount(), 0);
  EXPECT_FALSE(sprite->load(nullptr, 2, 2));
  EXPECT_EQ(sprite->getFrameCount(), 0);
  sprite->draw(_driver); // nothing to draw, and no grid to divide by

  // The scene node is made even without a texture. One full duration finishes the sprite, so it
  // would not linger in a list that waits for its end.
  std::unique_ptr<CBillboardSprite> billboard(_manager->createBillboardSprite(nullptr, 4, 4));
  EXPECT_EQ(billboard->getFrameCount(), 0);
  EXPECT_EQ(billboard->getBillboard()->getMaterial(0).getTexture(0), nullptr);
  EXPECT_TRUE(billboard->update(20)) << "a single frame that has been shown finishes";
}

TEST_F(SpriteManagerTest, FrameCountAndRangeAreKeptInsideTheGrid) {
  C2DSprite sprite;
  ASSERT_TRUE(sprite.load(_sheet, 4, 4));
  struct SCase {
    s32 First, Last;
    u32 WantFirst;
    s32 WantLast;
  } ranges[] = {{2, 9, 2, 9}, {-5, 99, 0, 15}, {12, 3, 12, 3}, {20, -1, 15, 0}};
  // Each end is clamped to 0..15 on its own and the two are not swapped: 20 and -1 become 15 and
  // 0, a backward range. Setting a range also moves the current frame to its start.
  for (const SCase& c : ranges) {
    sprite.setFrameRange(c.First, c.Last);
    EXPECT_EQ(sprite.getFirstFrame(), c.WantFirst) << c.First;
    EXPECT_EQ(sprite.getLastFrame(), c.WantLast) << c.Last;
    EXPECT_EQ(sprite.getCurrentFrame(), static_cast<s32>(c.WantFirst));
  }

  // Each side of the grid counts as at least 1, so 0 by 0 gives 1 frame and -3 by 5 gives 1 * 5 =
  // 5.
  sprite.setFrameCount(0, 0);
  EXPECT_EQ(sprite.getFrameCount(), 1);
  sprite.setFrameCount(-3, 5);
  EXPECT_EQ(sprite.getFrameCount(), 5);
}

TEST_F(SpriteManagerTest, FramesStepOnceEveryFrameDuration) {
  C2DSprite sprite;
  ASSERT_TRUE(sprite.load(_sheet, 2, 2));

  // Elapsed times add up: three steps of 5 make 15, short of the 20 ms duration, and the fourth
  // reaches it exactly, which is enough to step.
  EXPECT_FALSE(play(sprite, {5, 5, 5}));
  EXPECT_EQ(sprite.getCurrentFrame(), 0);
  EXPECT_FALSE(sprite.update(5));
  EXPECT_EQ(sprite.getCurrentFrame(), 1);

  // A long step advances one frame only and forgets the rest.
  EXPECT_FALSE(sprite.update(45));
  EXPECT_EQ(sprite.getCurrentFrame(), 2);
  // Had the 25 ms left over from the long step been kept, these 19 would have stepped the frame.
  // The step comes only at 19 + 1, so the timer restarted from zero.
  EXPECT_FALSE(sprite.update(19));
  EXPECT_EQ(sprite.getCurrentFrame(), 2);
  EXPECT_FALSE(sprite.update(1));
  EXPECT_EQ(sprite.getCurrentFrame(), 3);

  // The last frame is shown for a whole duration, then the sprite has finished.
  EXPECT_FALSE(sprite.update(19));
  EXPECT_TRUE(sprite.update(1));
  EXPECT_EQ(sprite.getCurrentFrame(), 3);
  EXPECT_TRUE(sprite.update(20)) << "a finished sprite stays finished";
}

TEST_F(SpriteManagerTest, BackwardRangeAndSingleFrame) {
  C2DSprite sprite;
  ASSERT_TRUE(sprite.load(_sheet, 4, 4));
  sprite.setFrameRange(3, 1);
  EXPECT_FALSE(sprite.update(20));
  EXPECT_EQ(sprite.getCurrentFrame(), 2);
  EXPECT_FALSE(sprite.update(20));
  EXPECT_EQ(sprite.getCurrentFrame(), 1);
  EXPECT_TRUE(sprite.update(20));

  // A new range also restarts a sprite that had finished: it reports false again until its single
  // frame has had 20 ms.
  sprite.setFrameRange(0, 0);
  EXPECT_FALSE(sprite.update(19));
  EXPECT_TRUE(sprite.update(1));
}

TEST_F(SpriteManagerTest, BillboardShowsTheFrameThroughItsTextureMatrix) {
  std::unique_ptr<CBillboardSprite> sprite(_manager->createBillboardSprite(_sheet, 4, 4));
  scene::IBillboardSceneNode* billboard = sprite->getBillboard();
  ASSERT_NE(billboard, nullptr);
  EXPECT_EQ(billboard->getParent(), _smgr->getRootSceneNode());
  EXPECT_EQ(billboard->getPosition(), core::vector3df(0, 0, 0));
  EXPECT_EQ(billboard->getSize(), core::dimension2d<f32>(3.f, 3.f));
  video::SColor top, bottom;
  billboard->getColor(top, bottom);
  EXPECT_EQ(top, video::SColor(255, 255, 255, 255));
  EXPECT_EQ(bottom, video::SColor(255, 255, 255, 255));
  const video::SMaterial& material = billboard->getMaterial(0);
  EXPECT_EQ(material.getTexture(0), _sheet);
  EXPECT_EQ(material.MaterialType, video::EMT_TRANSPARENT_ALPHA_CHANNEL);
  EXPECT_FALSE(material.Lighting);

  // This refers to the matrix inside the node's material, so the loop further down sees each
  // update without fetching it again.
  const core::matrix4& m = material.getTextureMatrix(0);
  const f32 loaded[16] = {0.25f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 16; ++i)
    EXPECT_FLOAT_EQ(m[i], loaded[i]) << i;

  // Each update shows the frame that was current before its step: u from b, v from a.
  struct SStep {
    s32 Shown;
    f32 U, V;
  } steps[] = {{0, 0.f, 0.f}, {1, 0.f, 0.25f}, {2, 0.f, 0.5f}, {3, 0.f, 0.75f}, {4, 0.25f, 0.f}, {5, 0.25f, 0.25f}};
  // Frame 4 is column 1, row 0, so u is 1 * 0.25 and v is 0. The update that shows it has already
  // moved the counter on to 5, so the matrix lags the counter by one frame.
  for (const SStep& s : steps) {
    ASSERT_EQ(sprite->getCurrentFrame(), s.Shown);
    EXPECT_FALSE(sprite->update(20));
    EXPECT_FLOAT_EQ(m[8], s.U) << s.Shown;
    EXPECT_FLOAT_EQ(m[9], s.V) << s.Shown;
    EXPECT_FLOAT_EQ(m[0], 0.25f);
    EXPECT_FLOAT_EQ(m[5], 0.25f);
  }
}

TEST_F(SpriteManagerTest, DestroyingABillboardSpriteRemovesItsNode) {
  const u32 before = _smgr->getRootSceneNode()->getChildren().size();
  CBillboardSprite* sprite = _manager->createBillboardSprite(_sheet, 2, 2);
  EXPECT_EQ(_smgr->getRootSceneNode()->getChildren().size(), before + 1);
  // The scene graph holds its own reference to the node, so the sprite must remove it or the
  // billboard would stay in the scene.
  delete sprite;
  EXPECT_EQ(_smgr->getRootSceneNode()->getChildren().size(), before);
}

TEST_F(SpriteManagerTest, SpritesThatFinishTogetherLeaveTheListTogether) {
  // Sprites with 2, 3, 2, 4 and 2 frames: the first, third and last finish in the second update.
  const s32 lastFrames[] = {1, 2, 1, 3, 1};
  CSpriteList list;
  C2DSprite* sprites[5];
  for (int i = 0; i < 5; ++i) {
    sprites[i] = _manager->create2DSprite(_sheet, 4, 4);
    sprites[i]->setFrameRange(0, lastFrames[i]);
    list.add(sprites[i]);
  }

  // Every step is a full duration, so a sprite with n frames finishes in update n.
  list.update(20);
  EXPECT_EQ(list.size(), 5u);
  EXPECT_TRUE(records().empty());

  // Sprites 0, 2 and 4 finish in one pass, at the front, in the middle and at the end, so one
  // removal must not make the list miss another. From here on only sprites still in the list are
  // looked up.
  list.update(20);
  EXPECT_EQ(list.size(), 2u);
  EXPECT_TRUE(list.contains(sprites[1]));
  EXPECT_TRUE(list.contains(sprites[3]));
  EXPECT_EQ(texts(cvn::Notice), std::vector<std::string>(3, "sprite To Remove"));

  list.update(20);
  EXPECT_EQ(list.size(), 1u);
  EXPECT_TRUE(list.contains(sprites[3]));
  list.draw(_driver);
}

TEST(SpriteManagerHolderTest, HolderKeepsTheManagerUntilReplaced) {
  EXPECT_EQ(getSpriteManager(), nullptr);
  auto first = boost::make_shared<CSpriteManager>(nullptr);
  boost::weak_ptr<CSpriteManager> watch = first;
  setSpriteManager(first);
  // With the test's own reference gone, only the holder can keep the manager alive; the weak
  // pointer watches without adding to the count.
  first.reset();
  EXPECT_FALSE(watch.expired());
  EXPECT_EQ(getSpriteManager(), watch.lock());

  setSpriteManager(boost::make_shared<CSpriteManager>(nullptr));
  EXPECT_TRUE(watch.expired());
  EXPECT_NE(getSpriteManager(), nullptr);
  // The holder is shared by the whole process, so it is emptied again for the null check at the
  // start to hold on a repeated run.
  setSpriteManager(boost::shared_ptr<CSpriteManager>());
}

} // namespace
