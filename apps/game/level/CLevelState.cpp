#include "game/level/CLevelState.h"
#include "DebugFlags.h"

#include "audio/ISoundManager.h"
#include "audio/SoundNames.h"
#include "CGameEngine.h"
#include "corvane/data/CheckedLoad.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "corvane/logging/LogVector.h"
#include "entities/CWalkyrieYF19.h"
#include "game/level/CFlushNode.h"
#include "game/level/CGameRun.h"
#include "game/level/CLevelPauseState.h"
#include "game/screens/PauseKey.h"
#include "levels/EnemyKinds.h"
#include "levels/PilotInput.h"
#include "platform/KeyState.h"

#include <IAnimatedMeshSceneNode.h>
#include <IGUIEnvironment.h>
#include <IMeshManipulator.h>
#include <ISceneManager.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

namespace {

const char* const StateName = "Game level";
const char* const HudFont = "images/hud.xml";
const irr::video::SColor Transparent(0, 0, 0, 0);
//! The camera looks this far ahead of the craft, so that more of what comes shows, with a
//! narrower view than the library's default so that the enemies ahead read at their distance.
const irr::f32 LookAhead = 60.f;
const irr::f32 FieldOfView = 1.f;
const irr::f32 ShieldRadius = 8.f;
//! Pale blue, a fifth opaque: the craft's paint stays its own colour under it.
const irr::video::SColor ShieldColour(50, 190, 225, 255);
const EWalkyrieMode EngineMode = EWM_MODE_1;
//! The craft's lowest point stays this far (in radians) above the bottom of the view.
const irr::f32 CraftMargin = 0.05f;

} // namespace

CLevelState::CLevelState(std::shared_ptr<CGameRun> run, std::size_t levelIndex, EDifficulty difficulty)
    : IPlayableState(StateName), _run(std::move(run)), _levelIndex(levelIndex), _difficulty(difficulty) {
  _score = _run->Score;
}

CLevelState::~CLevelState() { releaseGame(); }

const SLevel& CLevelState::getLevel() const { return _run->getLevels()[_levelIndex]; }

bool CLevelState::load(irr::scene::ISceneManager* sceneManager) {
  if (!_player.getWalkyrie()) {
    // The scene manager is the state's all the same: it goes with the state.
    IGameState::load(sceneManager);
    cvn::Logger::log(cvn::Error) << "No craft to fly: the level cannot start";
    return false;
  }
  if (_levelIndex >= _run->getLevels().size()) {
    IGameState::load(sceneManager);
    cvn::Logger::log(cvn::Error) << "No level " << _levelIndex + 1 << " in this game";
    return false;
  }
  if (!IPlayableState::load(sceneManager))
    return false;
  const SLevel& level = getLevel();
  cvn::Logger::log(cvn::Notice) << "Level " << _levelIndex + 1 << " \"" << level.Name << "\" from " << level.File;

  // The scene goes straight to the screen, all of it: a render target and its copy over the
  // screen would cost a quarter of a busy frame on a software renderer for no effect.
  irr::video::IVideoDriver* driver = getVideoDriver();
  if (_rtt)
    driver->removeTexture(_rtt);
  _rtt = nullptr;

  _scenery.build(sceneManager, level.Sky);
  _camera = sceneManager->addCameraSceneNode(nullptr, CCombat::StartPosition, CCombat::StartPosition, -1, true);
  // A faint bubble around the craft while it cannot be hurt; it lets the craft show through.
  _shield = sceneManager->addSphereSceneNode(ShieldRadius, 24, nullptr, -1, CCombat::StartPosition);
  if (_shield) {
    sceneManager->getMeshManipulator()->setVertexColors(_shield->getMesh(), ShieldColour);
    _shield->setMaterialType(irr::video::EMT_TRANSPARENT_VERTEX_ALPHA);
    _shield->setMaterialFlag(irr::video::EMF_LIGHTING, false);
    _shield->setMaterialFlag(irr::video::EMF_ZWRITE_ENABLE, false);
    _shield->setVisible(false);
  }
  _camera->setFOV(FieldOfView);

  sceneManager->getRootSceneNode()->addChild(_player.getWalkyrieNode());
  _view = std::make_unique<CCombatView>(sceneManager);
  _feel = std::make_unique<CCombatFeel>(_engine->getDevice(), sceneManager);
  _craft = std::make_unique<CWalkyrieCraft>(_player.getWalkyrie());
  _flow = std::make_unique<CLevelFlow>(level, static_cast<irr::u32>(_levelIndex + 1),
                                       _levelIndex + 1 >= _run->getLevels().size(), _run->Lives, _run->Score.points,
                                       _run->Score.kills, _difficulty, _craft.get());
  // The craft comes in as a jet, at rest and shielded: the first wave may already be firing.
  _flow->start();
  _player.respawn();

  irr::gui::IGUIFont* hudFont = cvn::checkedFont(getGUIEnvironment(), HudFont);
  if (!hudFont) {
    cvn::Logger::log(cvn::Warning) << "The level's HUD is drawn in the built-in font: [" << HudFont
                                   << "] could not be loaded";
    hudFont = getGUIEnvironment()->getBuiltInFont();
  }
  _hud.setup(driver, hudFont, _lifeBar, _lifePictogram, _lifeBarMaterial);
  if (audio::ISoundManager* sound = _engine->getSoundManager())
    sound->playMusic(audio::sounds::LevelMusic);
  syncScene();
  updateCamera();
  return true;
}

void CLevelState::unload() {
  releaseGame();
  IPlayableState::unload();
  _scenery.release();
}

void CLevelState::releaseGame() {
  // The trails hang from the view's missiles: they go first.
  _trails.clear();
  _feel.reset();
  _view.reset();
  IWalkyrie* craft = _player.getWalkyrie();
  // The next level loads before this one goes, and has taken the craft already: it is its own
  // to set up, and giving it back to the engine now would turn it into a walker there.
  const bool ours = craft && craft->getNode() && _sceneManager && craft->getNode()->getSceneManager() == _sceneManager;
  if (ours) {
    craft->useModes({EngineMode}, EngineMode);
    craft->clearLimits();
    if (craft->getNode()) {
      craft->getNode()->setVisible(true);
      if (static_cast<irr::s32>(craft->getNode()->getFrameNr()) != craft->frameForMode(EngineMode))
        craft->playModeAnimation(EngineMode);
    }
  }
  _camera = nullptr;
  _shield = nullptr;
}

void CLevelState::appendDebugLines(std::wostream& out) const {
  if (!_flow)
    return IPlayableState::appendDebugLines(out);
  const CCombat& combat = _flow->combat();
  const auto enemyShots = std::count_if(combat.projectiles().begin(), combat.projectiles().end(),
                                        [](const SProjectile& shot) { return !shot.FromPlayer; });
  out << L"Batteries, enemy fleet: " << combat.enemies().size() + static_cast<std::size_t>(enemyShots) << L"\n";
}

bool CLevelState::OnEvent(const irr::SEvent& event) {
  // The player's own pause key does what Escape does.
  if (pressesPauseKey(event) &&
      !(event.EventType == irr::EET_KEY_INPUT_EVENT && event.KeyInput.Key == irr::KEY_ESCAPE)) {
    _engine->pushState(createPauseState());
    onPause();
    return true;
  }
  if (!handleCommonKeys(event))
    return false;
  // Escape pushed the pause screen. The stack tells a state that it is covered only when the
  // state was pushed in the same batch, so the level holds its music itself.
  if (event.KeyInput.Key == irr::KEY_ESCAPE)
    onPause();
  return true;
}

IGameState* CLevelState::createPauseState() {
  irr::video::IVideoDriver* driver = getVideoDriver();
  // The device's drivers without render targets give none; the pause menu then shows no picture.
  irr::video::ITexture* picture = driver->queryFeature(irr::video::EVDF_RENDER_TO_TARGET)
                                      ? driver->addRenderTargetTexture(driver->getScreenSize(), "Paused level")
                                      : nullptr;
  if (picture)
    drawInto(picture);
  return new CLevelPauseState(picture);
}

void CLevelState::onPause() {
  if (audio::ISoundManager* sound = _engine->getSoundManager())
    sound->pauseMusic(true);
}

void CLevelState::onResume() {
  if (audio::ISoundManager* sound = _engine->getSoundManager())
    sound->pauseMusic(false);
}

void CLevelState::update(const irr::u32& elapsedMs) {
  pollWireframeKey();
  if (getPhase() == Playing && !_ended)
    gatherPilotPresses(*_engine, _pressed);
  irr::u64 step = static_cast<irr::u64>(simulationStep(elapsedMs)) * 1000;
  if (_engine->getDebugFlag(NDebugFlag::BulletTime))
    step /= 4;
  _pendingUs += step;
  // Tick n ends at n / TicksPerSecond seconds exactly: no drift however the frames fall.
  while (!_ended && _flow && static_cast<irr::u64>(getTicks() + 1) * 1000000 / TicksPerSecond <= _pendingUs)
    tick();
  if (_ended)
    return;
  syncScene();
  updateCamera();
}

void CLevelState::respawnFromScript() {
  if (_ended || !_flow || !_flow->respawnNow())
    throw std::runtime_error("the level is over");
  respawnPlayer();
  syncScene();
}

void CLevelState::tick() {
  if (_ended || !_flow)
    return;
  const SPilotInput input = pilotInputFor(*_engine, _pressed);
  const ELevelOutcome outcome = _flow->tick(input);
  if (_feel) {
    const irr::u32 tickMs = CCombat::tickLength(_flow->combat().getTicks());
    _feel->update(tickMs);
    _boss.update(tickMs);
  }
  _score.points = _flow->points();
  _score.kills = _flow->kills();
  _run->Lives = _flow->lives();
  showEvents();
  explodeBoss();
  if (outcome != ELevelOutcome::None)
    endLevel(outcome);
}

void CLevelState::playEffect(const char* name, const irr::core::vector3df& at) const {
  if (audio::ISoundManager* sound = _engine->getSoundManager())
    sound->playEffect(name, at);
}

void CLevelState::explode(const irr::core::vector3df& at, irr::f32 scale) {
  irr::scene::ISceneNode* root = _sceneManager->getRootSceneNode();
  const irr::u32 children = root->getChildren().size();
  spawnExplosion(at);
  // The new explosion is the root's last child.
  if (root->getChildren().size() > children)
    (*root->getChildren().getLast())->setScale(irr::core::vector3df(scale, scale, scale));
  playEffect(audio::sounds::Explosion, at);
}

void CLevelState::showEvents() {
  for (const SCombatEvent& event : _flow->combat().events()) {
    switch (event.Type) {
    case ECombatEvent::PlayerShot:
      playEffect(audio::sounds::Shot, event.At);
      break;
    case ECombatEvent::PlayerMissile:
      playEffect(audio::sounds::MissileLaunch, event.At);
      break;
    case ECombatEvent::EnemyShot:
      if (const SProjectileKind* kind = projectileKind(event.Kind))
        playEffect(kind->Sound, event.At);
      break;
    case ECombatEvent::EnemyHit:
      if (_feel && _view)
        _feel->onEnemyHit(_view->nodeOf(event.Id), event.At);
      playEffect(audio::sounds::Hit, event.At);
      break;
    case ECombatEvent::ProjectileHit:
      playEffect(audio::sounds::Hit, event.At);
      break;
    case ECombatEvent::EnemyDestroyed:
      if (const SEnemyKind* kind = enemyKind(event.Kind); kind && (kind->Traits & EKT_BOSS))
        _boss.die(event.Position, kind->Radius, BigExplosion);
      else
        explode(event.Position, BigExplosion);
      break;
    case ECombatEvent::ProjectileDestroyed:
      explode(event.Position, BigExplosion / 2);
      break;
    case ECombatEvent::PlayerHit:
      // A hit that hurt glows, shakes and sounds as the craft's own; one the shield kept off
      // sounds as a plain hit and only nudges the camera.
      if (_feel && event.Kind == 1) {
        _feel->onPlayerHit(event.Amount, event.Heard ? _engine->getSoundManager() : nullptr);
        break;
      }
      if (event.Heard)
        playEffect(audio::sounds::Hit, event.At);
      if (_feel)
        _feel->onPlayerHit(0, nullptr);
      break;
    case ECombatEvent::PlayerLost:
      explode(event.Position, BigExplosion);
      _player.getWalkyrieNode()->setVisible(false);
      break;
    case ECombatEvent::PickupTaken:
      if (audio::ISoundManager* sound = _engine->getSoundManager())
        sound->playEffect(audio::sounds::Pickup);
      break;
    case ECombatEvent::EnemyPhase:
      // A boss arrives: a banner, its alarm, and its own music.
      if (const SEnemyKind* kind = enemyKind(event.Kind); kind && (kind->Traits & EKT_BOSS) && event.Amount == 1) {
        _boss.arrive();
        if (audio::ISoundManager* sound = _engine->getSoundManager()) {
          sound->playEffect(audio::sounds::BossAlarm);
          sound->playMusic(audio::sounds::BossMusic);
        }
      }
      break;
    case ECombatEvent::PickupDropped:
      break;
    }
  }
  for (EFlowEvent event : _flow->flowEvents()) {
    if (event == EFlowEvent::Respawned) {
      _player.respawn();
    } else if (event == EFlowEvent::GameOver) {
      if (audio::ISoundManager* sound = _engine->getSoundManager()) {
        sound->stopMusic();
        sound->playEffect(audio::sounds::GameOver);
      }
    }
  }
}

void CLevelState::syncScene() {
  if (!_flow)
    return;
  const SCombatPlayer& player = _flow->combat().player();
  // The engine's battery of the player follows, for the scripts and the debug panel.
  _player.getPlayerPosition() = player.Position;
  _player.isOverheated() = player.Overheated;
  _player -= _player.getLife() - player.Life;
  irr::scene::IAnimatedMeshSceneNode* craft = _player.getWalkyrieNode();
  craft->setPosition(player.Position);
  craft->setRotation(irr::core::vector3df(0.f, 0.f, player.Bank));
  if (!_view || !_camera)
    return;
  const CCombat& combat = _flow->combat();
  const auto inFlight = [&combat](irr::u32 id) {
    return std::any_of(combat.projectiles().begin(), combat.projectiles().end(),
                       [id](const SProjectile& p) { return p.Id == id; });
  };
  // A missile that is gone leaves its trail where it is, before its node goes.
  for (auto it = _trails.begin(); it != _trails.end();)
    if (!inFlight(it->first)) {
      if (_feel)
        _feel->onMissileGone(it->second);
      it = _trails.erase(it);
    } else {
      ++it;
    }
  _view->sync(combat, _camera->getAbsolutePosition());
  if (!_feel)
    return;
  for (const SProjectile& shot : combat.projectiles()) {
    const SProjectileKind* kind = projectileKind(shot.Kind);
    if (!kind || kind->Batched || _trails.count(shot.Id))
      continue;
    if (irr::scene::IAnimatedMeshSceneNode* node = _view->nodeOf(shot.Id))
      _trails[shot.Id] = _feel->onMissileLaunched(node);
  }
}

irr::f32 CLevelState::bossLife() const {
  if (!_flow)
    return -1.f;
  const std::vector<SEnemy>& enemies = _flow->combat().enemies();
  for (const SEnemy& whole : enemies) {
    const SEnemyKind* kind = enemyKind(whole.Kind);
    if (!kind || !(kind->Traits & EKT_BOSS) || whole.Parent != NoId)
      continue;
    irr::f32 left = 0.f, full = 0.f;
    for (const SEnemy& part : enemies)
      if (part.Id == whole.Id || part.Parent == whole.Id) {
        left += static_cast<irr::f32>(std::max(0, part.Life));
        full += static_cast<irr::f32>(std::max(part.Life, part.Placed.Life));
      }
    return full > 0.f ? left / full : 0.f;
  }
  return -1.f;
}

void CLevelState::explodeBoss() {
  for (const CBossMoments::SBlast& blast : _boss.takeDue()) {
    explode(blast.At, blast.Scale);
    if (blast.Last)
      playEffect(audio::sounds::BigExplosion, blast.At);
  }
}

void CLevelState::endLevel(ELevelOutcome outcome) {
  _ended = true;
  _run->Score = _score;
  if (outcome == ELevelOutcome::NextLevel) {
    _engine->changeState(new CLevelState(_run, _levelIndex + 1, _difficulty));
    return;
  }
  const bool won = outcome == ELevelOutcome::Won;
  const SGameResult result = _run->result(_levelIndex, won);
  cvn::Logger::log(cvn::Notice) << (won ? "Victory: " : "Game over, leaving the level: ") << result.Points
                                << " points, " << result.Kills << " kills, level " << result.LevelReached;
  _engine->changeState(_run->endState(result));
}

void CLevelState::updateCamera() {
  if (!_camera || !_flow)
    return;
  const irr::core::vector3df at = _flow->combat().player().Position;
  if (_shield) {
    _shield->setPosition(at);
    _shield->setVisible(isShielded() && getPhase() == Playing);
  }
  const irr::core::vector3df offset = _player.getWalkyrie()->cameraOffset;
  // The view looks ahead of the craft, but never so far that the craft's lowest point (the
  // robot's feet, close under a camera that has come down behind it) leaves its bottom edge.
  irr::f32 lookAhead = LookAhead;
  if (irr::scene::IAnimatedMeshSceneNode* craft = _player.getWalkyrieNode()) {
    craft->updateAbsolutePosition();
    const irr::core::aabbox3df box = craft->getTransformedBoundingBox();
    const irr::f32 below = offset.Y + (at.Y - box.MinEdge.Y), across = -offset.Z + (box.MinEdge.Z - at.Z);
    if (across > 0.f && offset.Y > 0.f) {
      const irr::f32 lowest = std::atan2(below, across);
      const irr::f32 pitch = lowest - (_camera->getFOV() / 2.f - CraftMargin);
      if (pitch > 0.f)
        lookAhead = std::clamp(offset.Y / std::tan(pitch) + offset.Z, 0.f, LookAhead);
    }
  }
  const irr::core::vector3df shake = _feel ? _feel->cameraOffset() : irr::core::vector3df();
  _camera->setPosition(at + offset + shake);
  _camera->setTarget(at + irr::core::vector3df(0.f, 0.f, lookAhead) + shake);
  _camera->updateAbsolutePosition();
  if (audio::ISoundManager* sound = _engine->getSoundManager())
    sound->setListener(_camera->getAbsolutePosition(),
                       (_camera->getTarget() - _camera->getAbsolutePosition()).normalize(), _camera->getUpVector());
}

void CLevelState::pollWireframeKey() {
  // The engine takes F8 for itself and keeps no flag for it: the held-key table tells.
  const bool held = _engine->areDebugKeysEnabled() && irr::isKeyPressed(irr::KEY_F8);
  if (held && !_wireframeKeyHeld)
    _wireframe = !_wireframe;
  _wireframeKeyHeld = held;
}

void CLevelState::draw() { drawInto(nullptr); }

void CLevelState::drawInto(irr::video::ITexture* target) {
  if (!_flow)
    return;
  irr::video::IVideoDriver* driver = getVideoDriver();
  if (target)
    driver->setRenderTarget(target, true, true, Transparent);
  else
    driver->setRenderTarget(irr::video::ERT_FRAME_BUFFER, true, true, Transparent);

  irr::video::SOverrideMaterial& override = driver->getOverrideMaterial();
  const irr::video::SOverrideMaterial kept = override;
  if (_wireframe) {
    override.Material.Wireframe = true;
    override.EnableFlags = irr::video::EMF_WIREFRAME;
    override.EnablePasses = irr::scene::ESNRP_SKY_BOX | irr::scene::ESNRP_SOLID | irr::scene::ESNRP_TRANSPARENT |
                            irr::scene::ESNRP_TRANSPARENT_EFFECT;
  }
  // The debug view draws the scene in one go, its sky and sea in lines too.
  if (!_wireframe)
    _scenery.drawBackdrop(_camera);
  _sceneManager->drawAll();
  _scenery.endBackdrop();
  override = kept;
  if (_wireframe) {
    // The driver keeps drawing lines until a material without wireframe is used; the HUD's
    // rectangles would be outlines.
    driver->setMaterial(irr::video::SMaterial());
    driver->draw3DLine(irr::core::vector3df(0.f, 0.f, 0.f), irr::core::vector3df(0.f, 0.f, 0.f));
  }
  if (_engine->getDebugFlag(NDebugFlag::Hitboxes))
    _view->drawHitboxes(driver, _flow->combat());
  // The scene goes to the renderer while the HUD is drawn; with the HUD in the same batch,
  // a busy frame took about a quarter of a millisecond longer on llvmpipe.
  flushToRenderer(driver);

  const CCombat& combat = _flow->combat();
  SHudValues values = hudValuesOf(*_flow);
  values.LevelNumber = static_cast<irr::u32>(_levelIndex + 1);
  values.Hurt = static_cast<irr::f32>(_flow->clock().HurtMs) / CLevelFlow::HurtFlashMs;
  values.Weapon = combat.player().Weapon.Level;
  values.MaxWeapon = SWeaponLevel::MaxLevel;
  values.BossLife = bossLife();
  if (_boss.bannerAlpha() > 0.f) {
    values.Banner = CBossMoments::Banner;
    values.BannerAlpha = _boss.bannerAlpha();
  }
  // The red glow of a hit under the HUD, which stays readable through it.
  if (_feel)
    _feel->draw(driver);
  _hud.draw(values);
  if (target)
    driver->setRenderTarget(irr::video::ERT_FRAME_BUFFER, false, false);
}
