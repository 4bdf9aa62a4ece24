/*
 * Runs particle systems inside an Irrlicht scene on a null device whose timer is stopped, so time
 * passes just by the milliseconds a test asks for. A test fills a system with one burst, draws
 * frames through the scene manager, and then reads particle ages, the passes its probe system saw,
 * or the draws its recording renderer noted. Systems that share a renderer add their vertices to
 * that renderer's queue during the transparent pass, and the queue is drawn once afterwards. The
 * particle objects live in a global registry, which is emptied before the device goes.
 */
#include "particles/IRR/IRRRenderQueue.h"
#include "particles/SPK.h"

#include "support/DeviceFixtures.h"

#include <gtest/gtest.h>
#include <IrrlichtDevice.h>
#include <ISceneManager.h>

#include <vector>

using namespace SPK;

namespace {

//! Records the scene pass each draw happens in.
class CProbeSystem : public IRR::IRRSystem {
public:
  // Made without a parent, so a test adds it to the root node itself.
  CProbeSystem(irr::scene::ISceneManager* smgr) : IRR::IRRSystem(nullptr, smgr, false, -1) {}
  void render() override {
    Passes.push_back(SceneManager->getSceneNodeRenderPass());
    IRR::IRRSystem::render();
  }
  std::vector<irr::scene::E_SCENE_NODE_RENDER_PASS> Passes;
};

//! Quads of size 1 facing the camera, noting every draw: the scene pass it
//! comes in, and the queued vertices.
class CRecordingRenderer : public IRR::IRRRenderer {
public:
  explicit CRecordingRenderer(irr::scene::ISceneManager* smgr) : IRR::IRRRenderer(nullptr), _smgr(smgr) {}

  struct SDraw {
    irr::scene::E_SCENE_NODE_RENDER_PASS Pass;
    size_t Vertices;
    std::vector<float> Depths; //! z of each quad's first vertex
  };
  // Mutable because draw() is const and still has to note what it was given.
  mutable std::vector<SDraw> Draws;

  // The note is taken before the base class draws, since the queue is expected to be empty
  // afterwards.
  void draw(irr::video::IVideoDriver* driver) const override {
    SDraw d{_smgr->getSceneNodeRenderPass(), getQueuedVertices(irr::scene::EPT_TRIANGLES), {}};
    // Steps from quad to quad, four vertices at a time, through the first batch: 24 used vertices
    // give 6 depths.
    if (batchCount() > 0)
      for (size_t v = 0; v < batchAt(0).Used; v += 4)
        d.Depths.push_back(batchAt(0).Vertices[v].Pos.Z);
    Draws.push_back(d);
    IRR::IRRRenderer::draw(driver);
  }
  // These tests never copy a system that uses this renderer, so there is no copy to offer.
  Object* clone(CopyContext&) const override { return nullptr; }

protected:
  // Puts the four corners of a quad at the particle's own place, which is enough for the vertex
  // counts and depths read here.
  void fill(const Group& group, const IRR::SRenderContext& context) const override {
    irr::video::S3DVertex* out = extend(batch(0, materialFor(context), irr::scene::EPT_TRIANGLES),
                                        static_cast<size_t>(group.getNbParticles()) * 4);
    // A system's position reaches the vertices through the world matrix, so the noted depths tell
    // the systems apart.
    const IRR::SWorld world(context.World);
    for (unsigned i = 0; i < group.getNbParticles(); ++i, out += 4)
      for (int k = 0; k < 4; ++k)
        out[k].Pos = world.point(group.getPosition(i));
  }

private:
  irr::scene::ISceneManager* _smgr;
};

class IRRSystemTest : public test::NullDeviceTest {
protected:
  void SetUp() override {
    test::NullDeviceTest::SetUp();
    randomSeed = 5;
    _timer = _device->getTimer();
    // With the timer stopped, the clock moves just when frame() sets it, whatever the speed of the
    // machine.
    _timer->stop();
    _timer->setTime(1000);
    // The camera looks along +z from z = -10, so a larger z is farther away.
    _smgr->addCameraSceneNode(nullptr, irr::core::vector3df(0, 0, -10), irr::core::vector3df(0, 0, 0));
  }
  void TearDown() override {
    // The objects must go while the device still exists, hence before the base class tears it
    // down.
    ObjectRegistry::get().destroyAll();
    test::NullDeviceTest::TearDown();
  }

  //! One burst of count quads living life seconds, drawn by renderer (a quad renderer of its own if null).
  static void fill(IRR::IRRSystem* system, int count, float life, irr::IrrlichtDevice* device,
                   Renderer* renderer = nullptr) {
    Model* model = Model::create();
    model->setLifeTime(life, life);
    StaticEmitter* emitter = StaticEmitter::create();
    emitter->setZone(Sphere::create(Vector3D(), renderer ? 0.1f : 1.0f));
    emitter->setFlow(-1);
    emitter->setTank(count);
    Group* group = Group::create(model, static_cast<unsigned>(count));
    group->addEmitter(emitter);
    group->setRenderer(renderer ? renderer : IRR::IRRQuadRenderer::create(device));
    system->addGroup(group);
  }

  // Moves the clock first and then draws, so frame(0) shows a system with no time passed.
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
  // The three frames of 100 ms since age 0.5 are made up here, the one without updates and the
  // hidden one included: 0.5 + 3 * 0.1 = 0.8.
  EXPECT_NEAR(system->getGroup(0)->getAge(0), 0.8f, 1e-5f);
}

TEST_F(IRRSystemTest, DestroyableCopyLeavesSceneAndRegistryWhenDone) {
  IRR::IRRSystem* prototype = IRR::IRRSystem::create(nullptr, _smgr, false);
  fill(prototype, 5, 0.05f, _device);
  // The number of objects one filled system accounts for, used as the unit of the last check.
  const size_t registered = ObjectRegistry::get().getNbObjects();

  IRR::IRRSystem* kept = SPK_Copy(IRR::IRRSystem, prototype->getSPKID());
  IRR::IRRSystem* leaving = SPK_Copy(IRR::IRRSystem, prototype->getSPKID());
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(leaving, nullptr);
  leaving->setDestroyable(true);
  EXPECT_TRUE(SPK_Copy(IRR::IRRSystem, leaving->getSPKID())->isDestroyable()) << "the flag is copied";
  // The ID is kept because the system itself is gone by the time it is looked up.
  const SPK_ID leavingId = leaving->getSPKID();
  kept->setParent(_smgr->getRootSceneNode());
  leaving->setParent(_smgr->getRootSceneNode());
  // The camera and the two placed copies; the prototype has no parent.
  EXPECT_EQ(_smgr->getRootSceneNode()->getChildren().size(), 3u);

  frame(0);
  frame(10);
  EXPECT_EQ(_smgr->getRootSceneNode()->getChildren().size(), 3u) << "alive while particles live";
  // The particles live 0.05 s: at 10 ms they are still there, at 110 ms they are not.
  frame(100);
  EXPECT_EQ(_smgr->getRootSceneNode()->getChildren().size(), 2u);
  EXPECT_EQ(ObjectRegistry::get().findObject(leavingId), nullptr);
  EXPECT_EQ(kept->getParent(), _smgr->getRootSceneNode());
  EXPECT_EQ(kept->getNbParticles(), 0u);
  // Nothing is shared here: the prototype, the copy that stayed and the copy of the leaving one (never placed) remain.
  EXPECT_EQ(ObjectRegistry::get().getNbObjects(), 3 * registered);
}

TEST_F(IRRSystemTest, SystemsSharingARendererAreDrawnInOneBatchAfterTheTransparentPass) {
  CRecordingRenderer* renderer = new CRecordingRenderer(_smgr);
  renderer->addReference(); // the test's own
  std::vector<CProbeSystem*> systems;
  // Added neither near to far nor far to near, so the order of the batch cannot come from the
  // order of adding.
  for (float z : {5.0f, 50.0f, 20.0f}) {
    auto* system = new CProbeSystem(_smgr);
    fill(system, 2, 10.0f, _device, renderer);
    system->setPosition(irr::core::vector3df(0, 0, z));
    _smgr->getRootSceneNode()->addChild(system);
    systems.push_back(system);
  }
  frame(0);
  frame(16);
  for (CProbeSystem* system : systems)
    EXPECT_EQ(system->Passes.size(), 2u) << "every system renders in each frame";
  ASSERT_EQ(renderer->Draws.size(), 2u) << "one draw a frame for all of them";
  const CRecordingRenderer::SDraw& last = renderer->Draws.back();
  EXPECT_EQ(last.Pass, irr::scene::ESNRP_TRANSPARENT_EFFECT);
  EXPECT_EQ(last.Vertices, 3u * 2 * 4);
  ASSERT_EQ(last.Depths.size(), 6u);
  // The scene draws its transparent nodes from far to near; the batch keeps that order.
  const float farToNear[6] = {50, 50, 20, 20, 5, 5};
  // The tolerance leaves room for the zone of radius 0.1 in which the particles are born.
  for (size_t q = 0; q < 6; ++q)
    EXPECT_NEAR(last.Depths[q], farToNear[q], 0.5f) << "quad " << q;
  EXPECT_FALSE(renderer->hasQueued());

  // Drawn on its own, outside a scene's transparent pass, a system draws at once.
  systems[0]->render();
  ASSERT_EQ(renderer->Draws.size(), 3u);
  EXPECT_EQ(renderer->Draws.back().Vertices, 2u * 4);
  renderer->removeReference();
}

TEST_F(IRRSystemTest, ARendererThatGoesAwayLeavesNothingToDraw) {
  // A renderer queued and then destroyed before the scene's end is forgotten by the queue.
  CRecordingRenderer* renderer = new CRecordingRenderer(_smgr);
  renderer->addReference();
  IRR::IRRSystem* system = IRR::IRRSystem::create(_smgr->getRootSceneNode(), _smgr, false);
  fill(system, 3, 10.0f, _device, renderer);
  frame(0);
  ASSERT_FALSE(renderer->Draws.empty());
  system->updateParticles(0.01f);
  IRR::SRenderContext context;
  // Queued by hand outside a frame, so no end of a scene comes to draw it.
  renderer->queue(*system->getGroup(0), context);
  ASSERT_TRUE(renderer->hasQueued());
  system->remove();
  ObjectRegistry::get().destroyAll();
  renderer->removeReference();
  EXPECT_TRUE(IRR::IRRRenderQueue::get().empty());
}
