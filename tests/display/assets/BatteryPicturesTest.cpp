// The levels' meshes at play distance over the sea, from the chase camera's angles, under the
// three skies of the levels: each stands out from what is behind it, the turret from the
// launcher and the enemy's bullet from the player's. The sea keeps a readable pattern at play
// distance and does not shimmer when the camera moves.
#include "Pictures.h"
#include "support/DeviceFixtures.h"

#include <gtest/gtest.h>
#include <IAnimatedMeshSceneNode.h>
#include <ICameraSceneNode.h>
#include <IMeshManipulator.h>
#include <IMeshSceneNode.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace irr;

namespace {

//! A level's sky and the tint of its sea (the sea plane's vertex colour, which the unlit
//! texture is multiplied by).
struct SSky {
  const char* Name;
  video::SColor SeaTint;
};
const SSky Skies[] = {{"day", {255, 255, 255, 255}}, {"dusk", {255, 205, 165, 160}}, {"night", {255, 70, 85, 120}}};

// The sea lies below the robot's feet (12 units under the craft's origin); a tile of the
// texture covers 64 x 64 units, and the plane reaches far enough for its edge to lie within a
// degree of the horizon.
const f32 SeaLevel = -15.0f, TileSize = 64.0f;
const u32 Tiles = 60;

// The chase camera's offsets: the jet's, 54 units away looking down 22 degrees, and a closer
// one looking down 30 degrees.
const core::vector3df Views[] = {{0, 20, -50}, {0, 17, -30}};

struct SObject {
  const char* Path;
  core::vector3df Rotation;
  u32 MinPixels; //!< from either view (the farther one shows least)
};
// Turrets and launchers face the player, missiles come at it, the player's bullets fly away.
const SObject Objects[] = {{"models/turret.b3d", {0, 180, 0}, 500},
                           {"models/launcher.b3d", {0, 180, 0}, 500},
                           {"models/missile.b3d", {0, 200, 0}, 100},
                           {"models/bullet_enemy.b3d", {0, 0, 0}, 110},
                           {"models/bullet_player.b3d", {0, 0, 0}, 50}};

//! What an object adds to the picture: the pixels that changed, how far they moved from the
//! background (on a scale of 0 to 765) and the median hue of its colourful pixels.
struct SFootprint {
  u32 Pixels = 0;
  f32 Contrast = 0;
  f32 Hue = 0; //!< in degrees, from -60 (magenta) through 0 (red), 60 (yellow), 120 (green) to 300
};

//! The hue of a colour in degrees (-60 to 300), or nothing when it is too grey or dark to have one.
bool hueOf(const video::SColor& c, f32& hue) {
  const f32 r = static_cast<f32>(c.getRed()), g = static_cast<f32>(c.getGreen()), b = static_cast<f32>(c.getBlue());
  const f32 high = std::max({r, g, b}), low = std::min({r, g, b});
  if (high < 80 || high - low < 0.4f * high)
    return false;
  const f32 span = high - low;
  if (high == r)
    hue = 60 * (g - b) / span;
  else if (high == g)
    hue = 120 + 60 * (b - r) / span;
  else
    hue = 240 + 60 * (r - g) / span;
  return true;
}

SFootprint footprint(video::IImage* without, video::IImage* with) {
  SFootprint f;
  const core::dimension2du size = with->getDimension();
  f32 contrast = 0;
  std::vector<f32> hues;
  for (u32 y = 0; y < size.Height; ++y)
    for (u32 x = 0; x < size.Width; ++x) {
      const video::SColor a = without->getPixel(x, y), b = with->getPixel(x, y);
      const u32 d = assets::colourDistance(a, b);
      if (d <= 40)
        continue;
      ++f.Pixels;
      contrast += static_cast<f32>(d);
      f32 hue;
      if (hueOf(b, hue))
        hues.push_back(hue);
    }
  if (f.Pixels > 0)
    f.Contrast = contrast / static_cast<f32>(f.Pixels);
  if (!hues.empty()) {
    std::nth_element(hues.begin(), hues.begin() + static_cast<long>(hues.size() / 2), hues.end());
    f.Hue = hues[hues.size() / 2];
  }
  return f;
}

class BatteryPicturesTest : public test::GLDeviceTest {
protected:
  void SetUp() override {
    GLDeviceTest::SetUp();
    if (_device)
      _camera = _smgr->addCameraSceneNode();
  }

  //! The level's scene: its skybox (without mip-maps, as the level loads it), the sea plane
  //! under the arena with a mip-mapped tiling texture, and fog of the sky's colour just below
  //! the horizon ahead, so that the plane's far edge melts into the skybox's own sea.
  void buildLevel(const SSky& sky) {
    const std::string folder = std::string("images/skies/") + sky.Name + "/";
    auto face = [&](const char* name) { return _driver->getTexture((folder + "irrlicht2_" + name + ".jpg").c_str()); };
    _driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, false);
    _sky = _smgr->addSkyBoxSceneNode(face("up"), face("dn"), face("lf"), face("rt"), face("ft"), face("bk"));
    _driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, true);
    ASSERT_NE(_sky, nullptr);

    scene::IAnimatedMesh* plane =
        _smgr->addHillPlaneMesh((std::string("sea-") + sky.Name).c_str(), {TileSize, TileSize}, {Tiles, Tiles}, nullptr,
                                0, {0, 0}, {static_cast<f32>(Tiles), static_cast<f32>(Tiles)});
    ASSERT_NE(plane, nullptr);
    _smgr->getMeshManipulator()->setVertexColors(plane->getMesh(0), sky.SeaTint);
    _sea = _smgr->addMeshSceneNode(plane->getMesh(0), nullptr, -1, {0, SeaLevel, 0});
    video::ITexture* texture = _driver->getTexture("images/sea.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->hasMipMaps());
    _sea->setMaterialTexture(0, texture);
    _sea->setMaterialFlag(video::EMF_LIGHTING, false);
    _sea->setMaterialFlag(video::EMF_FOG_ENABLE, true);
    // Trilinear, not anisotropic: on llvmpipe anisotropic filtering of the sea makes a frame
    // about four times as long.
    _sea->setMaterialFlag(video::EMF_TRILINEAR_FILTER, true);

    video::IImage* ahead = _driver->createImageFromFile((folder + "irrlicht2_bk.jpg").c_str());
    ASSERT_NE(ahead, nullptr);
    const core::dimension2du size = ahead->getDimension();
    const video::SColor haze = ahead->getPixel(size.Width / 2, size.Height / 2 + size.Height / 128);
    ahead->drop();
    _driver->setFog(haze, video::EFT_FOG_LINEAR, 200.0f, 0.95f * TileSize * static_cast<f32>(Tiles) / 2);
  }

  void clearLevel() {
    if (_sky)
      _sky->remove();
    if (_sea)
      _sea->remove();
    _sky = _sea = nullptr;
  }

  //! The screen row that looks the given angle below the horizon, from a camera at the offset
  //! looking at the point it is offset from.
  f32 rowBelowHorizon(const core::vector3df& offset, f32 degrees) const {
    const f32 pitch = std::atan2(offset.Y, std::hypot(offset.X, offset.Z));
    const f32 halfHeight = static_cast<f32>(_windowSize.Height) / 2;
    return halfHeight + halfHeight * std::tan(degrees * core::DEGTORAD - pitch) / std::tan(_camera->getFOV() / 2);
  }

  scene::IAnimatedMeshSceneNode* addObject(const char* path, const core::vector3df& position,
                                           const core::vector3df& rotation) {
    scene::IAnimatedMesh* mesh = _smgr->getMesh(path);
    if (!mesh)
      return nullptr;
    return _smgr->addAnimatedMeshSceneNode(mesh, nullptr, -1, position, rotation);
  }

  //! One frame from the camera at the offset from the point it looks at.
  video::IImage* render(const core::vector3df& target, const core::vector3df& offset) {
    _camera->setPosition(target + offset);
    _camera->setTarget(target);
    _camera->updateAbsolutePosition();
    _device->run();
    _driver->beginScene(true, true, video::SColor(255, 255, 0, 255));
    _smgr->drawAll();
    video::IImage* picture = test::readBackBuffer(_driver);
    _driver->endScene();
    return picture;
  }

  void save(video::IImage* picture, const std::string& name) {
    _driver->writeImageToFile(picture, assets::picturePath(name).c_str());
  }

  scene::ICameraSceneNode* _camera = nullptr;
  scene::ISceneNode* _sky = nullptr;
  scene::ISceneNode* _sea = nullptr;
};

TEST_F(BatteryPicturesTest, EachObjectStandsOutOverTheSeaUnderEverySky) {
  for (const SSky& sky : Skies) {
    buildLevel(sky);
    std::vector<f32> hues(std::size(Objects));
    for (size_t o = 0; o < std::size(Objects); ++o) {
      const SObject& object = Objects[o];
      scene::IAnimatedMeshSceneNode* node = addObject(object.Path, {0, 0, 0}, object.Rotation);
      ASSERT_NE(node, nullptr) << object.Path;
      for (size_t v = 0; v < std::size(Views); ++v) {
        node->setVisible(false);
        video::IImage* without = render({0, 0, 0}, Views[v]);
        node->setVisible(true);
        video::IImage* with = render({0, 0, 0}, Views[v]);
        const std::string stem = std::string(object.Path).substr(7, std::string(object.Path).size() - 11);
        char name[96];
        std::snprintf(name, sizeof name, "battery-%s-%s-view%zu.png", stem.c_str(), sky.Name, v);
        save(with, name);
        const SFootprint f = footprint(without, with);
        std::printf("%-7s %-14s view %zu: %5u pixels, contrast %5.1f, hue %5.1f\n", sky.Name, stem.c_str(), v, f.Pixels,
                    f.Contrast, f.Hue);
        EXPECT_GE(f.Pixels, object.MinPixels) << name;
        EXPECT_GT(f.Contrast, 150.0f) << name << ": too close to the sea or the sky behind it";
        if (v == 0)
          hues[o] = f.Hue;
        without->drop();
        with->drop();
      }
      node->remove();
    }
    // Red turret and yellow launcher, orange enemy bullet and lime player bullet: told apart by
    // their colour alone, from the farther view.
    EXPECT_GT(hues[1] - hues[0], 30.0f) << sky.Name << ": turret and launcher";
    EXPECT_GT(hues[4] - hues[3], 45.0f) << sky.Name << ": the two sides' bullets";
    clearLevel();
  }
}

TEST_F(BatteryPicturesTest, EveryObjectShowsInAWaveOfThemAll) {
  // A wave as the player meets it: a turret and a launcher ahead turned towards the player, the
  // turret's bullets and a missile coming, the player's bullets going out.
  struct SPlaced {
    const char* Path;
    core::vector3df Position, Rotation;
  };
  const SPlaced wave[] = {
      {"models/turret.b3d", {-9, 0, 8}, {0, 205, 0}},        {"models/launcher.b3d", {10, 0, 12}, {0, 150, 0}},
      {"models/bullet_enemy.b3d", {-6.5f, 0, 1}, {0, 0, 0}}, {"models/bullet_enemy.b3d", {-4, 0, -6}, {0, 0, 0}},
      {"models/missile.b3d", {5, 0, -3}, {0, 215, 0}},       {"models/bullet_player.b3d", {2, 0, -14}, {0, 0, 0}},
      {"models/bullet_player.b3d", {2, 0, -2}, {0, 0, 0}}};
  for (const SSky& sky : Skies) {
    buildLevel(sky);
    std::vector<scene::ISceneNode*> nodes;
    for (const SPlaced& p : wave) {
      nodes.push_back(addObject(p.Path, p.Position, p.Rotation));
      ASSERT_NE(nodes.back(), nullptr) << p.Path;
    }
    video::IImage* all = render({0, 0, 0}, Views[1]);
    save(all, std::string("batteries-") + sky.Name + ".png");
    // None hides another: each still changes the picture when it is taken away.
    for (size_t i = 0; i < nodes.size(); ++i) {
      nodes[i]->setVisible(false);
      video::IImage* without = render({0, 0, 0}, Views[1]);
      EXPECT_GE(footprint(without, all).Pixels, 40u) << sky.Name << ": " << wave[i].Path << " at " << i;
      without->drop();
      nodes[i]->setVisible(true);
    }
    all->drop();
    for (scene::ISceneNode* node : nodes)
      node->remove();
    clearLevel();
  }
}

TEST_F(BatteryPicturesTest, SeaKeepsAReadablePatternAndDoesNotShimmerAsTheCameraMoves) {
  buildLevel(Skies[0]);
  video::ITexture* mipMapped = _driver->getTexture("images/sea.png");
  video::IImage* image = _driver->createImageFromFile("images/sea.png");
  ASSERT_NE(image, nullptr);
  _driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, false);
  video::ITexture* plain = _driver->addTexture("sea without mip-maps", image);
  _driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, true);
  image->drop();
  ASSERT_NE(plain, nullptr);
  ASSERT_FALSE(plain->hasMipMaps());

  const core::vector3df view = Views[0];
  // Far: 2 to 8 degrees below the horizon (about 1000 to 250 units away); near: 20 to 40
  // degrees below it, round the point the camera follows.
  const u32 farTop = static_cast<u32>(rowBelowHorizon(view, 2)), farBottom = static_cast<u32>(rowBelowHorizon(view, 8));
  const u32 nearTop = static_cast<u32>(rowBelowHorizon(view, 20)),
            nearBottom = static_cast<u32>(rowBelowHorizon(view, 40));
  ASSERT_LT(farTop, farBottom);
  ASSERT_LT(nearBottom, _windowSize.Height);

  // The camera moves by a fraction of a wave between two frames, as it does at play speed.
  const core::vector3df step(0.37f, 0, 0.53f);
  f32 flicker[2] = {};
  for (int t = 0; t < 2; ++t) {
    _sea->setMaterialTexture(0, t == 0 ? mipMapped : plain);
    video::IImage* before = render({0, 0, 0}, view);
    video::IImage* after = render(step, view);
    save(before, t == 0 ? "sea-day.png" : "sea-day-without-mipmaps.png");
    f32 sum = 0;
    for (u32 y = farTop; y < farBottom; ++y)
      for (u32 x = 0; x < _windowSize.Width; ++x)
        sum += static_cast<f32>(assets::colourDistance(before->getPixel(x, y), after->getPixel(x, y)));
    flicker[t] = sum / static_cast<f32>((farBottom - farTop) * _windowSize.Width);

    if (t == 0) {
      // The waves read where the craft flies: the brightness varies across the near sea.
      f32 total = 0, squares = 0;
      u32 count = 0;
      for (u32 y = nearTop; y < nearBottom; ++y)
        for (u32 x = 0; x < _windowSize.Width; ++x) {
          const f32 l = before->getPixel(x, y).getLuminance();
          total += l;
          squares += l * l;
          ++count;
        }
      const f32 mean = total / static_cast<f32>(count);
      const f32 deviation = std::sqrt(squares / static_cast<f32>(count) - mean * mean);
      std::printf("near sea: mean brightness %.1f, deviation %.1f\n", mean, deviation);
      EXPECT_GT(deviation, 10.0f) << "the near sea shows no pattern";
    }
    before->drop();
    after->drop();
  }
  std::printf("far sea flicker: %.1f with mip-maps, %.1f without\n", flicker[0], flicker[1]);
  EXPECT_LT(flicker[0], 0.5f * flicker[1]) << "the far sea shimmers, or the measure does not see shimmer";
}

} // namespace
