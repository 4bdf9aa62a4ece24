// Additive one-pixel points drawn through the splat: they add up, and the
// depth test against what the scene has drawn holds for each pixel.
#include "particles/IRR/IRRPointSplat.h"
#include "particles/SPK.h"

#include "support/DeviceFixtures.h"

#include <gtest/gtest.h>
#include <ICameraSceneNode.h>
#include <IImage.h>
#include <IMeshSceneNode.h>
#include <ISceneCollisionManager.h>
#include <S3DVertex.h>

using namespace SPK;

namespace {

// Red is low enough to take a quarter white without clipping: 40 + 64 = 104. Blue tells the wall
// from the black background.
const irr::video::SColor Wall(255, 40, 60, 200);

class PointSplatTest : public test::GLDeviceTest {
protected:
  void SetUp() override {
    test::GLDeviceTest::SetUp();
    // The camera sits at the origin and looks along +z, so a point's z is its distance in depth.
    _camera = _smgr->addCameraSceneNode(nullptr, irr::core::vector3df(0, 0, 0), irr::core::vector3df(0, 0, 1));
    _system = IRR::IRRSystem::create(_smgr->getRootSceneNode(), _smgr, true);
    _renderer = IRR::IRRPointRenderer::create(_device, 0.001f);
    _renderer->setBlending(BLENDING_ADD);
    // Points leave the depth buffer alone, so they cannot hide one another; only the scene's
    // geometry can.
    _renderer->enableRenderingHint(DEPTH_WRITE, false);
  }
  void TearDown() override {
    // The registry frees the library's objects, so nothing here deletes them. This comes before
    // the base class's TearDown because the renderer was made from its device.
    ObjectRegistry::get().destroyAll();
    test::GLDeviceTest::TearDown();
  }

  //! A point that lives long, at a place in the world, of that brightness.
  void addPoint(const Vector3D& at, float grey) { addPoint(_system, at, grey); }
  // Each point gets its own model, emitter and group with room for one particle, so its place and
  // brightness are independent of the others. The renderer is shared.
  void addPoint(IRR::IRRSystem* system, const Vector3D& at, float grey) {
    Model* model = Model::create(FLAG_RED | FLAG_GREEN | FLAG_BLUE);
    model->setParam(PARAM_RED, grey);
    model->setParam(PARAM_GREEN, grey);
    model->setParam(PARAM_BLUE, grey);
    model->setLifeTime(100.0f, 100.0f);
    StaticEmitter* emitter = StaticEmitter::create();
    emitter->setZone(Point::create(at));
    // A negative flow releases the whole tank at the first update, here one particle, and nothing
    // after it.
    emitter->setFlow(-1);
    emitter->setTank(1);
    Group* group = Group::create(model, 1);
    group->addEmitter(emitter);
    group->setRenderer(_renderer);
    system->addGroup(group);
  }

  //! The brightest pixel of the frame around where a place in the world is seen
  //! (the library's own projection may round to the next pixel).
  irr::video::SColor pixelOf(irr::video::IImage* image, const Vector3D& at) {
    const irr::core::position2di p = _smgr->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(at, _camera);
    // Comparing red is enough, as the points are grey. For a hidden point all nine pixels are
    // wall, so the wall's colour comes back.
    irr::video::SColor brightest = image->getPixel(p.X, p.Y);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const irr::video::SColor c = image->getPixel(p.X + dx, p.Y + dy);
        if (c.getRed() > brightest.getRed())
          brightest = c;
      }
    return brightest;
  }

  // Reads the picture before endScene, because the back buffer's content is not defined once it
  // has been presented. The caller has to drop the image.
  irr::video::IImage* frame() {
    _driver->beginScene(true, true, irr::video::SColor(255, 0, 0, 0));
    _smgr->drawAll();
    irr::video::IImage* image = test::readBackBuffer(_driver);
    _driver->endScene();
    return image;
  }

  irr::scene::ICameraSceneNode* _camera = nullptr;
  IRR::IRRSystem* _system = nullptr;
  IRR::IRRPointRenderer* _renderer = nullptr;
};

TEST_F(PointSplatTest, PointsAddUpAndHideBehindWhatIsDrawn) {
  ASSERT_TRUE(IRR::IRRPointSplat::get().supports(_driver)) << "OpenGL with GLSL 1.30 draws the splat";
  // The cube spans -2 to 2 across and 8 to 12 in depth, so its front face covers slopes up to 2 /
  // 8 = 0.25. The point at x 6, z 15 has slope 0.4 and passes beside it; the one at x -0.6, z 20
  // has 0.03 and lies behind.
  irr::scene::IMeshSceneNode* wall = _smgr->addCubeSceneNode(4.0f, nullptr, -1, irr::core::vector3df(0, 0, 10));
  wall->setMaterialFlag(irr::video::EMF_LIGHTING, false);
  wall->getMaterial(0).AmbientColor = wall->getMaterial(0).DiffuseColor = Wall;
  // With lighting off, the colour drawn is that of the vertices, not of the material.
  for (irr::u32 i = 0; i < wall->getMesh()->getMeshBuffer(0)->getVertexCount(); ++i)
    static_cast<irr::video::S3DVertex*>(wall->getMesh()->getMeshBuffer(0)->getVertices())[i].Color = Wall;

  const Vector3D front(0.3f, 0.2f, 5.0f), behind(-0.6f, 0.4f, 20.0f), twice(0.8f, -0.8f, 30.0f),
      aside(6.0f, 0.0f, 15.0f);
  addPoint(front, 0.25f);
  addPoint(behind, 1.0f);
  addPoint(twice, 0.25f);
  addPoint(twice, 0.25f);
  addPoint(aside, 1.0f);
  frame()->drop(); // the first animation gives birth
  irr::video::IImage* image = frame();
  const irr::video::SColor wallSeen = image->getPixel(400, 300);
  EXPECT_GT(wallSeen.getBlue(), 150u) << "the wall is in the middle of the view";

  const irr::video::SColor inFront = pixelOf(image, front);
  // A quarter of 255 is 63.75, which rounds to 64.
  EXPECT_EQ(inFront.getRed(), wallSeen.getRed() + 64u) << "a quarter white added to the wall";
  EXPECT_EQ(pixelOf(image, behind), wallSeen) << "hidden by the wall";
  EXPECT_EQ(pixelOf(image, twice), wallSeen) << "two points behind the wall, both hidden";
  EXPECT_EQ(pixelOf(image, aside), irr::video::SColor(255, 255, 255, 255)) << "beside the wall, on the black";
  image->drop();

  // The same points without the wall show that it was the depth test that hid them, not that they
  // were never drawn.
  wall->setVisible(false);
  image = frame();
  EXPECT_EQ(pixelOf(image, behind), irr::video::SColor(255, 255, 255, 255));
  EXPECT_EQ(pixelOf(image, twice).getRed(), 128u) << "two quarters add up to a half";
  EXPECT_EQ(pixelOf(image, front).getRed(), 64u);
  image->drop();
}

TEST_F(PointSplatTest, PointsGoneFromAFrameLeaveNothingWhereTheyWere) {
  // Systems shown in turn, their points far apart or close together: what one
  // frame drew is gone from the next, whether its points lay inside or outside
  // the next frame's.
  const Vector3D left(-1.5f, 0.5f, 5.0f), right(1.5f, -0.5f, 5.0f), middle(0.1f, 0.05f, 5.0f);
  IRR::IRRSystem* wide = _system;
  IRR::IRRSystem* centre = IRR::IRRSystem::create(_smgr->getRootSceneNode(), _smgr, true);
  IRR::IRRSystem* aside = IRR::IRRSystem::create(_smgr->getRootSceneNode(), _smgr, true);
  // Left is used by two systems at different brightness, so a leftover of the wide one would read
  // 255 where the aside one should give 64.
  addPoint(wide, left, 1.0f);
  addPoint(wide, right, 1.0f);
  addPoint(centre, middle, 0.5f);
  addPoint(aside, left, 0.25f);
  // All three systems are still visible here, so each has its points before the turns begin.
  frame()->drop(); // the first animation gives birth
  const irr::video::SColor black(255, 0, 0, 0);
  // The order covers the different changes: from wide to centre the old points lie outside the new
  // one, from centre to aside the new point is elsewhere, and from wide to aside one point goes
  // and the other dims.
  const struct {
    IRR::IRRSystem* Shown;
    irr::u32 Left, Right, Middle;
  } frames[] = {{wide, 255, 255, 0}, {centre, 0, 0, 128}, {aside, 64, 0, 0},
                {wide, 255, 255, 0}, {aside, 64, 0, 0},   {centre, 0, 0, 128}};
  for (const auto& f : frames) {
    for (IRR::IRRSystem* system : {wide, centre, aside})
      system->setVisible(system == f.Shown);
    irr::video::IImage* image = frame();
    // The loop variable is a reference into the array, so its address gives the index; a copy
    // would not.
    const size_t n = static_cast<size_t>(&f - frames);
    EXPECT_EQ(pixelOf(image, left).getRed(), f.Left) << "frame " << n;
    EXPECT_EQ(pixelOf(image, right).getRed(), f.Right) << "frame " << n;
    EXPECT_EQ(pixelOf(image, middle).getRed(), f.Middle) << "frame " << n;
    irr::u32 lit = 0;
    // Counting over the whole image also finds leftovers away from the three places checked above.
    for (irr::u32 y = 0; y < image->getDimension().Height; ++y)
      for (irr::u32 x = 0; x < image->getDimension().Width; ++x)
        lit += image->getPixel(x, y) != black;
    // Each comparison counts as 0 or 1: the wide system gives 1 + 1 + 0 = 2 lit pixels, the other
    // two give 1.
    EXPECT_EQ(lit, (f.Left > 0) + (f.Right > 0) + (f.Middle > 0)) << "frame " << n << ": one pixel a point";
    image->drop();
  }
}

} // namespace
