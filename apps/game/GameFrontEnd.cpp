/*
 * Connects the main menu to the game: installMenuHooks() hands the menu and the engine callbacks
 * that start a level, open the score, credits and options screens, and store the player's choices.
 * The choices live in the settings keeper alone, where startGame() and makeGameRunHooks() read
 * them back when a game begins. The score book is shared by the score screen and both end screens.
 * Since most callbacks hold this object's address, it must outlive their use, and the destructor
 * takes them back.
 */
#include "game/GameFrontEnd.h"

#include "audio/ISoundManager.h"
#include "audio/SoundNames.h"
#include "CGameEngine.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "entities/SCraftModel.h"
#include "game/CGameCreditsState.h"
#include "game/CGameEndState.h"
#include "game/CScoresState.h"
#include "game/MenuNotices.h"
#include "game/screens/CDifficultyChoice.h"
#include "game/screens/CGameOptionsState.h"
#include "game/SettingsKeeper.h"
#include "GuiIds.h"
#include "states/CMenuState.h"

#include <IGUIEnvironment.h>
#include <IGUIStaticText.h>
#include <IGUIWindow.h>
#include <IrrlichtDevice.h>
#include <irrTypes.h>
#include <IVideoDriver.h>

namespace {

const irr::video::SColor BoxBody(255, 228, 228, 232);

//! The message box just opened on the engine's message layer, its body made
//! opaque: the skin's window colours let the scene through.
void makeLastBoxOpaque(CGameEngine& engine) {
  irr::gui::IGUIElement* layer = engine.getMessageLayer();
  if (!layer || layer->getChildren().empty())
    return;
  irr::gui::IGUIElement* box = *layer->getChildren().getLast();
  // The cast below holds only for a window; the layer's last child may be something else.
  if (box->getType() != irr::gui::EGUIET_MESSAGE_BOX)
    return;
  // Below the title bar, to the frame: the window gives its client area's
  // size only once drawn.
  const irr::core::position2di corner = static_cast<irr::gui::IGUIWindow*>(box)->getClientRect().UpperLeftCorner;
  // The client corner's X doubles as the frame's thickness: a 300 by 120 box with the corner at
  // (1, 22) gets a body from (1, 22) to (299, 119).
  const irr::core::recti body(corner.X, corner.Y, box->getRelativePosition().getWidth() - corner.X,
                              box->getRelativePosition().getHeight() - corner.X);
  irr::gui::IGUIStaticText* backing = engine.getGUIEnvironment()->addStaticText(L"", body, false, false, box, -1, true);
  backing->setBackgroundColor(BoxBody);
  backing->setEnabled(false);
  // Drawn first of the box's children: under the text and the button.
  box->sendToBack(backing);
}

} // namespace

// _scores is declared before _notices, so the score book is built when its notices are copied.
CGameFrontEnd::CGameFrontEnd(CGameEngine& engine, CSettingsKeeper& settings, const std::filesystem::path& scoresFile,
                             TFirstLevel firstLevel, TLevelError levelError)
    : _engine(engine), _settings(settings), _scores(scoresFile), _firstLevel(std::move(firstLevel)),
      _levelError(std::move(levelError)), _notices(_scores.notices()) {}

CGameFrontEnd::~CGameFrontEnd() {
  // Empty hooks replace those that captured this; a menu calling them later would reach a dead
  // object.
  CMenuState::setHooks(SMenuHooks());
  _engine.setOptionsFactory(nullptr);
  if (_notice)
    _notice->drop();
}

void CGameFrontEnd::addMenuNotices(const std::vector<std::string>& notices) {
  // Put in front, so these come before the score file's notices, and a later call's before an
  // earlier one's.
  _notices.insert(_notices.begin(), notices.begin(), notices.end());
}

void CGameFrontEnd::dismissMenuNotice() {
  if (_notice)
    _notice->dismiss();
}

void CGameFrontEnd::showMenuNotice(irr::gui::IGUITab* menuTab) {
  if (_noticesShown)
    return;
  // Set before the checks: a first menu with nothing to tell uses up the only turn.
  _noticesShown = true;
  if (_notices.empty() || !menuTab || !_engine.getDevice())
    return;
  // Along the bottom of the screen, left of the version text; the tab does not
  // start at the screen's corner, so its offset is taken out.
  const irr::core::dimension2du screen = _engine.getVideoDriver()->getScreenSize();
  const irr::core::position2di corner = menuTab->getAbsolutePosition().UpperLeftCorner;
  irr::s32 right = static_cast<irr::s32>(screen.Width) - 8;
  if (irr::gui::IGUIElement* version = menuTab->getElementFromId(NGuiId::MenuVersionText))
    right = version->getAbsolutePosition().UpperLeftCorner.X - 12;
  const irr::s32 height = 26;
  const irr::s32 bottom = static_cast<irr::s32>(screen.Height) - 8;
  // On a 1024 by 768 screen with the tab's corner at (0, 20) and no version text this is (8, 714)
  // to (1016, 740), relative to the tab.
  const irr::core::recti rect(8 - corner.X, bottom - height - corner.Y, right - corner.X, bottom - corner.Y);
  _notice = new CMenuNotice(_engine.getGUIEnvironment(), menuTab, rect, _notices, _engine.getDevice()->getTimer(),
                            CMenuNotice::ShownMs);
}

void CGameFrontEnd::installMenuHooks() {
  SMenuHooks hooks;
  hooks.Play = [this] { return startGame(); };
  hooks.Scores = [this]() -> IGameState* { return new CScoresState(_scores); };
  hooks.ChooseCraft = [this](irr::u32 craftModel) { chooseCraft(craftModel); };
  hooks.ChosenCraft = [this] { return chosenCraft(); };
  hooks.Credits = []() -> IGameState* { return new CGameCreditsState; };
  // Runs for each menu loaded: the choice is built anew, the notice only once.
  hooks.Loaded = [this](irr::gui::IGUITab* menuTab) {
    addDifficultyChoice(menuTab);
    showMenuNotice(menuTab);
  };
  CMenuState::setHooks(hooks);
  _engine.setOptionsFactory([this](const SEngineConfig& config, irr::video::ITexture* background) -> IGameState* {
    return new CGameOptionsState(config, background, _settings);
  });
}

void CGameFrontEnd::addDifficultyChoice(irr::gui::IGUITab* menuTab) {
  if (!menuTab)
    return;
  CGameEngine* engine = &_engine;
  CDifficultyChoice* choice =
      new CDifficultyChoice(_engine.getGUIEnvironment(), menuTab, chosenDifficulty(), [this, engine](EDifficulty d) {
        // The menu plays its click for the buttons it handles; this one is taken before it.
        if (audio::ISoundManager* sound = engine->getSoundManager())
          sound->playEffect(audio::sounds::Click);
        chooseDifficulty(d);
      });
  choice->drop(); // the tab holds it
}

SGameRunHooks CGameFrontEnd::makeGameRunHooks() {
  SGameRunHooks hooks;
  hooks.Difficulty = chosenDifficulty();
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
  IGameState* level = _firstLevel ? _firstLevel(makeGameRunHooks()) : nullptr;
  // _levelError is asked only when there is no level; without it the player stays in the menu with
  // no message.
  if (!level && _levelError && _engine.getDevice()) {
    _engine.showMessageBox(L"The game cannot start", _levelError());
    // Must follow the message box at once, as it takes the layer's last child for the box just
    // opened.
    makeLastBoxOpaque(_engine);
  }
  return level;
}

void CGameFrontEnd::chooseCraft(irr::u32 craftModel) {
  // The range check guards the index into craftModelNames; the same craft again would only save
  // the same settings.
  if (craftModel >= CraftModelCount || craftModel == chosenCraft())
    return;
  cvn::Logger::log(cvn::Notice) << "Craft chosen for the next game: " << craftModelNames[craftModel];
  SGameSettings settings = _settings.settings();
  settings.Craft = craftModel;
  _settings.save(settings);
}

irr::u32 CGameFrontEnd::chosenCraft() const { return _settings.settings().Craft; }

void CGameFrontEnd::chooseDifficulty(EDifficulty difficulty) {
  if (difficulty == chosenDifficulty())
    return;
  cvn::Logger::log(cvn::Notice) << "Difficulty chosen for the next game: " << nameOf(difficulty);
  // The whole settings are copied and saved, so one changed field leaves the rest as they were.
  SGameSettings settings = _settings.settings();
  settings.Difficulty = difficulty;
  _settings.save(settings);
}

EDifficulty CGameFrontEnd::chosenDifficulty() const { return _settings.settings().Difficulty; }
