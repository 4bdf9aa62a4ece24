#include "particles/SPK.h"

#include "support/DeviceFixtures.h"

#include <gtest/gtest.h>

using namespace SPK;

namespace {

//! Records the scene pass each draw happens in.
class CProbeSystem : public IRR::IRRSystem {
public:
  CProbeSystem(irr::scene::ISceneManager* smgr) : IRR::IRRSystem(nullptr, smgr, false, -1) {}
  void render() override {
    Passes.push_back(SceneManager->getSceneNodeRenderPass());
    IRR::IRRSystem::render();
  }
  std::vector<irr::scene::E_SCENE_NODE_RENDER_PASS> Passes;
};

class IRRSystemTest : public test::NullDeviceTest {
protected:
  void SetUp() override {
    test::NullDeviceTest::SetUp();
    randomSeed = 5;
    _timer = _device->getTimer();
    _timer->stop();
    _timer->setTime(1000);
    _smgr->addCameraSceneNode(nullptr, irr::core::vector3df(0, 0, -10), irr::core::vector3df(0, 0, 0));
  }
  void TearDown() override {
    ObjectRegistry::get().destroyAll();
    test::NullDeviceTest::TearDown();
  }

  //! One burst of count quads living life seconds.
  static void fill(IRR::IRRSystem* system, int count, float life, irr::IrrlichtDevice* device) {
    Model* model = Model::create();
    model->setLifeTime(life, life);
    StaticEmitter* emitter = StaticEmitter::create();
    emitter->setZone(Sphere::create(Vector3D(), 1.0f));
    emitter->setFlow(-1);
    emitter->setTank(count);
    Group* group = Group::create(model, static_cast<unsigned>(count));
    group->addEmitter(emitter);
    group->setRenderer(IRR::IRRQuadRenderer::create(device));
    system->addGroup(group);
  }

  void frame(irr::u32 ms) {
    _timer->setTime(_timer->getTime() + ms);
    _driver->beginScene(true, true, irr::video::SColor(0));
    _smgr->drawAll();
    _driver->endScene();
  }

  irr::ITimer* _timer = nullptr;
};

} // namespace

TEST_F(IRRSystemTest, SimulatesOnItsOwnAnimationAndDrawsInTheTransparentPass) {
  auto* system = new CProbeSystem(_smgr);
  fill(system, 30, 1.0f, _device);
  _smgr->getRootSceneNode()->addChild(system);
  frame(0);
  EXPECT_EQ(system->getNbParticles(), 30u) << "the first animation emits with no time passed";
  frame(500);
  EXPECT_NEAR(system->getGroup(0)->getAge(0), 0.5f, 1e-5f);
  ASSERT_FALSE(system->Passes.empty());
  for (auto pass : system->Passes)
    EXPECT_EQ(pass, irr::scene::ESNRP_TRANSPARENT);
  EXPECT_EQ(_driver->getPrimitiveCountDrawn(), 60u) << "two triangles per particle";

  system->setAutoUpdateEnabled(false, false);
  frame(100);
  EXPECT_NEAR(system->getGroup(0)->getAge(0), 0.5f, 1e-5f);

  system->setAutoUpdateEnabled(true, true);
  system->setVisible(false);
  frame(100);
  EXPECT_NEAR(system->getGroup(0)->getAge(0), 0.5f, 1e-5f) << "hidden, it waits";
  system->setVisible(true);
  frame(100);
  EXPECT_NEAR(system->getGroup(0)->getAge(0), 0.8f, 1e-5f);
}

TEST_F(IRRSystemTest, DestroyableCopyLeavesSceneAndRegistryWhenDone) {
  IRR::IRRSystem* prototype = IRR::IRRSystem::create(nullptr, _smgr, false);
  fill(prototype, 5, 0.05f, _device);
  const size_t registered = ObjectRegistry::get().getNbObjects();

  IRR::IRRSystem* kept = SPK_Copy(IRR::IRRSystem, prototype->getSPKID());
  IRR::IRRSystem* leaving = SPK_Copy(IRR::IRRSystem, prototype->getSPKID());
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(leaving, nullptr);
  leaving->setDestroyable(true);
  EXPECT_TRUE(SPK_Copy(IRR::IRRSystem, leaving->getSPKID())->isDestroyable()) << "the flag is copied";
  const SPK_ID leavingId = leaving->getSPKID();
  kept->setParent(_smgr->getRootSceneNode());
  leaving->setParent(_smgr->getRootSceneNode());
  EXPECT_EQ(_smgr->getRootSceneNode()->getChildren().size(), 3u);

  frame(0);
  frame(10);
  EXPECT_EQ(_smgr->getRootSceneNode()->getChildren().size(), 3u) << "alive while particles live";
  frame(100);
  EXPECT_EQ(_smgr->getRootSceneNode()->getChildren().size(), 2u);
  EXPECT_EQ(ObjectRegistry::get().findObject(leavingId), nullptr);
  EXPECT_EQ(kept->getParent(), _smgr->getRootSceneNode());
  EXPECT_EQ(kept->getNbParticles(), 0u);
  // Nothing is shared here: the prototype, the copy that stayed and the copy of the leaving one (never placed) remain.
  EXPECT_EQ(ObjectRegistry::get().getNbObjects(), 3 * registered);
}
