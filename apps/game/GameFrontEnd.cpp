#include "game/GameFrontEnd.h"

#include "CGameEngine.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "entities/SCraftModel.h"
#include "game/CGameEndState.h"
#include "game/CScoresState.h"
#include "game/screens/CGameOptionsState.h"
#include "game/SettingsKeeper.h"
#include "states/CMenuState.h"

#include <irrTypes.h>

CGameFrontEnd::CGameFrontEnd(CGameEngine& engine, CSettingsKeeper& settings, const std::filesystem::path& scoresFile,
                             TFirstLevel firstLevel)
    : _engine(engine), _settings(settings), _scores(scoresFile), _firstLevel(std::move(firstLevel)) {}

CGameFrontEnd::~CGameFrontEnd() {
  CMenuState::setHooks(SMenuHooks());
  _engine.setOptionsFactory(nullptr);
}

void CGameFrontEnd::installMenuHooks() {
  SMenuHooks hooks;
  hooks.Play = [this] { return startGame(); };
  hooks.Scores = [this]() -> IGameState* { return new CScoresState(_scores); };
  hooks.ChooseCraft = [this](irr::u32 craftModel) { chooseCraft(craftModel); };
  hooks.ChosenCraft = [this] { return chosenCraft(); };
  CMenuState::setHooks(hooks);
  _engine.setOptionsFactory([this](const SEngineConfig& config, irr::video::ITexture* background) -> IGameState* {
    return new CGameOptionsState(config, background, _settings);
  });
}

SGameRunHooks CGameFrontEnd::makeGameRunHooks() {
  SGameRunHooks hooks;
  hooks.GameOver = [this](const SGameResult& result) -> IGameState* {
    return new CGameEndState(CGameEndState::GameOver, result, _scores);
  };
  hooks.Victory = [this](const SGameResult& result) -> IGameState* {
    return new CGameEndState(CGameEndState::Victory, result, _scores);
  };
  return hooks;
}

IGameState* CGameFrontEnd::startGame() {
  // A craft that cannot be rebuilt has said why; the game goes on with the one there is.
  if (_engine.getCraftModel() != chosenCraft() || !_engine.getWalkyrie())
    _engine.rebuildCraft(chosenCraft());
  return _firstLevel ? _firstLevel(makeGameRunHooks()) : nullptr;
}

void CGameFrontEnd::chooseCraft(irr::u32 craftModel) {
  if (craftModel >= CraftModelCount || craftModel == chosenCraft())
    return;
  cvn::Logger::log(cvn::Notice) << "Craft chosen for the next game: " << craftModelNames[craftModel];
  SGameSettings settings = _settings.settings();
  settings.Craft = craftModel;
  _settings.save(settings);
}

irr::u32 CGameFrontEnd::chosenCraft() const { return _settings.settings().Craft; }
