#include "game/level/CLevelScenery.h"

#include "game/level/CFlushNode.h"

#include "corvane/data/CheckedLoad.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"

#include <ICameraSceneNode.h>
#include <IMeshManipulator.h>
#include <IMeshSceneNode.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>

#include <algorithm>

namespace {

struct SSkyLook {
  const char* Name;
  //! The sea's vertex colour, which its unlit texture is multiplied by.
  irr::video::SColor SeaTint;
};
const SSkyLook Skies[] = {{"day", {255, 255, 255, 255}}, {"dusk", {255, 205, 165, 160}}, {"night", {255, 70, 85, 120}}};

const char* const SeaTexture = "images/sea.png";
// A tile of the sea's texture covers 64 x 64 units; the plane reaches far enough for its edge
// to lie within a degree of the horizon, where the fog has hidden it.
const irr::f32 TileSize = 64.f;
const irr::u32 Tiles = 60;
// The camera looks along z, never sideways: across the sea (along x) its texture coordinates,
// its colour and its distance along the view all change linearly, so a few quads span that
// way as well as a tile each would. Along z the fog needs the tiles: the distance is taken at
// the corners, and a tile that reaches behind the camera would be fogged from both ends.
// A software renderer pays for every triangle: the sea in square tiles was a sixth of a busy frame.
const irr::u32 QuadsAcross = 4;
const irr::f32 QuadWidth = TileSize * Tiles / QuadsAcross;
const irr::f32 FogStart = 200.f;
const irr::f32 FogEnd = 1824.f;

} // namespace

bool CLevelScenery::build(irr::scene::ISceneManager* scene, const std::string& sky) {
  const SSkyLook* look = std::find_if(std::begin(Skies), std::end(Skies),
                                      [&sky](const SSkyLook& candidate) { return sky == candidate.Name; });
  if (look == std::end(Skies)) {
    cvn::Logger::log(cvn::Error) << "Unknown sky [" << sky << "]";
    return false;
  }
  _meshCache = scene->getMeshCache();
  _driver = scene->getVideoDriver();
  const std::string folder = "images/skies/" + sky + "/irrlicht2_";
  const auto face = [this, &folder](const char* name) {
    irr::video::ITexture* texture = cvn::checkedTexture(_driver, folder + name + ".jpg");
    if (texture)
      _textures.push_back(texture);
    return texture;
  };

  _driver->setTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS, false);
  irr::video::ITexture* up = face("up");
  irr::video::ITexture* down = face("dn");
  irr::video::ITexture* left = face("lf");
  irr::video::ITexture* right = face("rt");
  irr::video::ITexture* front = face("ft");
  irr::video::ITexture* back = face("bk");
  _sky = scene->addSkyBoxSceneNode(up, down, left, right, front, back, nullptr, -1);
  _driver->setTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS, true);

  // The fog takes the colour of the sky just below its horizon, straight ahead.
  _fog = irr::video::SColor(255, 128, 150, 170);
  if (irr::video::IImage* ahead = cvn::checkedImage(_driver, folder + "bk.jpg")) {
    const irr::core::dimension2du size = ahead->getDimension();
    _fog = ahead->getPixel(size.Width / 2, size.Height / 2 + size.Height / 128);
    ahead->drop();
  } else {
    cvn::Logger::log(cvn::Warning) << "Could not read the horizon of sky [" << sky << "]";
  }
  _driver->setFog(_fog, irr::video::EFT_FOG_LINEAR, FogStart, FogEnd);

  const std::string meshName = "sea-" + sky;
  _seaMesh = scene->addHillPlaneMesh(
      meshName.c_str(), irr::core::dimension2df(QuadWidth, TileSize), irr::core::dimension2du(QuadsAcross, Tiles),
      nullptr, 0.f, irr::core::dimension2df(0.f, 0.f),
      irr::core::dimension2df(static_cast<irr::f32>(Tiles), static_cast<irr::f32>(Tiles)));
  irr::video::ITexture* sea = cvn::checkedTexture(_driver, SeaTexture);
  if (_seaMesh && sea) {
    _textures.push_back(sea);
    scene->getMeshManipulator()->setVertexColors(_seaMesh->getMesh(0), look->SeaTint);
    _sea = scene->addMeshSceneNode(_seaMesh->getMesh(0), nullptr, -1, irr::core::vector3df(0.f, SeaLevel, 0.f));
    _sea->updateAbsolutePosition();
    _sea->setMaterialTexture(0, sea);
    _sea->setMaterialFlag(irr::video::EMF_LIGHTING, false);
    _sea->setMaterialFlag(irr::video::EMF_FOG_ENABLE, true);
    // Trilinear, not anisotropic: on llvmpipe anisotropic filtering of the sea makes a frame
    // about four times as long.
    _sea->setMaterialFlag(irr::video::EMF_TRILINEAR_FILTER, true);
    _sea->setMaterialFlag(irr::video::EMF_ANISOTROPIC_FILTER, false);
  } else {
    cvn::Logger::log(cvn::Warning) << "The sea could not be made: the level has none";
  }
  // Every solid goes to the renderer while the frame goes on with the transparent ones.
  (new CFlushNode(scene))->drop();
  return true;
}

void CLevelScenery::drawBackdrop(irr::scene::ICameraSceneNode* camera) {
  _backdropDrawn = camera && _driver;
  if (!_backdropDrawn)
    return;
  // The camera's own drawing sets the view and the projection.
  camera->render();
  for (irr::scene::ISceneNode* node : {_sky, _sea})
    if (node && node->isVisible())
      node->render();
  flushToRenderer(_driver);
  for (irr::scene::ISceneNode* node : {_sky, _sea})
    if (node)
      node->setVisible(false);
}

void CLevelScenery::endBackdrop() {
  if (!_backdropDrawn)
    return;
  _backdropDrawn = false;
  for (irr::scene::ISceneNode* node : {_sky, _sea})
    if (node)
      node->setVisible(true);
}

void CLevelScenery::release() {
  if (_meshCache && _seaMesh)
    _meshCache->removeMesh(_seaMesh);
  _seaMesh = nullptr;
  if (_driver)
    for (irr::video::ITexture* texture : _textures)
      _driver->removeTexture(texture);
  _textures.clear();
  _sky = _sea = nullptr;
}
