#include "game/level/CLevelState.h"
#include "DebugFlags.h"

#include "audio/ISoundManager.h"
#include "audio/SoundNames.h"
#include "CEnemyFleet.h"
#include "CGameEngine.h"
#include "corvane/data/CheckedLoad.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "corvane/logging/LogVector.h"
#include "corvane/text/WideText.h"
#include "entities/CStaticBattery.h"
#include "entities/CWalkyrieYF19.h"
#include "events/NPlayerInput.h"
#include "game/level/CFlushNode.h"
#include "game/level/CGameRun.h"
#include "game/level/CLevelPauseState.h"
#include "game/screens/PauseKey.h"
#include "platform/KeyState.h"

#include <IAnimatedMeshSceneNode.h>
#include <IGUIEnvironment.h>
#include <IMeshManipulator.h>
#include <ISceneManager.h>

#include <algorithm>

namespace {

const char* const StateName = "Game level";
const char* const HudFont = "images/hud.xml";
const irr::video::SColor Transparent(0, 0, 0, 0);
//! Where the craft starts and comes back: the near end of the arena, in the middle.
const irr::core::vector3df StartPosition(0.f, 0.f, -170.f);
//! The camera looks this far ahead of the craft, so that more of what comes shows, with a
//! narrower view than the library's default so that the enemies ahead read at their distance.
const irr::f32 LookAhead = 60.f;
const irr::f32 FieldOfView = 1.f;
const irr::f32 ShieldRadius = 8.f;
//! Pale blue, a fifth opaque: the craft's paint stays its own colour under it.
const irr::video::SColor ShieldColour(50, 190, 225, 255);
//! Every mode of the craft, jet first; the engine's craft knows only its start mode.
const std::vector<EWalkyrieMode> AllModes = {EWM_MODE_0, EWM_MODE_1, EWM_MODE_2};
const EWalkyrieMode EngineMode = EWM_MODE_1;
const irr::u32 BannerMs = 3000;
const irr::u32 HurtFlashMs = 400;

} // namespace

CLevelState::CLevelState(std::shared_ptr<CGameRun> run, std::size_t levelIndex)
    : IPlayableState(StateName), _run(std::move(run)), _levelIndex(levelIndex), _playerFleet(nullptr), _camera(nullptr),
      _shield(nullptr), _phase(Playing), _phaseMs(0), _wavesStarted(0), _pendingUs(0), _ticks(0), _levelTimeMs(0),
      _clearSinceMs(0), _fieldClear(false), _gunReloadMs(0), _missilesLeft(MissilesPerLife), _missileWanted(false),
      _shieldMs(0), _hurtFlashMs(0), _extraLifeMs(0), _wireframe(false), _wireframeKeyHeld(false), _ended(false) {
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
  _camera = sceneManager->addCameraSceneNode(nullptr, StartPosition, StartPosition, -1, true);
  // A faint bubble around the craft while it cannot be hurt; it lets the craft show through.
  _shield = sceneManager->addSphereSceneNode(ShieldRadius, 24, nullptr, -1, StartPosition);
  if (_shield) {
    sceneManager->getMeshManipulator()->setVertexColors(_shield->getMesh(), ShieldColour);
    _shield->setMaterialType(irr::video::EMT_TRANSPARENT_VERTEX_ALPHA);
    _shield->setMaterialFlag(irr::video::EMF_LIGHTING, false);
    _shield->setMaterialFlag(irr::video::EMF_ZWRITE_ENABLE, false);
    _shield->setVisible(false);
  }
  _camera->setFOV(FieldOfView);

  irr::scene::IAnimatedMeshSceneNode* craft = _player.getWalkyrieNode();
  sceneManager->getRootSceneNode()->addChild(craft);
  _playerFleet = new CPlayerFleet(this);
  _playerFleet->addBattery(&_player);
  buildProjectileBatches();
  _player.getPlayerPosition() = StartPosition;
  // The craft comes in shielded, as after a respawn: the first wave may already be firing.
  respawn();

  irr::gui::IGUIFont* hudFont = cvn::checkedFont(getGUIEnvironment(), HudFont);
  if (!hudFont) {
    cvn::Logger::log(cvn::Warning) << "The level's HUD is drawn in the built-in font: [" << HudFont
                                   << "] could not be loaded";
    hudFont = getGUIEnvironment()->getBuiltInFont();
  }
  _hud.setup(driver, hudFont, _lifeBar, _lifePictogram, _lifeBarMaterial);
  if (audio::ISoundManager* sound = _engine->getSoundManager())
    sound->playMusic(audio::sounds::LevelMusic);
  startWaves();
  updateCamera();
  return true;
}

void CLevelState::unload() {
  releaseGame();
  IPlayableState::unload();
  _scenery.release();
}

void CLevelState::releaseGame() {
  _enemies.clear();
  _missileAges.clear();
  if (_playerFleet) {
    // The player is the level's own, not the pool's.
    _playerFleet->getBatteries().remove(&_player);
    delete _playerFleet;
    _playerFleet = nullptr;
  }
  if (IWalkyrie* craft = _player.getWalkyrie()) {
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
  if (_phase == Playing && !_ended) {
    _player.changeMode(_engine->getCachedState(NPlayerInput::ModeUp), _engine->getCachedState(NPlayerInput::ModeDown));
    if (_engine->getCachedState(NPlayerInput::Shoot2).isPressed())
      _missileWanted = true;
  }
  irr::u64 step = static_cast<irr::u64>(simulationStep(elapsedMs)) * 1000;
  if (_engine->getDebugFlag(NDebugFlag::BulletTime))
    step /= 4;
  _pendingUs += step;
  // Tick n ends at n / TicksPerSecond seconds exactly: no drift however the frames fall.
  while (!_ended && static_cast<irr::u64>(_ticks + 1) * 1000000 / TicksPerSecond <= _pendingUs)
    tick();
  updateCamera();
}

void CLevelState::tick() {
  if (_ended)
    return;
  const irr::u32 tickMs = static_cast<irr::u32>(static_cast<irr::u64>(_ticks + 1) * 1000 / TicksPerSecond -
                                                static_cast<irr::u64>(_ticks) * 1000 / TicksPerSecond);
  ++_ticks;
  _levelTimeMs += tickMs;
  _phaseMs += tickMs;
  _hurtFlashMs = _hurtFlashMs > tickMs ? _hurtFlashMs - tickMs : 0;
  _extraLifeMs = _extraLifeMs > tickMs ? _extraLifeMs - tickMs : 0;

  _playerFrom = _player.getPlayerPosition();
  if (_phase == Playing)
    steerPlayer();
  _playerFleet->updateBatteries(tickMs);
  updateProjectiles(*_playerFleet, tickMs);
  updateEnemies(tickMs);
  _fleet->updateBatteries(tickMs);
  updateProjectiles(*_fleet, tickMs);
  resolveCollisions();

  if (_phase == Playing) {
    fireGun(tickMs);
    if (_missileWanted)
      launchPlayerMissile();
    if (_shieldMs > 0)
      _shieldMs -= static_cast<irr::s32>(tickMs);
  }
  _missileWanted = false;

  switch (_phase) {
  case PlayerDown:
    if (_phaseMs >= RespawnDelayMs)
      respawn();
    break;
  case Lost:
    if (_phaseMs >= RespawnDelayMs)
      endGame(false);
    break;
  case Complete:
    if (_phaseMs >= CompleteDelayMs) {
      if (_levelIndex + 1 < _run->getLevels().size()) {
        _run->Score = _score;
        _ended = true;
        _engine->changeState(new CLevelState(_run, _levelIndex + 1));
      } else {
        endGame(true);
      }
    }
    break;
  case Playing:
    break;
  }
  if (!_ended)
    startWaves();
}

void CLevelState::startWaves() {
  const std::vector<SWaveSpec>& waves = getLevel().Waves;
  if (!_enemies.empty()) {
    _fieldClear = false;
  } else if (!_fieldClear) {
    _fieldClear = true;
    _clearSinceMs = _levelTimeMs;
  }
  while (_wavesStarted < waves.size()) {
    const SWaveSpec& wave = waves[_wavesStarted];
    const bool due = _levelTimeMs >= wave.StartMs;
    const bool early = _fieldClear && _levelTimeMs - _clearSinceMs >= EarlyWaveDelayMs;
    if (!due && !early)
      break;
    spawnWave(wave);
    ++_wavesStarted;
    _fieldClear = false;
    cvn::Logger::log(cvn::Notice) << "Wave " << _wavesStarted << " of " << waves.size() << " at " << _levelTimeMs
                                  << " ms";
    if (!due)
      break;
  }
  if (_phase == Playing && _wavesStarted == waves.size() && _enemies.empty())
    levelComplete();
}

void CLevelState::levelComplete() {
  cvn::Logger::log(cvn::Notice) << "Level " << _levelIndex + 1 << " complete: " << _score.points << " points, "
                                << _score.kills << " kills";
  _phase = Complete;
  _phaseMs = 0;
}

void CLevelState::playerHit(irr::s32 damage, const irr::core::vector3df& at, bool heard) {
  if (heard)
    playEffect(audio::sounds::Hit, at);
  if (_phase != Playing || _shieldMs > 0)
    return;
  _player -= damage;
  _hurtFlashMs = HurtFlashMs;
  if (_player.getLife() <= 0)
    playerDown();
}

void CLevelState::playerDown() {
  const irr::core::vector3df at = _player.getPlayerPosition();
  cvn::Logger::log(cvn::Notice) << "Player down at " << at;
  explode(at, BigExplosion);
  _player.getWalkyrieNode()->setVisible(false);
  // The missiles chasing the craft go up with it.
  std::vector<IStaticBattery*> chasing;
  for (IStaticBattery* battery : _fleet->getBatteries())
    if (battery->getType() == Missile)
      chasing.push_back(battery);
  for (IStaticBattery* missile : chasing) {
    explode(missile->getPosition(), BigExplosion / 2);
    retire(*_fleet, missile);
  }
  _run->Lives -= 1;
  _phaseMs = 0;
  if (_run->Lives > 0) {
    _phase = PlayerDown;
    return;
  }
  _phase = Lost;
  cvn::Logger::log(cvn::Notice) << "Game over: " << _score.points << " points, " << _score.kills << " kills";
  if (audio::ISoundManager* sound = _engine->getSoundManager()) {
    sound->stopMusic();
    sound->playEffect(audio::sounds::GameOver);
  }
}

void CLevelState::respawn() {
  respawnPlayer();
  _player.getWalkyrie()->useModes(AllModes, EWM_MODE_0);
  _player.init(nullptr, 0.f, PlayerLife, 0, 0);
  _player.getPlayerPosition() = StartPosition;
  _player.coolDown(100.f);
  _missilesLeft = MissilesPerLife;
  _shieldMs = static_cast<irr::s32>(ShieldMs);
  _gunReloadMs = 0;
  _phase = Playing;
  _phaseMs = 0;
}

void CLevelState::endGame(bool won) {
  _ended = true;
  _run->Score = _score;
  const SGameResult result = _run->result(_levelIndex, won);
  cvn::Logger::log(cvn::Notice) << (won ? "Victory: " : "Game over, leaving the level: ") << result.Points
                                << " points, " << result.Kills << " kills, level " << result.LevelReached;
  _engine->changeState(_run->endState(result));
}

void CLevelState::updateCamera() {
  if (!_camera)
    return;
  const irr::core::vector3df at = _player.getPlayerPosition();
  if (_shield) {
    _shield->setPosition(at);
    _shield->setVisible(_shieldMs > 0 && _phase == Playing);
  }
  _camera->setPosition(at + _player.getWalkyrie()->cameraOffset);
  _camera->setTarget(at + irr::core::vector3df(0.f, 0.f, LookAhead));
  _camera->updateAbsolutePosition();
  if (audio::ISoundManager* sound = _engine->getSoundManager())
    sound->setListener(_camera->getAbsolutePosition(),
                       (_camera->getTarget() - _camera->getAbsolutePosition()).normalize(), _camera->getUpVector());
}

void CLevelState::pollWireframeKey() {
  // The engine takes F8 for itself and keeps no flag for it: the held-key table tells.
  const bool held = irr::isKeyPressed(irr::KEY_F8);
  if (held && !_wireframeKeyHeld)
    _wireframe = !_wireframe;
  _wireframeKeyHeld = held;
}

void CLevelState::draw() { drawInto(nullptr); }

void CLevelState::drawInto(irr::video::ITexture* target) {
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
  showEnemyDetail();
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
    drawHitboxes();
  // The scene goes to the renderer while the HUD is drawn; with the HUD in the same batch,
  // a busy frame took about a quarter of a millisecond longer on llvmpipe.
  flushToRenderer(driver);

  SHudValues values;
  values.Life = std::max(0, _player.getLife());
  values.MaxLife = PlayerLife;
  values.Points = _score.points;
  values.Kills = _score.kills;
  values.Lives = _run->Lives;
  values.Missiles = _missilesLeft;
  values.Heat = _player.getHeat();
  values.Overheated = _player.isOverheated();
  values.LevelName = cvn::toWide(getLevel().Name);
  values.LevelNumber = static_cast<irr::u32>(_levelIndex + 1);
  values.Wave = static_cast<irr::u32>(_wavesStarted);
  values.WaveCount = static_cast<irr::u32>(getLevel().Waves.size());
  values.Hurt = static_cast<irr::f32>(_hurtFlashMs) / HurtFlashMs;
  values.Shielded = _shieldMs > 0;
  values.TimeMs = _levelTimeMs;
  const auto fade = [](irr::u32 ms, irr::u32 length) {
    return ms >= length ? 0.f : std::min(1.f, static_cast<irr::f32>(length - ms) / 500.f);
  };
  if (_phase == Complete) {
    values.Banner = _levelIndex + 1 < _run->getLevels().size() ? L"LEVEL COMPLETE" : L"VICTORY";
    values.BannerAlpha = 1.f;
  } else if (_phase == Lost) {
    values.Banner = L"GAME OVER";
    values.BannerAlpha = 1.f;
  } else if (_phase == PlayerDown) {
    values.Banner =
        L"CRAFT LOST - " + std::to_wstring(_run->Lives) + (_run->Lives == 1 ? L" LIFE LEFT" : L" LIVES LEFT");
    values.BannerAlpha = 1.f;
  } else if (_extraLifeMs > 0) {
    values.Banner = L"EXTRA LIFE";
    values.BannerAlpha = std::min(1.f, static_cast<irr::f32>(_extraLifeMs) / 500.f);
  } else if (_levelTimeMs < BannerMs) {
    values.Banner = L"LEVEL " + std::to_wstring(_levelIndex + 1) + L" - " + values.LevelName;
    values.BannerAlpha = fade(_levelTimeMs, BannerMs);
  }
  _hud.draw(values);
  if (target)
    driver->setRenderTarget(irr::video::ERT_FRAME_BUFFER, false, false);
}

void CLevelState::drawHitboxes() {
  irr::video::IVideoDriver* driver = getVideoDriver();
  irr::video::SMaterial material;
  material.Lighting = false;
  material.ZBuffer = irr::video::ECFN_ALWAYS;
  driver->setMaterial(material);
  driver->setTransform(irr::video::ETS_WORLD, irr::core::matrix4());
  const irr::u32 segments = 20;
  const auto sphere = [&](IStaticBattery* battery, irr::video::SColor colour) {
    const irr::core::vector3df centre = battery->getPosition();
    const irr::f32 r = battery->getRadius();
    for (irr::u32 i = 0; i < segments; ++i) {
      const irr::f32 a = irr::core::PI * 2.f * i / segments, b = irr::core::PI * 2.f * (i + 1) / segments;
      const irr::f32 ca = std::cos(a) * r, sa = std::sin(a) * r, cb = std::cos(b) * r, sb = std::sin(b) * r;
      driver->draw3DLine(centre + irr::core::vector3df(ca, 0, sa), centre + irr::core::vector3df(cb, 0, sb), colour);
      driver->draw3DLine(centre + irr::core::vector3df(ca, sa, 0), centre + irr::core::vector3df(cb, sb, 0), colour);
      driver->draw3DLine(centre + irr::core::vector3df(0, ca, sa), centre + irr::core::vector3df(0, cb, sb), colour);
    }
  };
  for (IStaticBattery* battery : _playerFleet->getBatteries())
    if (battery != &_player || _phase == Playing)
      sphere(battery, irr::video::SColor(255, 80, 255, 120));
  for (IStaticBattery* battery : _fleet->getBatteries())
    sphere(battery, irr::video::SColor(255, 255, 90, 60));
}
