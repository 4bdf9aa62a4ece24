/*
 * Checks the materials, vertices and primitive types that the quad and point renderers make of
 * particle groups. A test builds a model, an emitter and a group, emits the burst with an update
 * of zero seconds, and passes the group to fillVertices() or queue() with a render context that
 * holds the camera, the world matrix and the abilities of the driver. The vertices are then
 * compared with values worked out by hand, with a plain calculation per particle, or with those of
 * a second group that took another path. A fixed random seed makes the bursts repeatable. Tests
 * that open a device empty the object registry before they drop it.
 */
#include "particles/SPK.h"
#include "particles/Wide.h"
#include "support/DeviceFixtures.h"

#include <EPrimitiveTypes.h>
#include <gtest/gtest.h>
#include <S3DVertex.h>
#include <SMaterial.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

using namespace SPK;

namespace {

class RendererTest : public ::testing::Test {
protected:
  void SetUp() override { randomSeed = 31; }
  void TearDown() override { ObjectRegistry::get().destroyAll(); }

  //! One particle at position moving with velocity, of the model's values.
  static Group* single(Model* model, const Vector3D& position, const Vector3D& velocity) {
    model->setLifeTime(10.0f, 10.0f);
    StraightEmitter* emitter = StraightEmitter::create(velocity);
    emitter->setZone(Point::create(position));
    emitter->setFlow(-1);
    emitter->setTank(1);
    // The emitter takes its direction from the velocity and its speed from the force; equal bounds
    // leave nothing to chance.
    const float speed = velocity.getLength();
    emitter->setForce(speed, speed);
    Group* group = Group::create(model, 1);
    group->addEmitter(emitter);
    // An update of zero seconds emits the particle without moving it, so it is still exactly at
    // position.
    group->updateParticles(0.0f);
    return group;
  }

  IRR::SRenderContext context; // camera looking along +z, up +y, right +x
};

void expectNear(const Vector3D& actual, const Vector3D& expected) {
  EXPECT_NEAR(actual.X, expected.X, 1e-5f);
  EXPECT_NEAR(actual.Y, expected.Y, 1e-5f);
  EXPECT_NEAR(actual.Z, expected.Z, 1e-5f);
}

//! The same float to the bit (so that -0 and 0 differ, and a NaN equals itself).
bool sameBits(float a, float b) {
  std::uint32_t x = 0, y = 0;
  // Copying the bytes reads the bits of a float without breaking the aliasing rules, as a pointer
  // cast would.
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

} // namespace

TEST_F(RendererTest, MaterialFollowsBlendingAndHints) {
  using namespace irr::video;
  // The material can be worked out without a device, so none is made.
  IRR::IRRQuadRenderer* renderer = IRR::IRRQuadRenderer::create(nullptr);
  EXPECT_TRUE(renderer->getMaterial().ZWriteEnable);
  EXPECT_EQ(renderer->getMaterial().MaterialType, EMT_SOLID);
  EXPECT_FALSE(renderer->getMaterial().Lighting);

  renderer->setBlending(BLENDING_ADD);
  renderer->enableRenderingHint(DEPTH_WRITE, false);
  SMaterial add = renderer->getMaterial();
  EXPECT_EQ(add.MaterialType, EMT_ONETEXTURE_BLEND);
  EXPECT_FALSE(add.ZWriteEnable);
  E_BLEND_FACTOR source, destination;
  E_MODULATE_FUNC modulate;
  irr::u32 alphaSource;
  // This material type carries its blend factors packed into one float parameter, so they have to
  // be unpacked to be compared.
  unpack_textureBlendFunc(source, destination, modulate, alphaSource, add.MaterialTypeParam);
  EXPECT_EQ(source, EBF_SRC_ALPHA);
  // Additive blending: the source is weighted by its alpha and the destination is kept whole.
  EXPECT_EQ(destination, EBF_ONE);
  EXPECT_TRUE(alphaSource & EAS_VERTEX_COLOR);

  renderer->setBlending(BLENDING_ALPHA);
  unpack_textureBlendFunc(source, destination, modulate, alphaSource, renderer->getMaterial().MaterialTypeParam);
  EXPECT_EQ(destination, EBF_ONE_MINUS_SRC_ALPHA);

  // Software drivers lack the blend material: texture alpha instead.
  context.SoftwareDriver = true;
  EXPECT_EQ(renderer->materialFor(context).MaterialType, EMT_TRANSPARENT_ALPHA_CHANNEL);
  EXPECT_FALSE(renderer->materialFor(context).ZWriteEnable);
  // The fallback depends on the context alone: with the flag cleared, the same renderer gives the
  // blend material again.
  context.SoftwareDriver = false;
  EXPECT_EQ(renderer->materialFor(context).MaterialType, EMT_ONETEXTURE_BLEND);

  renderer->setBlending(BLENDING_NONE);
  renderer->enableRenderingHint(ALPHA_TEST, true);
  renderer->setAlphaTestThreshold(0.25f);
  // Without blending, the alpha test alone picks the material that discards texels below a
  // reference value.
  EXPECT_EQ(renderer->getMaterial().MaterialType, EMT_TRANSPARENT_ALPHA_CHANNEL_REF);
  EXPECT_TRUE(renderer->isRenderingHintEnabled(ALPHA_TEST));
  EXPECT_FLOAT_EQ(renderer->getAlphaTestThreshold(), 0.25f);

  renderer->setTexturingMode(TEXTURE_NONE);
  EXPECT_EQ(renderer->getMaterial().getTexture(0), nullptr);
}

TEST_F(RendererTest, QuadsAreSizedScaledColouredAndOriented) {
  // Green and blue are not enabled, so they stay at full strength, 255 in the colour checked
  // below.
  Model* model = Model::create(FLAG_RED | FLAG_ALPHA | FLAG_SIZE);
  model->setParam(PARAM_RED, 0.5f);
  model->setParam(PARAM_ALPHA, 0.2f);
  model->setParam(PARAM_SIZE, 2.0f);
  Group* group = single(model, Vector3D(1, 2, 3), Vector3D(4, 0, 0));
  // The particle size multiplies the scale of the renderer: 2 * 1.0 wide and 2 * 0.5 high.
  IRR::IRRQuadRenderer* renderer = IRR::IRRQuadRenderer::create(nullptr, 1.0f, 0.5f);

  // Facing the camera: 2 wide, 1 high.
  const irr::video::S3DVertex* v = renderer->fillVertices(*group, context);
  // Corners run from upper left to upper right, lower right and lower left. Around the centre (1,
  // 2, 3), corner 0 is at (1 - 1, 2 + 0.5) and corner 2, opposite to it, at (1 + 1, 2 - 0.5).
  expectNear(v[0].Pos, Vector3D(0, 2.5f, 3));
  expectNear(v[2].Pos, Vector3D(2, 1.5f, 3));
  // SColor takes alpha first: 0.2 * 255 = 51, and 0.5 * 255 = 127.5 is rounded up to 128.
  EXPECT_EQ(v[3].Color, irr::video::SColor(51, 128, 255, 255));
  EXPECT_EQ(v[1].TCoords, irr::core::vector2df(1, 0));

  // Along the velocity: the long side follows +x.
  renderer->setScale(0.05f, 1.0f);
  renderer->setOrientation(DIRECTION_ALIGNED);
  v = renderer->fillVertices(*group, context);
  EXPECT_NEAR(v[0].Pos.X - v[3].Pos.X, 2.0f, 1e-5f);
  EXPECT_NEAR(v[0].Pos.getDistanceFrom(v[1].Pos), 0.1f, 1e-5f);

  // Fixed: look (0, 1, 0), up (1, 0, 0) lays the quad flat, its up side along x.
  renderer->setScale(1.0f, 1.0f);
  renderer->setOrientation(FIXED_ORIENTATION);
  renderer->setLookVector(Vector3D(0, 1, 0));
  renderer->setUpVector(Vector3D(1, 0, 0));
  v = renderer->fillVertices(*group, context);
  // A quad that looks along y lies in one horizontal plane, at the particle's height of 2.
  for (int k = 0; k < 4; ++k)
    EXPECT_NEAR(v[k].Pos.Y, 2.0f, 1e-5f);
  EXPECT_NEAR(v[0].Pos.X - v[3].Pos.X, 2.0f, 1e-5f);
}

TEST_F(RendererTest, AtlasCellsAndAnglesComeFromTheParticle) {
  Model* model = Model::create(FLAG_ANGLE | FLAG_TEXTURE_INDEX);
  model->setParam(PARAM_ANGLE, 3.14159265f / 2.0f);
  model->setParam(PARAM_TEXTURE_INDEX, 3.0f);
  Group* group = single(model, Vector3D(), Vector3D(0, 0, 1));
  IRR::IRRQuadRenderer* renderer = IRR::IRRQuadRenderer::create(nullptr, 2.0f, 1.0f);
  renderer->setAtlasDimensions(2, 2);
  const irr::video::S3DVertex* v = renderer->fillVertices(*group, context);
  // Index 3 in a 2 by 2 atlas is column 3 % 2 = 1 and row 3 / 2 = 1, so the cell runs from (0.5,
  // 0.5) to (1, 1).
  EXPECT_EQ(v[0].TCoords, irr::core::vector2df(0.5f, 0.5f));
  EXPECT_EQ(v[2].TCoords, irr::core::vector2df(1.0f, 1.0f));
  // A quarter turn: the wide side now stands upright.
  EXPECT_NEAR(std::fabs(v[0].Pos.Y - v[1].Pos.Y), 2.0f, 1e-5f);
  EXPECT_NEAR(std::fabs(v[0].Pos.X - v[1].Pos.X), 0.0f, 1e-5f);
}

TEST_F(RendererTest, PointsAreSquaresOfTheRendererSize) {
  Model* model = Model::create(FLAG_SIZE | FLAG_GREEN);
  model->setParam(PARAM_SIZE, 5.0f);
  model->setParam(PARAM_GREEN, 0.0f);
  Group* group = single(model, Vector3D(1, 1, 1), Vector3D(0, 1, 0));
  IRR::IRRPointRenderer* renderer = IRR::IRRPointRenderer::create(nullptr, 1.0f);
  // Replaces the size given to create(). The particle's own size of 5 has no part in the result:
  // the square is 0.02 wide, not 0.1.
  renderer->setSize(0.02f);
  const irr::video::S3DVertex* v = renderer->fillVertices(*group, context);
  // Half of 0.02 to each side of the centre: 1 - 0.01 and 1 + 0.01.
  expectNear(v[0].Pos, Vector3D(0.99f, 1.01f, 1));
  expectNear(v[2].Pos, Vector3D(1.01f, 0.99f, 1));
  EXPECT_EQ(v[1].Color, irr::video::SColor(255, 255, 0, 255));
}

TEST_F(RendererTest, PointSpritesTakeOneVertexEachSizedForTheView) {
  Model* model = Model::create(FLAG_ALPHA);
  model->setParam(PARAM_ALPHA, 0.0f);
  Group* group = single(model, Vector3D(1, 2, 3), Vector3D(0, 1, 0));
  IRR::IRRPointRenderer* renderer = IRR::IRRPointRenderer::create(nullptr, 0.02f);
  // With this flag a particle becomes a single vertex at its centre, and its size is given as a
  // thickness in pixels.
  context.PointSprites = true;
  context.PixelsPerUnit = 400.0f;
  const irr::video::S3DVertex* v = renderer->fillVertices(*group, context);
  expectNear(v[0].Pos, Vector3D(1, 2, 3));
  EXPECT_EQ(v[0].Color, irr::video::SColor(0, 255, 255, 255));
  // 0.02 units * 400 pixels per unit = 8 pixels.
  EXPECT_FLOAT_EQ(renderer->spriteThickness(context), 8.0f);
  context.PixelsPerUnit = 1.0f;
  // 0.02 * 1 would be 0.02 of a pixel, so it is raised to 1.
  EXPECT_FLOAT_EQ(renderer->spriteThickness(context), 1.0f) << "never below a pixel";
}

TEST_F(RendererTest, SpritesShrunkToAPixelBecomePlainPoints) {
  // An 8-pixel sprite comes out at a pixel or less from a distance of 63 (8 / sqrt(1 + 63) = 1).
  IRR::IRRPointRenderer* renderer = IRR::IRRPointRenderer::create(nullptr, 0.02f);
  renderer->setBlending(BLENDING_ADD);
  context.PointSprites = true;
  context.PixelsPerUnit = 400.0f;
  // From here the four cases are 60, 62.5, 63.5 and 110 away. At 62.5 the sprite is 8 /
  // sqrt(63.5), just over 1.00 pixel; at 63.5 it is 8 / sqrt(64.5), just under, so the two middle
  // cases close in on the limit.
  context.CameraPosition = Vector3D(0, 0, -100);
  const struct {
    float Z;
    irr::scene::E_PRIMITIVE_TYPE Drawn;
  } cases[] = {{-40.0f, irr::scene::EPT_POINT_SPRITES},
               {-37.5f, irr::scene::EPT_POINT_SPRITES},
               {-36.5f, irr::scene::EPT_POINTS},
               {10.0f, irr::scene::EPT_POINTS}};
  for (const auto& c : cases) {
    Group* group = single(Model::create(FLAG_ALPHA), Vector3D(0, 0, c.Z), Vector3D(0, 1, 0));
    renderer->queue(*group, context);
    EXPECT_EQ(renderer->getQueuedVertices(c.Drawn), 1u) << "at distance " << c.Z + 100;
    // Together the two primitive types hold one vertex, so the particle is not queued under both.
    EXPECT_EQ(renderer->getQueuedVertices(irr::scene::EPT_POINTS) +
                  renderer->getQueuedVertices(irr::scene::EPT_POINT_SPRITES),
              1u);
    // Drawing empties the queue, so the next case counts from zero with the same renderer.
    renderer->draw(nullptr);
    EXPECT_FALSE(renderer->hasQueued());
  }
}

TEST_F(RendererTest, PointSpritesOfManyParticlesKeepPositionsAndRoundedClampedColours) {
  // Enough particles for whole runs of eight and of four and a remainder,
  // placed in the world by a turn, a scale and a move; components drawn beyond
  // 0..1 on purpose.
  Model* model = Model::create(FLAG_RED | FLAG_GREEN | FLAG_BLUE | FLAG_ALPHA);
  model->setParam(PARAM_RED, -0.5f, 1.5f);
  model->setParam(PARAM_GREEN, 0.0f, 1.0f);
  model->setParam(PARAM_BLUE, 0.25f);
  model->setParam(PARAM_ALPHA, -1.0f, 2.0f);
  model->setLifeTime(10.0f, 10.0f);
  RandomEmitter* emitter = RandomEmitter::create();
  emitter->setZone(Sphere::create(Vector3D(1, 2, 3), 5.0f));
  emitter->setFlow(-1);
  // 21 = 2 * 8 + 4 + 1, which gives two runs of eight, one of four and a single particle left
  // over.
  emitter->setTank(21);
  Group* group = Group::create(model, 21);
  group->addEmitter(emitter);
  group->updateParticles(0.0f);
  ASSERT_EQ(group->getNbParticles(), 21u);

  // The expected colour component, rounded to nearest and then clamped: 0.25 gives floor(63.75 +
  // 0.5) = 64, -0.5 gives 0 and 1.5 gives 255.
  auto byte = [](float v) {
    return static_cast<irr::u32>(std::min(255.0f, std::max(0.0f, std::floor(v * 255.0f + 0.5f))));
  };
  context.PointSprites = true;
  context.World.setRotationDegrees(irr::core::vector3df(30, -50, 10));
  context.World.setScale(2.0f);
  context.World.setTranslation(irr::core::vector3df(-4, 7, 1.5f));
  // Untextured, they are plain points (white is their sprite's one-pixel
  // colour); with a texture without mip-maps, sprites as they are.
  irr::IrrlichtDevice* device = test::createQuietDevice(irr::video::EDT_NULL, irr::core::dimension2du(64, 64));
  ASSERT_NE(device, nullptr);
  irr::video::IImage* image =
      device->getVideoDriver()->createImage(irr::video::ECF_A8R8G8B8, irr::core::dimension2du(4, 4));
  irr::video::ITexture* texture = device->getVideoDriver()->addTexture("sprite", image);
  // The image came from createImage(), so it is dropped here; the texture belongs to the driver
  // and is not.
  image->drop();
  ASSERT_NE(texture, nullptr);
  ASSERT_FALSE(texture->hasMipMaps());
  const struct {
    irr::video::ITexture* Texture;
    irr::scene::E_PRIMITIVE_TYPE Drawn;
  } cases[] = {{nullptr, irr::scene::EPT_POINTS}, {texture, irr::scene::EPT_POINT_SPRITES}};
  for (const auto& c : cases) {
    IRR::IRRPointRenderer* renderer = IRR::IRRPointRenderer::create(nullptr, 0.02f);
    renderer->setTexture(c.Texture);
    renderer->queue(*group, context);
    EXPECT_EQ(renderer->getQueuedVertices(c.Drawn), 21u);
    // The queue is used for its count alone; the vertices themselves are read from fillVertices()
    // below.
    renderer->draw(nullptr);
    const irr::video::S3DVertex* v = renderer->fillVertices(*group, context);
    for (unsigned i = 0; i < 21; ++i) {
      const irr::video::SColor expected(byte(group->getParamValue(i, PARAM_ALPHA)),
                                        byte(group->getParamValue(i, PARAM_RED)),
                                        byte(group->getParamValue(i, PARAM_GREEN)), byte(0.25f));
      EXPECT_EQ(v[i].Color, expected) << "particle " << i;
      // transformVect() changes its argument in place, so it works on a copy of the position.
      Vector3D placed = group->getPosition(i);
      context.World.transformVect(placed);
      EXPECT_NEAR(v[i].Pos.X, placed.X, 1e-4f) << "particle " << i;
      EXPECT_NEAR(v[i].Pos.Y, placed.Y, 1e-4f);
      EXPECT_NEAR(v[i].Pos.Z, placed.Z, 1e-4f);
      // The normal faces the viewer, against the camera's +z, and does not turn with the world
      // matrix.
      expectNear(v[i].Normal, Vector3D(0, 0, -1));
    }
  }
  // The renderers refer to the texture, so they must go before the device. TearDown() would come
  // too late, as the device is dropped within the test.
  ObjectRegistry::get().destroyAll();
  device->drop();
}

TEST_F(RendererTest, AtlasIndexPicksItsCellRowByRowClampedToTheAtlas) {
  struct SCase {
    unsigned Across, Down;
    float Index;
    irr::core::vector2df Corner; // of the first vertex
  };
  // The index is cut to a whole number, so 1.9 picks cell 1. In the 3 by 2 atlas, index 4 is
  // column 4 % 3 = 1 of row 4 / 3 = 1, hence (1/3, 0.5). Beyond the ends, 9 becomes the last cell,
  // 5, and -2 becomes cell 0.
  const SCase cases[] = {{2, 2, 1.9f, {0.5f, 0.0f}},     {2, 2, 2.0f, {0.0f, 0.5f}},     {3, 2, 4.0f, {1.0f / 3, 0.5f}},
                         {3, 2, 5.0f, {2.0f / 3, 0.5f}}, {3, 2, 9.0f, {2.0f / 3, 0.5f}}, {3, 2, -2.0f, {0.0f, 0.0f}}};
  for (const SCase& c : cases) {
    Model* model = Model::create(FLAG_TEXTURE_INDEX);
    model->setParam(PARAM_TEXTURE_INDEX, c.Index);
    Group* group = single(model, Vector3D(), Vector3D(0, 0, 1));
    IRR::IRRQuadRenderer* renderer = IRR::IRRQuadRenderer::create(nullptr);
    renderer->setAtlasDimensions(c.Across, c.Down);
    const irr::video::S3DVertex* v = renderer->fillVertices(*group, context);
    EXPECT_FLOAT_EQ(v[0].TCoords.X, c.Corner.X) << c.Across << "x" << c.Down << " index " << c.Index;
    EXPECT_FLOAT_EQ(v[0].TCoords.Y, c.Corner.Y) << c.Across << "x" << c.Down << " index " << c.Index;
    // The opposite corner is one cell farther: 1 / Across to the right and 1 / Down below.
    EXPECT_FLOAT_EQ(v[2].TCoords.X, c.Corner.X + 1.0f / c.Across);
    EXPECT_FLOAT_EQ(v[2].TCoords.Y, c.Corner.Y + 1.0f / c.Down);
  }
}

TEST_F(RendererTest, PointsMadeWhileTheirStepsAreTakenEqualThoseOfStepsTakenFirst) {
  // The same burst twice, drawn frame after frame: one group's steps are taken
  // by the renderer in the loop that makes the vertices, the other's before it
  // (by asking for its count). Deaths fall in both chunks of 256, their places
  // taken by particles of the same chunk and of the next; colours with and
  // without a per-particle part, in the world and as sprites or plain points.
  auto make = [](IRR::IRRPointRenderer* renderer) {
    Model* model = Model::create(FLAG_RED | FLAG_GREEN | FLAG_BLUE | FLAG_ALPHA, FLAG_GREEN | FLAG_ALPHA, FLAG_GREEN);
    model->setParam(PARAM_RED, 0.8f);
    model->setParam(PARAM_GREEN, 1.0f, 1.0f, 0.3f, 1.0f);
    model->setParam(PARAM_BLUE, 0.7f);
    // Alpha ends below zero, so the oldest particles also need their colour clamped.
    model->setParam(PARAM_ALPHA, 1.0f, -0.2f);
    // Widely spread lifetimes make the particles die in many different frames rather than
    // together.
    model->setLifeTime(0.05f, 0.6f);
    RandomEmitter* emitter = RandomEmitter::create();
    emitter->setZone(Sphere::create(Vector3D(1, 2, 3), 2.0f));
    emitter->setFlow(-1);
    // 300 = 256 + 44, so the second chunk is only partly filled.
    emitter->setTank(300);
    emitter->setForce(0.5f, 2.0f);
    Group* group = Group::create(model, 300);
    group->addEmitter(emitter);
    group->setGravity(Vector3D(0, -3, 1));
    group->setFriction(0.4f);
    group->setRenderer(renderer);
    // Seeded again just before the burst is emitted, so each group made here gets the same
    // particles.
    randomSeed = 5;
    group->updateParticles(0.0f);
    return group;
  };
  irr::IrrlichtDevice* device = test::createQuietDevice(irr::video::EDT_NULL, irr::core::dimension2du(64, 64));
  ASSERT_NE(device, nullptr);
  irr::video::IImage* image =
      device->getVideoDriver()->createImage(irr::video::ECF_A8R8G8B8, irr::core::dimension2du(4, 4));
  irr::video::ITexture* texture = device->getVideoDriver()->addTexture("sprite", image);
  image->drop();
  ASSERT_NE(texture, nullptr);
  context.PointSprites = true;
  context.World.setRotationDegrees(irr::core::vector3df(30, -50, 10));
  context.World.setTranslation(irr::core::vector3df(-4, 7, 1.5f));
  const struct {
    irr::video::ITexture* Texture;
    const char* Drawn;
    irr::scene::E_PRIMITIVE_TYPE Primitive;
  } cases[] = {{texture, "sprites", irr::scene::EPT_POINT_SPRITES}, {nullptr, "plain points", irr::scene::EPT_POINTS}};
  const struct {
    float Dt;
    unsigned Steps;
  } frames[] = {{0.008f, 2}, {0.01f, 1}, {0.004f, 3}, {0.03f, 2}};
  for (const auto& c : cases) {
    IRR::IRRPointRenderer* renderer = IRR::IRRPointRenderer::create(nullptr, 0.02f);
    renderer->setTexture(c.Texture);
    // Three equal groups that differ in who takes their steps: fillVertices() for the first,
    // getNbParticles() for the second and queue() for the third.
    Group* taking = make(renderer);
    Group* taken = make(renderer);
    Group* counted = make(renderer);
    unsigned pending = 0;
    for (int f = 0; f < 40 && taken->isAlive(); ++f) {
      const auto& frame = frames[f % 4];
      taking->updateParticles(frame.Dt, frame.Steps, nullptr);
      taken->updateParticles(frame.Dt, frame.Steps, nullptr);
      counted->updateParticles(frame.Dt, frame.Steps, nullptr);
      // Counts the frames in which the steps were really put off. Without this, the test could
      // pass by comparing one path with itself.
      pending += taking->hasPendingSteps();
      // Asking for the count makes this group take its pending steps now, before any vertices are
      // made.
      const unsigned n = taken->getNbParticles();
      // This group has not been asked for its count, so queue() is what meets its pending steps,
      // and it must still queue just the survivors.
      renderer->queue(*counted, context);
      ASSERT_EQ(renderer->getQueuedVertices(c.Primitive), n) << c.Drawn << ", frame " << f;
      renderer->draw(nullptr);
      std::vector<irr::video::S3DVertex> expected(n);
      // Copied out because the same renderer fills its vertices again for the other group on the
      // next line.
      std::copy_n(renderer->fillVertices(*taken, context), n, expected.begin());
      const irr::video::S3DVertex* v = renderer->fillVertices(*taking, context);
      // Must come before getNbParticles(), which would take the steps itself and hide that the
      // renderer had left them.
      ASSERT_FALSE(taking->hasPendingSteps());
      ASSERT_EQ(taking->getNbParticles(), n) << c.Drawn << ", frame " << f;
      for (unsigned i = 0; i < n; ++i) {
        ASSERT_EQ(v[i].Pos, expected[i].Pos) << c.Drawn << ", frame " << f << ", particle " << i;
        ASSERT_EQ(v[i].Color, expected[i].Color) << c.Drawn << ", frame " << f << ", particle " << i;
        ASSERT_EQ(taking->getVelocity(i), taken->getVelocity(i));
      }
    }
    // The loop also stops after 40 frames, so this tells a burst that ended from one that was cut
    // off.
    EXPECT_FALSE(taken->isAlive()) << "the burst should be over";
    EXPECT_GT(pending, 10u) << c.Drawn << ": the renderer should have taken most frames' steps";
  }
  ObjectRegistry::get().destroyAll();
  device->drop();
}

TEST_F(RendererTest, QuadsOfManyParticlesFaceTheCameraOrFollowTheirVelocitiesInTheWorld) {
  // Enough particles for runs of eight and a remainder, of their own sizes,
  // velocities and (in some cases) angles, placed in the world by a turn, a
  // scale and a move. Facing quads have the camera's sides; along the
  // velocity, a quad's up side follows it and its right side lies across the
  // velocity and the view; both turned by the particle's angle.
  const struct {
    Orientation Facing;
    bool Turned;
  } cases[] = {{DIRECTION_ALIGNED, false},
               {DIRECTION_ALIGNED, true},
               {CAMERA_PLANE_ALIGNED, false},
               {CAMERA_PLANE_ALIGNED, true}};
  for (const auto& c : cases) {
    // The third argument marks the parameters drawn at random per particle; size, and angle where
    // enabled, then differ from quad to quad.
    Model* model = c.Turned ? Model::create(FLAG_SIZE | FLAG_ANGLE, FLAG_NONE, FLAG_SIZE | FLAG_ANGLE)
                            : Model::create(FLAG_SIZE, FLAG_NONE, FLAG_SIZE);
    model->setParam(PARAM_SIZE, 0.2f, 0.6f);
    if (c.Turned)
      model->setParam(PARAM_ANGLE, -3.0f, 3.0f);
    model->setLifeTime(10.0f, 10.0f);
    RandomEmitter* emitter = RandomEmitter::create();
    emitter->setZone(Sphere::create(Vector3D(1, 2, 3), 5.0f));
    emitter->setFlow(-1);
    // 21 = 2 * 8 + 5: two runs of eight and a remainder of five.
    emitter->setTank(21);
    emitter->setForce(0.5f, 3.0f);
    Group* group = Group::create(model, 21);
    group->addEmitter(emitter);
    group->updateParticles(0.0f);
    ASSERT_EQ(group->getNbParticles(), 21u);

    context.World.setRotationDegrees(irr::core::vector3df(30, -50, 10));
    context.World.setScale(2.0f);
    context.World.setTranslation(irr::core::vector3df(-4, 7, 1.5f));
    const IRR::SWorld world(context.World);
    IRR::IRRQuadRenderer* renderer = IRR::IRRQuadRenderer::create(nullptr, 0.05f, 1.0f);
    renderer->setOrientation(c.Facing);
    const irr::video::S3DVertex* v = renderer->fillVertices(*group, context);
    // Works out each quad again in plain steps, one particle at a time, to compare with what the
    // renderer made in runs.
    for (unsigned i = 0; i < 21; ++i, v += 4) {
      Vector3D up = context.CameraUp, right = context.CameraRight;
      if (c.Facing == DIRECTION_ALIGNED) {
        up = group->getVelocity(i);
        up.normalize();
        // The order of the cross product gives the side its sign: up along +y and a look along +z
        // give right along +x, as for a quad that faces the camera.
        right = up.crossProduct(context.CameraLook);
        right.normalize();
      }
      const float angle = c.Turned ? group->getParamValue(i, PARAM_ANGLE) : 0.0f;
      // Turns both sides in the plane of the quad. After a quarter turn, right has become the old
      // up and up the opposite of the old right.
      const Vector3D turnedRight = right * std::cos(angle) + up * std::sin(angle);
      const Vector3D turnedUp = up * std::cos(angle) - right * std::sin(angle);
      const float size = group->getParamValue(i, PARAM_SIZE);
      // Half of each side: 0.025 is half the renderer's width of 0.05, and the 0.5 below is half
      // its height of 1. The sides go through vector() and the centre through point(), so the move
      // of the world counts once.
      const Vector3D wr = world.vector(turnedRight) * (size * 0.025f);
      const Vector3D hu = world.vector(turnedUp) * (size * 0.5f);
      const Vector3D centre = world.point(group->getPosition(i));
      // In the order of the renderer's corners: upper left, upper right, lower right, lower left.
      const Vector3D corners[4] = {centre + hu - wr, centre + hu + wr, centre - hu + wr, centre - hu - wr};
      for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(v[k].Pos.X, corners[k].X, 1e-3f) << "particle " << i << ", corner " << k;
        EXPECT_NEAR(v[k].Pos.Y, corners[k].Y, 1e-3f) << "particle " << i << ", corner " << k;
        EXPECT_NEAR(v[k].Pos.Z, corners[k].Z, 1e-3f) << "particle " << i << ", corner " << k;
        expectNear(v[k].Normal, Vector3D(0, 0, -1));
      }
    }
    // Each case builds its own model, group and renderer, so those of the last one are removed
    // here.
    ObjectRegistry::get().destroyAll();
  }
}

TEST_F(RendererTest, LoopsWrittenForAvx2MakeTheVerticesOfTheirOtherForms) {
  // The same scene made with the AVX2 loops and without (as on a processor
  // that lacks them): bursts of points, taken by the renderer in the loop that
  // makes their vertices, with deaths and per-particle colours, as sprites and
  // plain points; quads facing the camera and along their velocities, turned,
  // in runs of eight and a remainder. Every vertex is the same to the bit.
  IRR::SRenderContext view;
  view.PointSprites = true;
  view.World.setRotationDegrees(irr::core::vector3df(30, -50, 10));
  view.World.setScale(2.0f);
  view.World.setTranslation(irr::core::vector3df(-4, 7, 1.5f));
  irr::IrrlichtDevice* device = test::createQuietDevice(irr::video::EDT_NULL, irr::core::dimension2du(64, 64));
  ASSERT_NE(device, nullptr);
  irr::video::IImage* image =
      device->getVideoDriver()->createImage(irr::video::ECF_A8R8G8B8, irr::core::dimension2du(4, 4));
  irr::video::ITexture* texture = device->getVideoDriver()->addTexture("sprite", image);
  image->drop();
  ASSERT_NE(texture, nullptr);

  // Builds the four groups from nothing, runs them for 40 frames and returns copies of all their
  // vertices in one list. The two calls must differ in nothing but the choice of loops.
  auto scene = [&](bool wide) {
    setWideLoops(wide);
    // Both scenes start from the same seed and make their groups in the same order, so they draw
    // the same random numbers.
    randomSeed = 5;
    std::vector<irr::video::S3DVertex> vertices;
    IRR::IRRPointRenderer* sprites = IRR::IRRPointRenderer::create(nullptr, 0.02f);
    sprites->setTexture(texture);
    IRR::IRRPointRenderer* points = IRR::IRRPointRenderer::create(nullptr, 0.02f);
    IRR::IRRQuadRenderer* facing = IRR::IRRQuadRenderer::create(nullptr, 0.05f, 1.0f);
    facing->setOrientation(CAMERA_PLANE_ALIGNED);
    IRR::IRRQuadRenderer* along = IRR::IRRQuadRenderer::create(nullptr, 0.05f, 1.0f);
    along->setOrientation(DIRECTION_ALIGNED);
    std::vector<std::pair<Group*, IRR::IRRRenderer*>> groups;
    for (IRR::IRRRenderer* renderer : std::initializer_list<IRR::IRRRenderer*>{sprites, points, facing, along}) {
      const bool quads = renderer == facing || renderer == along;
      Model* model =
          quads ? Model::create(FLAG_SIZE | FLAG_ANGLE | FLAG_ALPHA, FLAG_ALPHA, FLAG_SIZE | FLAG_ANGLE)
                : Model::create(FLAG_RED | FLAG_GREEN | FLAG_BLUE | FLAG_ALPHA, FLAG_GREEN | FLAG_ALPHA, FLAG_GREEN);
      // The same values are set on both kinds of model, though each enables only some of them.
      model->setParam(PARAM_RED, 0.8f);
      model->setParam(PARAM_GREEN, 1.0f, 1.0f, 0.3f, 1.0f);
      model->setParam(PARAM_ALPHA, 1.0f, -0.2f);
      model->setParam(PARAM_SIZE, 0.2f, 0.6f);
      model->setParam(PARAM_ANGLE, -3.0f, 3.0f);
      model->setLifeTime(0.05f, 0.6f);
      // Quads get two runs of eight and five more; points get a full chunk of 256 and 44 more.
      const unsigned count = quads ? 21 : 300;
      RandomEmitter* emitter = RandomEmitter::create();
      emitter->setZone(Sphere::create(Vector3D(1, 2, 3), 2.0f));
      emitter->setFlow(-1);
      emitter->setTank(static_cast<int>(count));
      emitter->setForce(0.5f, 2.0f);
      Group* group = Group::create(model, count);
      group->addEmitter(emitter);
      group->setGravity(Vector3D(0, -3, 1));
      group->setFriction(0.4f);
      group->setRenderer(renderer);
      group->updateParticles(0.0f);
      groups.emplace_back(group, renderer);
    }
    const float dts[] = {0.008f, 0.01f, 0.004f, 0.03f};
    for (int f = 0; f < 40; ++f)
      for (const auto& [group, renderer] : groups) {
        group->updateParticles(dts[f % 4], 1 + f % 3, nullptr);
        // A quad takes four vertices and a point one. Once a burst is over, n is 0 and nothing is
        // copied.
        const unsigned n = group->getNbParticles() * (renderer == facing || renderer == along ? 4 : 1);
        const irr::video::S3DVertex* v = renderer->fillVertices(*group, view);
        vertices.insert(vertices.end(), v, v + n);
        // A zero vertex ends each group's part, even an empty one, so a particle missing from one
        // group and added to the next would still show up as a difference.
        vertices.emplace_back(0.f, 0.f, 0.f, 0.f, 0.f, 0.f, irr::video::SColor(0), 0.f, 0.f); // between groups
      }
    // The vertices are copies, so the objects can go. The second scene then starts without those
    // of the first, and none are left when the device is dropped.
    ObjectRegistry::get().destroyAll();
    return vertices;
  };

  const std::vector<irr::video::S3DVertex> wide = scene(true);
  // Read before the second scene switches the wide loops off. It tells whether the processor let
  // the first scene have them.
  const bool hadWide = useWideLoops();
  const std::vector<irr::video::S3DVertex> narrow = scene(false);
  // The choice is global, so it is set back for the tests that follow. This and the drop of the
  // device come before the skip, which leaves the test at once.
  setWideLoops(true);
  device->drop();
  if (!hadWide)
    GTEST_SKIP() << "this processor has no AVX2: both scenes took the same loops";
  // Has to stop the test on failure, since the loop below reads both lists by the same index.
  ASSERT_EQ(wide.size(), narrow.size());
  // Of these vertices, 40 * 4 = 160 are the separators; the rest come from particles.
  EXPECT_GT(wide.size(), 4000u) << "the bursts should last some frames";
  size_t differing = 0;
  for (size_t i = 0; i < wide.size(); ++i) {
    const irr::video::S3DVertex &a = wide[i], &b = narrow[i];
    // Floats are compared by their bits because a tolerance would hide a small difference between
    // the two forms of a loop. Colours are whole numbers and need no such care.
    const bool same = sameBits(a.Pos.X, b.Pos.X) && sameBits(a.Pos.Y, b.Pos.Y) && sameBits(a.Pos.Z, b.Pos.Z) &&
                      a.Color == b.Color && sameBits(a.Normal.X, b.Normal.X) && sameBits(a.Normal.Y, b.Normal.Y) &&
                      sameBits(a.Normal.Z, b.Normal.Z) && sameBits(a.TCoords.X, b.TCoords.X) &&
                      sameBits(a.TCoords.Y, b.TCoords.Y);
    // The counter goes up for each vertex that differs, but just the first five are reported, to
    // keep a broad failure readable.
    if (!same && differing++ < 5)
      ADD_FAILURE() << "vertex " << i << ": (" << a.Pos.X << ", " << a.Pos.Y << ", " << a.Pos.Z << ") " << std::hex
                    << a.Color.color << " against (" << b.Pos.X << ", " << b.Pos.Y << ", " << b.Pos.Z << ") "
                    << b.Color.color << std::dec;
  }
  EXPECT_EQ(differing, 0u);
}
