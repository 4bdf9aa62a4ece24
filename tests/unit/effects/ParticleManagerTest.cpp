/*
 * Checks the particle manager from its engine settings to the systems it copies from two
 * prototypes, an explosion and a fountain. The tests read copies back and step them by hand with
 * updateParticles, without placing them in the scene. The last test turns whole systems into text
 * with CDescription and compares them with recorded strings, then seeds the random generator and
 * compares the first step as well. Prototypes and copies live in the global object registry, which
 * the fixture empties after each test.
 */
#include "effects/CParticleManager.h"

#include "particles/SPK.h"
#include "support/DeviceFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

using namespace SPK;

namespace {

class ParticleManagerTest : public test::NullDeviceTest {
protected:
  // Runs for tests that never created the held manager or have already reset it, so the reset must
  // accept having nothing to do. The base class comes last, so the particle objects are gone
  // before it releases what it set up.
  void TearDown() override {
    resetParticleManager();
    ObjectRegistry::get().destroyAll();
    test::NullDeviceTest::TearDown();
  }
};

//! Every setting of a system a prototype is made of, one line per object, in
//! the order the engine meets them: the system, then each group with its model,
//! emitters (and their zones) and renderer. A zone is named by the order it was
//! first met in, so zones that emitters share show as shared.
class CDescription {
public:
  // Appends to the text and zone list kept in the object, so each description needs a fresh
  // CDescription; a second call would return both systems and go on with the first one's zone
  // numbers.
  std::string of(const IRR::IRRSystem& system) {
    line("system") << "worldTransformed=" << system.isWorldTransformed()
                   << " autoUpdate=" << system.isAutoUpdateEnabled()
                   << " onlyWhenVisible=" << system.isUpdateOnlyWhenVisible() << " groups=" << system.getNbGroups();
    for (size_t g = 0; g < system.getNbGroups(); ++g)
      group(*system.getGroup(g), g);
    return _text.str();
  }

private:
  // Starts a line and returns the stream for the caller to finish it. The newline comes first, so
  // a description begins with one and ends without, just as the recorded strings do.
  std::ostringstream& line(const char* what) {
    _text << "\n" << what << ":";
    return _text;
  }

  static std::string vec(const Vector3D& v) {
    std::ostringstream text;
    text << "(" << v.X << "," << v.Y << "," << v.Z << ")";
    return text.str();
  }

  void group(const Group& group, size_t index) {
    line("group") << " #" << index << " capacity=" << group.getCapacity() << " gravity=" << vec(group.getGravity())
                  << " friction=" << group.getFriction() << " aabb=" << group.isAABBComputingEnabled()
                  << " emitters=" << group.getNbEmitters() << " modifiers=" << group.getNbModifiers();
    // Model and renderer are dereferenced without a check, so every group described must have
    // both.
    model(*group.getModel());
    for (size_t e = 0; e < group.getNbEmitters(); ++e)
      emitter(*group.getEmitter(e));
    for (size_t m = 0; m < group.getNbModifiers(); ++m) {
      const Modifier& modifier = *group.getModifier(m);
      // zone() builds its own string and leaves _text alone, so it can be called in the middle of
      // a line that is being written.
      line(" modifier") << " trigger=" << modifier.getTrigger() << " zone=" << zone(modifier.getZone());
      if (auto* mass = dynamic_cast<const PointMass*>(&modifier))
        _text << " pointMass mass=" << mass->getMass() << " minDistance=" << mass->getMinDistance();
    }
    renderer(*group.getRenderer());
  }

  void model(const Model& model) {
    line(" model") << " shared=" << model.isShared() << " enabled=" << model.getEnabledFlags()
                   << " mutable=" << model.getMutableFlags() << " random=" << model.getRandomFlags()
                   << " interpolated=" << model.getInterpolatedFlags() << " life=" << model.getLifeTimeMin() << ".."
                   << model.getLifeTimeMax();
    // The flags printed above have one bit per parameter: enabled=24 is 8 + 16, parameters 3 and
    // 4, and just those two get a line.
    for (unsigned p = 0; p < NB_PARAMS; ++p) {
      const auto param = static_cast<ModelParam>(p);
      if (!model.isEnabled(param))
        continue;
      line("  param") << " " << p << " values=";
      // Prints all four values however many the parameter uses. The rest show what the engine
      // returns for them, and the record holds that too.
      for (unsigned i = 0; i < 4; ++i)
        _text << (i ? "," : "") << model.getParamValue(param, i);
      // Printed whenever there is an interpolator, even without points; the fountain's four
      // parameters have such empty graphs.
      if (const Interpolator* graph = model.getInterpolator(param)) {
        _text << " graph=";
        for (const Interpolator::SEntry& entry : graph->getGraph())
          _text << "[" << entry.X << ":" << entry.YMin << "," << entry.YMax << "]";
      }
    }
  }

  void emitter(const Emitter& emitter) {
    line(" emitter") << " " << kindOf(emitter) << " flow=" << emitter.getFlow() << " tank=" << emitter.getTank()
                     << " force=" << emitter.getForceMin() << ".." << emitter.getForceMax()
                     << " full=" << emitter.isFullZone() << " zone=" << zone(emitter.getZone());
    // A statement of its own after the emitter's zone, which fixes the numbering: the zone emitted
    // from is met before the normal zone.
    if (auto* normal = dynamic_cast<const NormalEmitter*>(&emitter))
      _text << " normalZone=" << zone(normal->getNormalZone()) << " inverted=" << normal->isInverted();
    if (auto* straight = dynamic_cast<const StraightEmitter*>(&emitter))
      _text << " direction=" << vec(straight->getDirection());
  }

  // Takes the first type that matches, and "other" keeps an emitter of an unlisted type visible in
  // the text.
  static const char* kindOf(const Emitter& emitter) {
    if (dynamic_cast<const NormalEmitter*>(&emitter))
      return "normal";
    if (dynamic_cast<const StraightEmitter*>(&emitter))
      return "straight";
    if (dynamic_cast<const StaticEmitter*>(&emitter))
      return "static";
    if (dynamic_cast<const RandomEmitter*>(&emitter))
      return "random";
    return "other";
  }

  //! A zone's number, and its settings the first time it is met.
  std::string zone(const Zone* zone) {
    if (!zone)
      return "none";
    std::ostringstream text;
    // Compares addresses, not settings: two equal rings that are separate objects get two numbers,
    // while one sphere used by three emitters keeps its own.
    auto known = std::find(_zones.begin(), _zones.end(), zone);
    // For a new zone this is the size of the list, which is the index it is about to get. It has
    // to be computed before push_back, which may invalidate the iterator.
    text << "z" << (known - _zones.begin());
    if (known != _zones.end())
      return text.str();
    _zones.push_back(zone);
    text << "{shared=" << zone->isShared() << " at=" << vec(zone->getPosition());
    if (auto* sphere = dynamic_cast<const Sphere*>(zone))
      text << " sphere radius=" << sphere->getRadius();
    else if (auto* ring = dynamic_cast<const Ring*>(zone))
      text << " ring normal=" << vec(ring->getNormal()) << " radius=" << ring->getMinRadius() << ".."
           << ring->getMaxRadius();
    else if (dynamic_cast<const Point*>(zone))
      text << " point";
    text << "}";
    return text.str();
  }

  void renderer(const Renderer& renderer) {
    line(" renderer") << " shared=" << renderer.isShared() << " blending=" << renderer.getBlending()
                      << " depthWrite=" << renderer.isRenderingHintEnabled(DEPTH_WRITE)
                      << " alphaTest=" << renderer.isRenderingHintEnabled(ALPHA_TEST)
                      << " threshold=" << renderer.getAlphaTestThreshold();
    if (auto* irr = dynamic_cast<const IRR::IRRRenderer*>(&renderer)) {
      const irr::video::ITexture* texture = irr->getTexture();
      const std::string path = texture ? texture->getName().getPath().c_str() : "none";
      // Leaves only the file name, so the record does not depend on where the data lies. Without a
      // slash, find_last_of gives npos, and npos + 1 is 0, which keeps the whole string.
      _text << " texture=" << path.substr(path.find_last_of('/') + 1) << " texturing=" << irr->getTexturingMode();
    }
    if (auto* quads = dynamic_cast<const IRR::IRRQuadRenderer*>(&renderer))
      _text << " quads scale=" << quads->getScaleX() << "," << quads->getScaleY()
            << " atlas=" << quads->getAtlasDimensionX() << "x" << quads->getAtlasDimensionY()
            << " orientation=" << quads->getOrientation() << " look=" << vec(quads->getLookVector())
            << " up=" << vec(quads->getUpVector());
    if (auto* points = dynamic_cast<const IRR::IRRPointRenderer*>(&renderer))
      _text << " points size=" << points->getSize();
  }

  std::ostringstream _text;
  // Zones in the order they were met; the index is the number in the text. The pointers are only
  // compared after the first meeting, and the zones belong to the system described.
  std::vector<const Zone*> _zones;
};

//! Where the first and the last particle of every group stand after one step
//! of a copy made at a fixed seed: the engine's random draws, in their order.
std::string firstStep(IRR::IRRSystem& system) {
  std::ostringstream text;
  // Changes the system: emitters spend their tanks and particles are born. Anything that describes
  // the settings has to run before this.
  system.updateParticles(0.016f);
  for (size_t g = 0; g < system.getNbGroups(); ++g) {
    const Group& group = *system.getGroup(g);
    // With no particles n - 1 wraps round to the largest unsigned value, and the test on n inside
    // the loop keeps it from being used. With one particle both indices are 0 and it is written
    // twice, as the record of explosion group 0 shows.
    const unsigned n = group.getNbParticles();
    text << "\ngroup #" << g << " particles=" << n;
    for (unsigned i : {0u, n - 1})
      if (n > 0) {
        const Vector3D p = group.getPosition(i);
        // The precision stays set on the stream, so the life and the parameters are rounded to
        // five digits as well.
        text << " " << std::setprecision(5) << p.X << "," << p.Y << "," << p.Z << " life=" << group.getLifeTime(i);
        for (unsigned param = 0; param < NB_PARAMS; ++param)
          if (group.getModel()->isEnabled(static_cast<ModelParam>(param)))
            text << " p" << param << "=" << group.getParamValue(i, static_cast<ModelParam>(param));
      }
  }
  return text.str();
}

} // namespace

// Constructs the manager directly, without the holder, and so without prototypes: both ids are
// NO_ID and the create methods return null. The timing values are static in System, so they apply
// to every particle system and not just to this manager's.
TEST_F(ParticleManagerTest, ConstructionSetsTheEngineTiming) {
  CParticleManager manager(_device);
  EXPECT_EQ(manager.getExplosionId(), NO_ID);
  EXPECT_EQ(manager.getFountainId(), NO_ID);
  EXPECT_TRUE(System::isClampStepEnabled());
  EXPECT_FLOAT_EQ(System::getClampStep(), 0.1f);
  EXPECT_EQ(System::getStepMode(), System::STEP_ADAPTIVE);
  EXPECT_FLOAT_EQ(System::getMinStep(), 0.001f);
  EXPECT_FLOAT_EQ(System::getMaxStep(), 0.01f);
  EXPECT_EQ(manager.createExplosion(false), nullptr) << "no prototype yet";
  EXPECT_EQ(manager.createFountain(true), nullptr);
}

// createParticleManager builds both prototypes, which the constructor alone does not do. The
// prototype is looked up by id in the registry, and it has no parent node.
TEST_F(ParticleManagerTest, HolderKeepsTheManagerWithBothPrototypes) {
  EXPECT_EQ(getParticleManager(), nullptr);
  CParticleManager* manager = createParticleManager(_device);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(getParticleManager(), manager);
  EXPECT_NE(manager->getExplosionId(), NO_ID);
  EXPECT_NE(manager->getFountainId(), NO_ID);
  auto* prototype = dynamic_cast<IRR::IRRSystem*>(ObjectRegistry::get().findObject(manager->getExplosionId()));
  ASSERT_NE(prototype, nullptr);
  EXPECT_EQ(prototype->getParent(), nullptr);
  resetParticleManager();
  EXPECT_EQ(getParticleManager(), nullptr);
  // The id is read through the pointer after the manager is gone, which works because the registry
  // still holds the object.
  EXPECT_NE(ObjectRegistry::get().findObject(prototype->getSPKID()), nullptr) << "prototypes outlive the manager";
}

TEST_F(ParticleManagerTest, ExplosionCopyHasSixGroupsInOrderThatBurstOnTheFirstUpdate) {
  CParticleManager* manager = createParticleManager(_device);
  IRR::IRRSystem* explosion = manager->createExplosion(false);
  ASSERT_NE(explosion, nullptr);
  EXPECT_FALSE(explosion->isWorldTransformed());
  ASSERT_EQ(explosion->getNbGroups(), 6u);

  // One row per group in the engine's order, so the index matters. Capacity equals tank in each
  // row, which leaves room for the whole burst.
  struct SExpected {
    const char* Name;
    unsigned Capacity;
    int Tank;
    float GravityY;
    float Friction;
    bool Points;
  } expected[] = {
      {"wave", 1, 1, 0.0f, 0.0f, false},       {"smoke", 15, 15, 0.05f, 0.0f, false},
      {"flame", 15, 15, 0.0f, 0.0f, false},    {"flash", 3, 3, 0.0f, 0.0f, false},
      {"spark 1", 20, 20, -1.5f, 0.0f, false}, {"spark 2", 400, 400, -0.3f, 0.4f, true},
  };
  for (size_t g = 0; g < 6; ++g) {
    const Group* group = explosion->getGroup(g);
    SCOPED_TRACE(expected[g].Name);
    EXPECT_EQ(group->getCapacity(), expected[g].Capacity);
    // An ASSERT, as the lines below use emitter 0.
    ASSERT_EQ(group->getNbEmitters(), 1u);
    EXPECT_EQ(group->getEmitter(0)->getTank(), expected[g].Tank);
    // A flow of -1 releases the whole tank at once, where a positive flow is a number of particles
    // per second.
    EXPECT_FLOAT_EQ(group->getEmitter(0)->getFlow(), -1.0f);
    EXPECT_FLOAT_EQ(group->getGravity().Y, expected[g].GravityY);
    EXPECT_FLOAT_EQ(group->getFriction(), expected[g].Friction);
    EXPECT_EQ(dynamic_cast<const IRR::IRRPointRenderer*>(group->getRenderer()) != nullptr, expected[g].Points);
    EXPECT_TRUE(group->getRenderer()->isShared());
    EXPECT_TRUE(group->getModel()->isShared());
  }

  // A single update is enough: the tanks drop from their full count to 0 and each group is filled
  // to its capacity.
  explosion->updateParticles(0.016f);
  for (size_t g = 0; g < 6; ++g) {
    SCOPED_TRACE(expected[g].Name);
    EXPECT_EQ(explosion->getGroup(g)->getEmitter(0)->getTank(), 0);
    EXPECT_EQ(explosion->getGroup(g)->getNbParticles(), expected[g].Capacity);
  }
  // The sum of the capacities: 1 + 15 + 15 + 3 + 20 + 400.
  EXPECT_EQ(explosion->getNbParticles(), 454u);

  // It fades out within the longest life (3 s) and is then over.
  for (int frame = 0; frame < 200; ++frame)
    explosion->updateParticles(0.016f);
  // 200 frames of 0.016 s are 3.2 s, past the longest life. With the tanks empty nothing new is
  // born, so the system counts as dead.
  EXPECT_EQ(explosion->getNbParticles(), 0u);
  EXPECT_FALSE(explosion->isAlive());
}

// Separates what a copy owns from what copies have in common. Systems, groups and emitters must be
// new objects, because a burst uses up its emitters' tanks and a common one would leave the next
// explosion empty. The renderer is marked shared and stays the same object.
TEST_F(ParticleManagerTest, CopiesAreDistinctUnplacedAndFlaggedOnRequest) {
  CParticleManager* manager = createParticleManager(_device);
  IRR::IRRSystem* first = manager->createExplosion(false);
  IRR::IRRSystem* second = manager->createExplosion(false);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_NE(first->getSPKID(), second->getSPKID());
  EXPECT_NE(first->getGroup(0), second->getGroup(0));
  EXPECT_NE(first->getGroup(5)->getEmitter(0), second->getGroup(5)->getEmitter(0));
  // What is marked shared is shared between copies.
  EXPECT_EQ(first->getGroup(5)->getRenderer(), second->getGroup(5)->getRenderer());
  EXPECT_EQ(first->getParent(), nullptr);
  EXPECT_EQ(second->getParent(), nullptr);
  // Three systems exist by now, the prototype and two copies, and none hangs in the scene. Placing
  // a copy is left to the caller.
  EXPECT_TRUE(_smgr->getRootSceneNode()->getChildren().empty());
  // The flag passed to the create methods is what isDestroyable() returns, for explosions and
  // fountains alike.
  EXPECT_FALSE(first->isDestroyable());

  IRR::IRRSystem* destroyable = manager->createExplosion(true);
  ASSERT_NE(destroyable, nullptr);
  EXPECT_TRUE(destroyable->isDestroyable());
  IRR::IRRSystem* fountain = manager->createFountain(true);
  ASSERT_NE(fountain, nullptr);
  EXPECT_TRUE(fountain->isDestroyable());
  EXPECT_FALSE(manager->createFountain(false)->isDestroyable());
}

// Unlike the explosion, the fountain follows its scene node and runs without end: the tank of -1
// never empties, and the flow alone decides how many particles appear.
TEST_F(ParticleManagerTest, FountainCopyRingsUpwardsWhileVisible) {
  CParticleManager* manager = createParticleManager(_device);
  IRR::IRRSystem* fountain = manager->createFountain(false);
  ASSERT_NE(fountain, nullptr);
  EXPECT_TRUE(fountain->isWorldTransformed());
  EXPECT_TRUE(fountain->isUpdateOnlyWhenVisible());
  ASSERT_EQ(fountain->getNbGroups(), 1u);
  const Group* group = fountain->getGroup(0);
  EXPECT_EQ(group->getCapacity(), 2100u);
  EXPECT_EQ(group->getNbModifiers(), 1u);
  EXPECT_TRUE(group->isAABBComputingEnabled());
  auto* emitter = dynamic_cast<const StraightEmitter*>(group->getEmitter(0));
  ASSERT_NE(emitter, nullptr);
  EXPECT_EQ(emitter->getDirection(), Vector3D(0, 1, 0));
  EXPECT_EQ(emitter->getTank(), -1);

  // 100 steps of 0.01 s, which is the largest step the manager allows the engine.
  for (int step = 0; step < 100; ++step)
    fountain->updateParticles(0.01f);
  // 300 per second for one second.
  EXPECT_NEAR(static_cast<float>(group->getNbParticles()), 300.0f, 2.0f);
  // Starts at the height of the ring, so particles below it cannot lower the result and an empty
  // group would leave 0, which fails the comparison.
  float highest = 0.0f;
  for (unsigned i = 0; i < group->getNbParticles(); ++i)
    highest = std::max(highest, group->getPosition(i).Y);
  EXPECT_GT(highest, 0.3f) << "the ring sprays upwards";
}

// Recorded from the prototypes as they were first written out call by call:
// building them another way must give the same systems, setting for setting,
// and the same random draws in the same order.
const char* const RecordedExplosion = R"(
system:worldTransformed=0 autoUpdate=1 onlyWhenVisible=0 groups=6
group: #0 capacity=1 gravity=(0,0,0) friction=0 aabb=0 emitters=1 modifiers=0
 model: shared=1 enabled=24 mutable=24 random=0 interpolated=0 life=0.8..0.8
  param: 3 values=0.2,0,1,1
  param: 4 values=0,4,1,1
 emitter: static flow=-1 tank=1 force=0..0 full=1 zone=z0{shared=0 at=(0,0,0) point}
 renderer: shared=1 blending=2 depthWrite=0 alphaTest=1 threshold=0 texture=wave.bmp texturing=1 quads scale=1,1 atlas=1x1 orientation=514 look=(0,1,0) up=(1,0,0)
group: #1 capacity=15 gravity=(0,0.05,0) friction=0 aabb=0 emitters=1 modifiers=0
 model: shared=1 enabled=223 mutable=80 random=208 interpolated=8 life=2.5..3
  param: 0 values=0.2,1,1,1
  param: 1 values=0.2,1,1,1
  param: 2 values=0.2,1,1,1
  param: 3 values=1,1,1,1 graph=[0:0,0][0.4:0.4,0.6][0.6:0.4,0.6][1:0,0]
  param: 4 values=0.6,0.8,1,1.4
  param: 6 values=0,1.5708,0,1.5708
  param: 7 values=0,4,0,0
 emitter: random flow=-1 tank=15 force=0.02..0.04 full=0 zone=z1{shared=0 at=(0,0,0) sphere radius=0.6}
 renderer: shared=1 blending=2 depthWrite=0 alphaTest=0 threshold=1 texture=explosion.bmp texturing=1 quads scale=1,1 atlas=2x2 orientation=0 look=(0,0,1) up=(0,1,0)
group: #2 capacity=15 gravity=(0,0,0) friction=0 aabb=0 emitters=1 modifiers=0
 model: shared=1 enabled=223 mutable=71 random=192 interpolated=24 life=1.5..2
  param: 0 values=1,0.2,1,1
  param: 1 values=0.5,0.2,1,1
  param: 2 values=0.2,0.2,1,1
  param: 3 values=1,1,1,1 graph=[0.5:1,1][1:0,0]
  param: 4 values=1,1,1,1 graph=[0:0.25,0.25][0.02:0.6,0.8][1:1,1.4]
  param: 6 values=0,1.5708,0,1.5708
  param: 7 values=0,4,0,0
 emitter: normal flow=-1 tank=15 force=0.06..0.1 full=1 zone=z2{shared=0 at=(0,0,0) sphere radius=0.4} normalZone=none inverted=0
 renderer: shared=1 blending=1 depthWrite=0 alphaTest=0 threshold=1 texture=explosion.bmp texturing=1 quads scale=1,1 atlas=2x2 orientation=0 look=(0,0,1) up=(0,1,0)
group: #3 capacity=3 gravity=(0,0,0) friction=0 aabb=0 emitters=1 modifiers=0
 model: shared=1 enabled=88 mutable=0 random=64 interpolated=24 life=0.5..0.5
  param: 3 values=1,1,1,1 graph=[0:1,1][0.4:0,0]
  param: 4 values=1,1,1,1 graph=[0:0.25,0.25][0.1:1,2]
  param: 6 values=0,6.28319,0,0
 emitter: static flow=-1 tank=3 force=0..0 full=1 zone=z3{shared=0 at=(0,0,0) sphere radius=0.1}
 renderer: shared=1 blending=1 depthWrite=0 alphaTest=0 threshold=1 texture=flash.bmp texturing=1 quads scale=1,1 atlas=1x1 orientation=0 look=(0,0,1) up=(0,1,0)
group: #4 capacity=20 gravity=(0,-1.5,0) friction=0 aabb=0 emitters=1 modifiers=0
 model: shared=1 enabled=24 mutable=8 random=16 interpolated=0 life=0.2..1
  param: 3 values=1,0,1,1
  param: 4 values=0.2,0.4,1,1
 emitter: normal flow=-1 tank=20 force=2..3 full=1 zone=z2 normalZone=none inverted=0
 renderer: shared=1 blending=1 depthWrite=0 alphaTest=0 threshold=1 texture=spark1.bmp texturing=1 quads scale=0.05,1 atlas=1x1 orientation=65537 look=(0,0,1) up=(0,1,0)
group: #5 capacity=400 gravity=(0,-0.3,0) friction=0.4 aabb=0 emitters=1 modifiers=0
 model: shared=1 enabled=15 mutable=14 random=2 interpolated=0 life=1..3
  param: 0 values=1,1,1,1
  param: 1 values=1,1,0.3,1
  param: 2 values=0.7,0.3,1,1
  param: 3 values=1,0,1,1
 emitter: normal flow=-1 tank=400 force=0.4..0.8 full=1 zone=z2 normalZone=none inverted=0
 renderer: shared=1 blending=1 depthWrite=0 alphaTest=0 threshold=1 texture=point.bmp texturing=1 points size=0.02)";
// Emitter and modifier have rings of the same size but different numbers, z0 and z1, so they are
// separate objects. Model and renderer are not shared, unlike those of the explosion. The text
// opens with a newline because CDescription writes one before each line.
const char* const RecordedFountain = R"(
system:worldTransformed=1 autoUpdate=1 onlyWhenVisible=1 groups=1
group: #0 capacity=2100 gravity=(0,0,0) friction=0 aabb=1 emitters=1 modifiers=1
 model: shared=0 enabled=15 mutable=0 random=0 interpolated=15 life=1..2
  param: 0 values=1,1,1,1 graph=
  param: 1 values=1,1,1,1 graph=
  param: 2 values=1,1,1,1 graph=
  param: 3 values=1,1,1,1 graph=
 emitter: straight flow=300 tank=-1 force=1.5..2 full=1 zone=z0{shared=0 at=(0,0,0) ring normal=(0,1,0) radius=0.4..0.6} direction=(0,1,0)
 modifier: trigger=1 zone=z1{shared=0 at=(0,0,0) ring normal=(0,1,0) radius=0.4..0.6} pointMass mass=1 minDistance=0.05
 renderer: shared=0 blending=1 depthWrite=0 alphaTest=0 threshold=1 texture=point.bmp texturing=1 quads scale=0.2,0.2 atlas=1x1 orientation=0 look=(0,0,1) up=(0,1,0))";
// One step of copies made at seed 20261222.
const char* const RecordedExplosionStep = R"(
group #0 particles=1 0,0,0 life=0.8 p3=0.198 p4=0.04 0,0,0 life=0.8 p3=0.198 p4=0.04
group #1 particles=15 -0.39962,0.062919,-0.44323 life=2.5924 p0=0.2 p1=0.2 p2=0.2 p3=0.0042597 p4=0.6548 p6=0.21504 p7=0.16384 0.24234,-0.021377,0.5484 life=2.5357 p0=0.2 p1=0.2 p2=0.2 p3=0.0040875 p4=0.66612 p6=1.172 p7=3.4139
group #2 particles=15 -0.10999,0.15483,0.25327 life=1.8975 p0=0.99663 p1=0.49874 p2=0.2 p3=1 p4=0.33852 p6=0.53634 p7=3.499 -0.037424,0.28665,-0.10854 life=1.9619 p0=0.99674 p1=0.49878 p2=0.2 p3=1 p4=0.33183 p6=1.4584 p7=1.9085
group #3 particles=3 0.02481,0.0038635,0.070114 life=0.5 p3=0.96 p4=0.38685 p6=4.12 -0.020211,-0.034703,0.044508 life=0.5 p3=0.96 p4=0.40132 p6=0.21929
group #4 particles=20 -0.14394,0.046975,0.22049 life=0.84744 p3=0.99056 p4=0.33956 -0.037784,0.38172,-0.00944 life=0.71823 p3=0.98886 p4=0.27691
group #5 particles=400 0.14782,0.12142,-0.067392 life=2.5178 p0=1 p1=0.99938 p2=0.69873 p3=0.99682 -0.12008,0.34708,0.012947 life=2.7086 p0=1 p1=0.99859 p2=0.69882 p3=0.99705)";
// 300 particles per second give 4.8 in 0.016 s, of which 4 whole ones are born.
const char* const RecordedFountainStep = R"(
group #0 particles=4 -0.30005,0.012523,0.41724 life=1.4752 p0=1 p1=1 p2=1 p3=1 0.46244,0,-0.082262 life=1.0746 p0=1 p1=1 p2=1 p3=1)";

// Compares everything CDescription and firstStep write, character by character, so a changed
// setting, an added group or one more random draw shows. A wanted change to a prototype needs new
// records: the description for its settings, and the first step too when values or draws differ.
TEST_F(ParticleManagerTest, PrototypesAreBuiltAsRecorded) {
  CParticleManager* manager = createParticleManager(_device);
  auto* explosion = dynamic_cast<IRR::IRRSystem*>(ObjectRegistry::get().findObject(manager->getExplosionId()));
  auto* fountain = dynamic_cast<IRR::IRRSystem*>(ObjectRegistry::get().findObject(manager->getFountainId()));
  ASSERT_NE(explosion, nullptr);
  ASSERT_NE(fountain, nullptr);
  // A new CDescription for each system, so that the zone numbers start at z0 again.
  EXPECT_EQ(CDescription().of(*explosion), RecordedExplosion);
  EXPECT_EQ(CDescription().of(*fountain), RecordedFountain);

  // Set after the prototypes are built, so random numbers drawn while building them have no effect
  // on the step, and before the copy is made, so that any drawn while copying are part of the
  // record.
  randomSeed = 20261222;
  IRR::IRRSystem* explosionCopy = manager->createExplosion(false);
  ASSERT_NE(explosionCopy, nullptr);
  // Has to come before firstStep, which empties the tanks; afterwards the text would read tank=0
  // where the record has 1, 15 or 400.
  EXPECT_EQ(CDescription().of(*explosionCopy), RecordedExplosion) << "a copy is made as the prototype";
  // The numbers can be followed by hand: the wave's parameter 3 falls from 0.2 to 0 over 0.8 s and
  // reads 0.198, a hundredth of the way, which is 0.008 s. Parameter 4, rising from 0 to 4, has
  // reached 0.04 at the same point.
  EXPECT_EQ(firstStep(*explosionCopy), RecordedExplosionStep);
  // The same seed again, so the fountain's record does not depend on how many numbers the
  // explosion drew.
  randomSeed = 20261222;
  IRR::IRRSystem* fountainCopy = manager->createFountain(false);
  ASSERT_NE(fountainCopy, nullptr);
  EXPECT_EQ(firstStep(*fountainCopy), RecordedFountainStep);
}
