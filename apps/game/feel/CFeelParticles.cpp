/*
 * Builds two particle systems once, one for sparks and one for smoke, and copies them by id for
 * each hit or missile. The copies are tracked by id rather than by pointer, because a finished
 * effect may already have left the engine; the registry tells which still exist. A trail goes
 * through attachTrail and then endTrail, which must run while the missile's node still exists.
 */
#include "game/feel/CFeelParticles.h"

#include "corvane/data/CheckedLoad.h"
#include "effects/CModelRecipe.h"
#include "effects/CParticleRecipe.h"
#include "particles/SPK.h"

#include <IVideoDriver.h>

#include <algorithm>

namespace {

//! How far behind a missile's origin its exhaust is (its mesh is 5.8 long, its flame trails to -3.35).
const float MissileTail = -3.0f;

} // namespace

// Makes the two models that sparks and attachTrail copy, and keeps only their ids.
CFeelParticles::CFeelParticles(irr::IrrlichtDevice* device) {
  using namespace SPK;
  using namespace SPK::IRR;
  irr::video::IVideoDriver* driver = device->getVideoDriver();
  const CParticleRecipe recipe(device);

  // Sparks: hot streaks flying out along their way and falling, and a small white flash.
  IRRQuadRenderer* streaks = recipe.quads(cvn::checkedTexture(driver, "images/explosion/spark1.bmp"));
  // Turns each quad along its direction of flight; with the narrow, tall scale below it, a spark
  // reads as a streak.
  streaks->setOrientation(DIRECTION_ALIGNED);
  streaks->setScale(0.22f, 1.0f);
  Model* streak = CModelRecipe()
                      .value(PARAM_RED, 1.0f)
                      .from(PARAM_GREEN, 0.95f, 0.45f)
                      .from(PARAM_BLUE, 0.7f, 0.1f)
                      .from(PARAM_ALPHA, 1.0f, 0.0f)
                      .between(PARAM_SIZE, 3.0f, 5.0f)
                      .life(0.2f, 0.4f)
                      .create();
  Group* sparks = recipe.burst(
      streak, SparkCount, recipe.emitter(NormalEmitter::create(), Sphere::create(Vector3D(), 0.3f), true, 25.f, 50.f),
      streaks, Vector3D(0.0f, -25.0f, 0.0f), 1.5f);
  Model* glint = CModelRecipe()
                     .value(PARAM_RED, 1.0f)
                     .value(PARAM_GREEN, 0.75f)
                     .value(PARAM_BLUE, 0.35f)
                     .graph(PARAM_SIZE, {{0.0f, 3.0f}, {1.0f, 6.0f}})
                     .from(PARAM_ALPHA, 1.0f, 0.0f)
                     .life(0.12f, 0.12f)
                     .create();
  Group* flash = recipe.burst(glint, 1, recipe.emitter(StaticEmitter::create(), Point::create()),
                              recipe.quads(cvn::checkedTexture(driver, "images/explosion/flash.bmp")));
  // Without a parent the model stays out of the scene; only its copies are given one.
  IRRSystem* sparkSystem = IRRSystem::create(nullptr, device->getSceneManager(), false, -1);
  sparkSystem->addGroup(sparks);
  sparkSystem->addGroup(flash);
  _sparksId = sparkSystem->getSPKID();

  // The trail: grey puffs of the explosion's atlas, born small at the tail, swelling and fading.
  IRRQuadRenderer* puffs = recipe.quads(cvn::checkedTexture(driver, "images/explosion/explosion.bmp"), BLENDING_ALPHA);
  // Four cells in the texture: the puff's index is drawn between 0 and 4, so the puffs do not all
  // look alike.
  puffs->setAtlasDimensions(2, 2);
  Model* puff = CModelRecipe()
                    .value(PARAM_RED, 0.82f)
                    .value(PARAM_GREEN, 0.82f)
                    .value(PARAM_BLUE, 0.85f)
                    .between(PARAM_TEXTURE_INDEX, 0.0f, 4.0f)
                    .from(PARAM_ANGLE, 0.0f, 3.1f, 0.0f, 3.1f)
                    .graph(PARAM_SIZE, {{0.0f, 2.0f}, {1.0f, 7.0f, 9.0f}})
                    .graph(PARAM_ALPHA, {{0.0f, 0.0f}, {0.1f, 0.7f}, {1.0f, 0.0f}})
                    .life(TrailLife * 0.8f, TrailLife)
                    .create();
  // The point lies behind the node's origin on its own z axis, so it follows the missile as it
  // turns.
  Emitter* exhaust =
      recipe.emitter(RandomEmitter::create(), Point::create(Vector3D(0.0f, 0.0f, MissileTail)), true, 0.3f, 1.0f);
  exhaust->setFlow(TrailFlow);
  // A negative tank never runs dry: the trail smokes until endTrail sets it to 0.
  exhaust->setTank(-1);
  // Room for the puffs alive at once: 45 * 0.9 = 40.5, cut to 40, plus 8 spare makes 48. Too small
  // a group would leave gaps in the smoke.
  Group* trail = Group::create(puff, static_cast<unsigned>(TrailFlow * TrailLife) + 8);
  trail->addEmitter(exhaust);
  trail->setRenderer(puffs);
  // Upward, unlike the sparks' gravity: the smoke slowly rises.
  trail->setGravity(Vector3D(0.0f, 0.8f, 0.0f));
  // The sparks pass false here. True puts the puffs in world space, so they stay behind while the
  // node flies on.
  IRRSystem* trailSystem = IRRSystem::create(nullptr, device->getSceneManager(), true, -1);
  trailSystem->addGroup(trail);
  _trailId = trailSystem->getSPKID();
}

// Destroys the copies first, then the two models. An id whose effect has already burnt out finds
// no object and is skipped.
CFeelParticles::~CFeelParticles() {
  SPK::ObjectRegistry& registry = SPK::ObjectRegistry::get();
  std::vector<SPK::SPK_ID> all = _copies;
  all.push_back(_sparksId);
  all.push_back(_trailId);
  for (SPK::SPK_ID id : all)
    if (SPK::Object* object = id != SPK::NO_ID ? registry.findObject(id) : nullptr) {
      // Out of the scene first: the registry's claim is then the last one.
      if (SPK::IRR::IRRSystem* system = dynamic_cast<SPK::IRR::IRRSystem*>(object))
        system->remove();
      registry.destroyObject(id);
    }
}

// Drops the ids of effects that have ended. Called before each new copy, it keeps the list from
// growing with every hit of a long fight.
void CFeelParticles::forgetGone() {
  const SPK::ObjectRegistry& registry = SPK::ObjectRegistry::get();
  _copies.erase(std::remove_if(_copies.begin(), _copies.end(),
                               [&registry](SPK::SPK_ID id) { return registry.findObject(id) == nullptr; }),
                _copies.end());
}

SPK::IRR::IRRSystem* CFeelParticles::sparks(irr::scene::ISceneNode* root, const irr::core::vector3df& at) {
  forgetGone();
  SPK::IRR::IRRSystem* copy = _sparksId ? SPK_Copy(SPK::IRR::IRRSystem, _sparksId) : nullptr;
  if (!copy)
    return nullptr;
  copy->setName("Sparks");
  // Lets the copy leave the engine by itself once its particles are gone.
  copy->setDestroyable(true);
  // A node's position is relative to its parent, so at is a point of the scene only when root has
  // no offset of its own.
  copy->setPosition(at);
  copy->setParent(root);
  _copies.push_back(copy->getSPKID());
  return copy;
}

SPK::IRR::IRRSystem* CFeelParticles::attachTrail(irr::scene::ISceneNode* missile) {
  forgetGone();
  SPK::IRR::IRRSystem* copy = _trailId && missile ? SPK_Copy(SPK::IRR::IRRSystem, _trailId) : nullptr;
  if (!copy)
    return nullptr;
  // Not made destroyable yet, unlike the sparks: endTrail does that once the missile is done.
  copy->setName("Smoke trail");
  copy->setParent(missile);
  _copies.push_back(copy->getSPKID());
  return copy;
}

void CFeelParticles::endTrail(SPK::IRR::IRRSystem* trail, irr::scene::ISceneNode* root) {
  if (!trail)
    return;
  // An empty tank stops new puffs, while those already in the air live out their time.
  for (std::size_t g = 0; g < trail->getNbGroups(); ++g)
    for (std::size_t e = 0; e < trail->getGroup(g)->getNbEmitters(); ++e)
      trail->getGroup(g)->getEmitter(e)->setTank(0);
  // Where the missile was, so that the last puffs stay there.
  trail->updateAbsolutePosition();
  // Taken before the change of parent, since position and rotation are then set relative to root.
  // Scale is not carried over.
  const irr::core::matrix4 placed = trail->getAbsoluteTransformation();
  // Leaving the old parent drops its reference, so an extra one holds the trail through the move.
  trail->grab();
  trail->setParent(root);
  trail->setPosition(placed.getTranslation());
  trail->setRotation(placed.getRotationDegrees());
  trail->drop();
  trail->setDestroyable(true);
}

// Counts without pruning, so it can stay const; the two models are not included.
std::size_t CFeelParticles::alive() const {
  const SPK::ObjectRegistry& registry = SPK::ObjectRegistry::get();
  return static_cast<std::size_t>(std::count_if(
      _copies.begin(), _copies.end(), [&registry](SPK::SPK_ID id) { return registry.findObject(id) != nullptr; }));
}
