/*
 * Produces a game's models, pictures, font, skies and sounds from code and stores them below one
 * data folder, a named group at a time. write() picks the group's function, which asks the builder
 * classes for images, meshes or samples and passes the results to saveImage, saveBmp or saveBytes;
 * these get their target path from prepare(). Image builders receive the writer itself, and the
 * shared null driver behind it creates and encodes pictures without a window. Failures travel up
 * as false, with the details on stderr.
 */
#include "CAssetWriter.h"

#include "audio/SoundTable.h"

#include "CBatteryBuilder.h"
#include "CBmpWriter.h"
#include "CCraftBuilder.h"
#include "CEnemyBuilder.h"
#include "CFontBuilder.h"
#include "CIconBuilder.h"
#include "CMusicBuilder.h"
#include "COggWriter.h"
#include "CSeaBuilder.h"
#include "CSkyBuilder.h"
#include "CSoundBuilder.h"
#include "CTextureBuilder.h"

#include <irrlicht.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace assetgen {

// The null driver draws nothing but can still create images and run the library's image writers,
// so no display is needed. If no device can be made, _driver stays null and write() refuses to
// start; createImage and saveImage use the pointer without a test, so they need a constructed
// driver.
CAssetWriter::CAssetWriter(const std::string& dataDir, const std::string& fontFile)
    : _dataDir(dataDir), _fontFile(fontFile), _device(nullptr), _driver(nullptr) {
  irr::SIrrlichtCreationParameters params;
  params.DriverType = irr::video::EDT_NULL;
  params.LoggingLevel = irr::ELL_NONE;
  _device = irr::createDeviceEx(params);
  if (_device)
    _driver = _device->getVideoDriver();
}

// Only the device is dropped: it came from a create call, while the driver was fetched with a
// getter and belongs to the device.
CAssetWriter::~CAssetWriter() {
  if (_device)
    _device->drop();
}

// Joins the path to the data folder and creates the folders above the file, since neither ofstream
// nor the image writers can be relied on to do so. With "data" and "images/hud/lifebar.png" it
// makes data/images/hud and returns the full file path. Folders that exist already are fine; a
// folder that cannot be created throws. Pass relative paths only, because an absolute one would
// replace the data folder in the join.
std::string CAssetWriter::prepare(const std::string& relativePath) {
  const std::filesystem::path path = std::filesystem::path(_dataDir) / relativePath;
  std::filesystem::create_directories(path.parent_path());
  return path.string();
}

bool CAssetWriter::saveBytes(const std::vector<uint8_t>& bytes, const std::string& relativePath) {
  std::ofstream out(prepare(relativePath), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open sets the stream's fail state, and write() then does nothing, so this one test
  // also reports a file that could not be opened.
  if (!out)
    std::fprintf(stderr, "assetgen: could not write %s\n", relativePath.c_str());
  return static_cast<bool>(out);
}

// The caller owns the returned image and must drop it. The fill gives builders a fully transparent
// start, so pixels they leave alone have a defined value.
irr::video::IImage* CAssetWriter::createImage(irr::u32 width, irr::u32 height) {
  irr::video::IImage* image = _driver->createImage(irr::video::ECF_A8R8G8B8, {width, height});
  image->fill(irr::video::SColor(0, 0, 0, 0));
  return image;
}

// The image stays the caller's to drop. The meaning of param depends on the format: the JPEG
// writer reads it as quality, with 0 for its default.
bool CAssetWriter::saveImage(irr::video::IImage* image, const std::string& relativePath, irr::u32 param) {
  const bool ok = _driver->writeImageToFile(image, prepare(relativePath).c_str(), param);
  if (!ok)
    std::fprintf(stderr, "assetgen: could not write %s\n", relativePath.c_str());
  return ok;
}

bool CAssetWriter::saveBmp(irr::video::IImage* image, const std::string& relativePath) {
  return saveBytes(CBmpWriter::encode(image), relativePath);
}

// The driver is checked before the name is looked at, so without a device even groups that only
// save bytes, such as "sounds", return false.
bool CAssetWriter::write(const std::string& group) {
  if (!_driver) {
    std::fprintf(stderr, "assetgen: no null-driver device\n");
    return false;
  }
  if (group == "craft")
    return writeCraft();
  if (group == "font")
    return writeFont();
  if (group == "sky")
    return writeSky();
  if (group == "hud")
    return writeHud();
  if (group == "explosion")
    return writeExplosion();
  if (group == "batteries")
    return writeBatteries();
  if (group == "enemies")
    return writeEnemies();
  if (group == "sea")
    return writeSea();
  if (group == "skies")
    return writeSkies();
  if (group == "sounds")
    return writeSounds();
  // An unknown name ends here without a message of its own, so the result alone does not tell it
  // from a failed write.
  return false;
}

bool CAssetWriter::writeIcons(const std::string& name) {
  bool ok = true;
  for (const irr::u32 size : CIconBuilder::Sizes) {
    irr::video::IImage* image = CIconBuilder::icon(*this, size);
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    // The save stands before "&& ok" on purpose: after one failure the other sizes are still
    // written, and ok stays false. Swapping the operands would skip every later save. The other
    // loops here use the same order.
    ok = saveImage(image, folder + "/apps/" + name + ".png") && ok;
    image->drop();
  }
  return ok;
}

// Each result gets its own variable so that the second model is written even when the first fails.
bool CAssetWriter::writeCraft() {
  const bool yf19 = saveBytes(CCraftBuilder(yf19Style()).buildB3D(), "models/animated/yf19.b3d");
  const bool yf21 = saveBytes(CCraftBuilder(yf21Style()).buildB3D(), "models/animated/yf21.b3d");
  return yf19 && yf21;
}

bool CAssetWriter::writeFont() {
  CFontBuilder font(_fontFile, 15);
  if (!font.isValid()) {
    std::fprintf(stderr, "assetgen: could not open the font %s\n", _fontFile.c_str());
    return false;
  }
  irr::video::IImage* page = font.renderPage(*this);
  // The steps are chained: the XML is written only once its page image has been saved. It names
  // the page as plain "hud0.png" because both files lie in images/.
  const bool ok = page && saveImage(page, "images/hud0.png") && saveBytes(font.xml("hud0.png"), "images/hud.xml");
  if (page)
    page->drop();
  return ok;
}

bool CAssetWriter::writeSky() {
  bool ok = true;
  // The two folder names differ only in the case of one letter. On a file system that ignores
  // case, the second pass writes over the first.
  for (const char* folder : {"images/irrSkyBox/", "images/irrSkybox/"})
    for (int face = 0; face < CSkyBuilder::FaceCount; ++face) {
      irr::video::IImage* image = CSkyBuilder::renderFace(*this, stockSkyStyle(), face, 512);
      ok = saveImage(image, std::string(folder) + CSkyBuilder::faceFileName(face), 92) && ok;
      image->drop();
    }
  return ok;
}

bool CAssetWriter::writeHud() {
  irr::video::IImage* bar = CTextureBuilder::lifeBar(*this);
  irr::video::IImage* pictogram = CTextureBuilder::lifePictogram(*this);
  irr::video::IImage* victory = CTextureBuilder::victory(*this);
  // The copy target has no alpha channel, so the saved victory picture is opaque. It is a separate
  // image with its own drop below.
  irr::video::IImage* opaque = _driver->createImage(irr::video::ECF_R8G8B8, victory->getDimension());
  victory->copyTo(opaque);
  // Unlike the loops, this chain stops at the first failed save; the four images are dropped
  // either way.
  const bool ok = saveImage(bar, "images/hud/lifebar.png") && saveImage(pictogram, "images/hud/lifePictogram.png") &&
                  saveImage(opaque, "images/victory.png");
  bar->drop();
  pictogram->drop();
  victory->drop();
  opaque->drop();
  return ok;
}

bool CAssetWriter::writeExplosion() {
  struct SEntry {
    const char* Name;
    irr::video::IImage* (*Make)(CAssetWriter&);
  };
  // Each entry pairs a file name with the function that draws it, so a new picture of this kind
  // needs just one more line. These go through saveBmp to keep their alpha.
  const SEntry entries[] = {{"explosion.bmp", &CTextureBuilder::explosionAtlas},
                            {"spark1.bmp", &CTextureBuilder::spark},
                            {"point.bmp", &CTextureBuilder::point},
                            {"flash.bmp", &CTextureBuilder::flash},
                            {"wave.bmp", &CTextureBuilder::wave}};
  bool ok = true;
  for (const SEntry& e : entries) {
    irr::video::IImage* image = e.Make(*this);
    ok = saveBmp(image, std::string("images/explosion/") + e.Name) && ok;
    image->drop();
  }
  return ok;
}

bool CAssetWriter::writeBatteries() {
  struct SEntry {
    const char* Path;
    CMeshBuilder (*Make)();
  };
  // A function pointer ignores default arguments, so builders that take a detail level are wrapped
  // in lambdas without captures, which convert to the plain pointer type. Builders without
  // parameters are listed directly.
  const SEntry entries[] = {
      {"models/turret.b3d", [] { return CBatteryBuilder::turret(); }},
      {"models/turret_far.b3d", [] { return CBatteryBuilder::turret(CBatteryBuilder::Distant); }},
      {"models/launcher.b3d", [] { return CBatteryBuilder::launcher(); }},
      {"models/launcher_far.b3d", [] { return CBatteryBuilder::launcher(CBatteryBuilder::Distant); }},
      {"models/turret_faint.b3d", [] { return CBatteryBuilder::turret(CBatteryBuilder::Faint); }},
      {"models/launcher_faint.b3d", [] { return CBatteryBuilder::launcher(CBatteryBuilder::Faint); }},
      {"models/bullet_enemy.b3d", &CBatteryBuilder::enemyBullet},
      {"models/bullet_player.b3d", &CBatteryBuilder::playerBullet},
      {"models/missile.b3d", &CBatteryBuilder::missile}};
  bool ok = true;
  for (const SEntry& e : entries) {
    // The mesh is named after its file without folder or extension: "models/turret_far.b3d" gives
    // "turret_far".
    const std::string name = std::filesystem::path(e.Path).stem().string();
    ok = saveBytes(e.Make().buildStaticB3D(name), e.Path) && ok;
  }
  return ok;
}

bool CAssetWriter::writeEnemies() {
  struct SEntry {
    const char* Path;
    CMeshBuilder (*Make)();
  };
  using EDetail = CBatteryBuilder::EDetail;
  // These must stay const with constant initialisers: only then may the lambdas below use them
  // without a capture, and a capture would stop them converting to function pointers.
  const EDetail far = CBatteryBuilder::Distant, faint = CBatteryBuilder::Faint;
  const SEntry entries[] = {{"models/fighter.b3d", [] { return CEnemyBuilder::fighter(); }},
                            {"models/fighter_far.b3d", [] { return CEnemyBuilder::fighter(far); }},
                            {"models/fighter_faint.b3d", [] { return CEnemyBuilder::fighter(faint); }},
                            {"models/gunboat.b3d", [] { return CEnemyBuilder::gunboat(); }},
                            {"models/gunboat_far.b3d", [] { return CEnemyBuilder::gunboat(far); }},
                            {"models/gunboat_faint.b3d", [] { return CEnemyBuilder::gunboat(faint); }},
                            {"models/drone.b3d", [] { return CEnemyBuilder::drone(); }},
                            {"models/drone_far.b3d", [] { return CEnemyBuilder::drone(far); }},
                            {"models/drone_faint.b3d", [] { return CEnemyBuilder::drone(faint); }},
                            {"models/boss_hull.b3d", [] { return CEnemyBuilder::bossHull(); }},
                            {"models/boss_hull_far.b3d", [] { return CEnemyBuilder::bossHull(far); }},
                            {"models/boss_hull_faint.b3d", [] { return CEnemyBuilder::bossHull(faint); }},
                            {"models/boss_gun.b3d", [] { return CEnemyBuilder::bossGun(); }},
                            {"models/boss_gun_far.b3d", [] { return CEnemyBuilder::bossGun(far); }},
                            {"models/boss_gun_faint.b3d", [] { return CEnemyBuilder::bossGun(faint); }},
                            {"models/pickup_weapon.b3d", &CEnemyBuilder::weaponPickup},
                            {"models/pickup_repair.b3d", &CEnemyBuilder::repairPickup},
                            {"models/pickup_missile.b3d", &CEnemyBuilder::missilePickup}};
  bool ok = true;
  for (const SEntry& e : entries) {
    const std::string name = std::filesystem::path(e.Path).stem().string();
    ok = saveBytes(e.Make().buildStaticB3D(name), e.Path) && ok;
  }
  return ok;
}

bool CAssetWriter::writeSea() {
  irr::video::IImage* tile = CSeaBuilder::renderTile(*this, 512);
  // Copied into a format without alpha before saving, as with the victory picture, so the sea tile
  // is stored opaque.
  irr::video::IImage* opaque = _driver->createImage(irr::video::ECF_R8G8B8, tile->getDimension());
  tile->copyTo(opaque);
  const bool ok = saveImage(opaque, "images/sea.png");
  opaque->drop();
  tile->drop();
  return ok;
}

bool CAssetWriter::writeSkies() {
  struct SEntry {
    const char* Name;
    SSkyStyle (*Style)();
  };
  const SEntry entries[] = {{"day", &daySkyStyle}, {"dusk", &duskSkyStyle}, {"night", &nightSkyStyle}};
  bool ok = true;
  for (const SEntry& e : entries) {
    // The style is made once per sky and shared by its faces, which land together in a folder such
    // as images/skies/dusk/.
    const SSkyStyle style = e.Style();
    for (int face = 0; face < CSkyBuilder::FaceCount; ++face) {
      irr::video::IImage* image = CSkyBuilder::renderFace(*this, style, face, 512);
      ok = saveImage(image, std::string("images/skies/") + e.Name + "/" + CSkyBuilder::faceFileName(face), 92) && ok;
      image->drop();
    }
  }
  return ok;
}

// The engine's sound table decides which files are made; the recipes only say how. A table entry
// without a recipe is an error, while a recipe whose name is not in the table is simply never
// used.
bool CAssetWriter::writeSounds() {
  struct SRecipe {
    const char* File;
    SSound (*Make)();
    float Quality;
  };
  // How each sound of the engine's table (src/audio/SoundTable.h) is made.
  const SRecipe recipes[] = {{"shot", &CSoundBuilder::shot, 0.5f},
                             {"hit", &CSoundBuilder::hit, 0.5f},
                             {"explosion", &CSoundBuilder::explosion, 0.5f},
                             {"missile", &CSoundBuilder::missileLaunch, 0.5f},
                             {"click", &CSoundBuilder::click, 0.5f},
                             {"hover", &CSoundBuilder::hover, 0.5f},
                             {"transform", &CSoundBuilder::transformation, 0.5f},
                             {"gameover", &CSoundBuilder::gameOver, 0.5f},
                             {"player_hit", &CSoundBuilder::playerHit, 0.5f},
                             {"pickup", &CSoundBuilder::pickup, 0.5f},
                             {"boss_alarm", &CSoundBuilder::bossAlarm, 0.5f},
                             {"big_explosion", &CSoundBuilder::bigExplosion, 0.5f},
                             {"victory", &CSoundBuilder::victory, 0.5f},
                             {"menu_music", &CMusicBuilder::menuLoop, 0.4f},
                             {"level_music", &CMusicBuilder::levelLoop, 0.4f},
                             {"boss_music", &CMusicBuilder::bossLoop, 0.4f}};
// Expands an entry of the table to its file name and a comma, which builds the initialiser list
// below. The table macro takes two such macros and gets this one for both, so entries of either
// sort end up in the same list.
#define ASSETGEN_SOUND_FILE(name, file) file,
  const char* const files[] = {IVROMEL_SOUNDS(ASSETGEN_SOUND_FILE, ASSETGEN_SOUND_FILE)};
#undef ASSETGEN_SOUND_FILE
  bool ok = true;
  for (const char* file : files) {
    // The names are compared by content, since equal literals from two places need not share an
    // address.
    const SRecipe* recipe = std::find_if(std::begin(recipes), std::end(recipes),
                                         [file](const SRecipe& r) { return std::strcmp(r.File, file) == 0; });
    if (recipe == std::end(recipes)) {
      std::fprintf(stderr, "assetgen: no recipe for the sound %s\n", file);
      ok = false;
      continue;
    }
    const std::vector<uint8_t> bytes = COggWriter::encode(recipe->Make(), recipe->Quality);
    // Empty output counts as a failed encoding. Leaving before saveBytes keeps an existing .ogg
    // from being truncated to nothing, and going on with the loop lets one run report further
    // problems.
    if (bytes.empty()) {
      std::fprintf(stderr, "assetgen: could not encode %s\n", file);
      ok = false;
      continue;
    }
    ok = saveBytes(bytes, std::string("sounds/") + file + ".ogg") && ok;
  }
  return ok;
}

} // namespace assetgen
