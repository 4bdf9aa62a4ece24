/*
 * Shows how a game ended and, when the points qualify, takes the player's name for the high-score
 * table. The constructor picks the phase, load builds the panel, and build is run again whenever
 * the naming phase ends. Input is handled in two steps: OnEvent notes a request and the next
 * update carries it out through keepName or showTable. A countdown holds keys back after opening
 * and after each change to the table. Leaving replaces the state with a new main menu.
 */
#include "game/CGameEndState.h"

#include "audio/ISoundManager.h"
#include "audio/SoundNames.h"
#include "CGameEngine.h"
#include "corvane/data/CheckedLoad.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "corvane/text/WideText.h"
#include "game/ScoreBook.h"
#include "game/ScoreScreen.h"
#include "states/CMenuState.h"

#include <IGUIEnvironment.h>
#include <IGUIImage.h>
#include <IGUITabControl.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>

#include <algorithm>

namespace {

const irr::u32 PanelHeight = 500;
//! The victory screen's panel holds its picture above the same lines and table.
const irr::u32 VictoryPanelHeight = 590;
const irr::s32 PictureHeight = 136;
const char* const VictoryPicture = "images/victory.png";
const irr::video::SColor VictoryPanel(225, 40, 26, 12);
const irr::s32 NameBoxWidth = 240;
// The most one update may take off the quiet time, so 700 ms lasts at least 700 / 50 = 14 updates.
const irr::u32 MaxQuietStepMs = 50;

} // namespace

const wchar_t* const CGameEndState::NamePrompt = L"A high score! Type your name and press Enter";
const wchar_t* const CGameEndState::EmptyNamePrompt = L"Type your name first, then press Enter";

CGameEndState::CGameEndState(EKind kind, const SGameResult& result, CScoreBook& scores)
    : IGameState(kind == Victory ? "Victory" : "Game over", true, true, true, false, true), _kind(kind),
      _result(result), _scores(scores) {
  // The table is asked before the game is recorded, so a score that does not qualify skips naming
  // from the start.
  _phase = _scores.table().qualifies(_result.Points) ? Naming : Table;
}

bool CGameEndState::load(irr::scene::ISceneManager* sceneManager) {
  if (!IGameState::load(sceneManager))
    return false;
  scorescreen::addSkyBackdrop(sceneManager);
  build();
  // There may be no sound manager; the screen then works silently.
  if (audio::ISoundManager* sound = _engine->getSoundManager()) {
    sound->playEffect(_kind == GameOver ? audio::sounds::GameOver : audio::sounds::Victory);
    sound->playMusic(audio::sounds::MenuMusic);
  }
  return true;
}

void CGameEndState::build() {
  // Removing the panel takes its child widgets with it, so the pointers to them are cleared below
  // before anything can use them.
  if (_mainTab)
    _mainTab->remove();
  _nameBox = nullptr;
  _namePrompt = nullptr;
  _picture = nullptr;
  irr::gui::IGUIEnvironment* gui = getGUIEnvironment();
  const irr::u32 screenHeight = gui->getVideoDriver()->getScreenSize().Height;
  // A victory panel shrinks to fit a low screen: 600 pixels give min(590, 592) = 590, and 480 give
  // 472. Raising the height to at least 16 first keeps the unsigned subtraction from wrapping
  // round.
  const irr::u32 height =
      _kind == Victory ? std::min(VictoryPanelHeight, std::max(screenHeight, 16u) - 8) : PanelHeight;
  irr::gui::IGUITab* panel = scorescreen::addPanel(gui, height);
  _mainTab = panel;
  const irr::s32 line = scorescreen::lineHeight(gui);
  const irr::s32 width = panel->getRelativePosition().getWidth();
  const std::wstring difficulty = cvn::toWide(nameOf(_result.Difficulty));

  irr::s32 y = 18;
  if (_kind == Victory) {
    // Warm where the game-over panel is cold, the picture across its top, and what was won.
    panel->setBackgroundColor(VictoryPanel);
    y = 10;
    // Without the picture y does not move on, so the lines below close up and _picture stays null.
    if (irr::video::ITexture* texture = cvn::checkedTexture(gui->getVideoDriver(), VictoryPicture)) {
      // The picture is 272 pixels wide unless the panel is narrower than 292; on a panel of 600 it
      // starts at (600 - 272) / 2 = 164.
      const irr::s32 pictureWidth = std::min(width - 20, 2 * PictureHeight);
      const irr::s32 left = (width - pictureWidth) / 2;
      _picture =
          gui->addImage(irr::core::recti(left, y, left + pictureWidth, y + PictureHeight), panel, -1, nullptr, false);
      _picture->setImage(texture);
      _picture->setScaleImage(true);
      y += PictureHeight + 6;
    }
    scorescreen::addLine(gui, panel, y, L"Victory!", scorescreen::Heading);
    y += line;
    const std::wstring levels =
        _result.LevelReached == 1 ? L"The level" : L"All " + std::to_wstring(_result.LevelReached) + L" levels";
    scorescreen::addLine(gui, panel, y, levels + L" cleared on " + difficulty, scorescreen::Highlight);
    y += line + 4;
    scorescreen::addLine(gui, panel, y,
                         L"Score " + std::to_wstring(_result.Points) + L"     Kills " + std::to_wstring(_result.Kills),
                         scorescreen::Text);
    y += line + 4;
  } else {
    scorescreen::addLine(gui, panel, y, L"Game over", scorescreen::Heading);
    y += line + 8;
    std::wstring summary = L"Score " + std::to_wstring(_result.Points) + L"     Kills " +
                           std::to_wstring(_result.Kills) + L"     Level reached " +
                           std::to_wstring(_result.LevelReached);
    if (!_result.LevelName.empty())
      summary += L": " + _result.LevelName;
    scorescreen::addLine(gui, panel, y, summary + L"     " + difficulty, scorescreen::Text);
    y += line + 8;
  }

  // Four cases follow: a name is being asked for, the game is in the table, the points are too
  // few, or the name was left out. The last is recognised by a score that still qualifies although
  // it has no rank.
  if (_phase == Naming) {
    _namePrompt = scorescreen::addLine(gui, panel, y, NamePrompt, scorescreen::Highlight);
    y += line;
    const irr::s32 left = (panel->getRelativePosition().getWidth() - NameBoxWidth) / 2;
    _nameBox = gui->addEditBox(L"", irr::core::recti(left, y + 2, left + NameBoxWidth, y + line + 4), true, panel, -1);
    _nameBox->setMax(MaxNameLength);
    // Lets the player type at once, without clicking the box first.
    gui->setFocus(_nameBox);
    y += line + 12;
  } else if (_rank >= 0) {
    // _rank counts from 0, so rank 0 is shown as place 1.
    scorescreen::addLine(gui, panel, y, L"Kept in the table at place " + std::to_wstring(_rank + 1),
                         scorescreen::Highlight);
    y += line;
    if (!_writeProblem.empty())
      scorescreen::addLine(gui, panel, y, L"but not saved: " + cvn::toWideReplacing(_writeProblem),
                           scorescreen::Problem);
    // The second line is allowed for even without a write problem. On the game-over panel the
    // cases thus each take two lines and 12 pixels, 52 with 20-pixel lines, and the table does not
    // jump when naming ends.
    y += line + 12;
  } else if (!_scores.table().qualifies(_result.Points)) {
    scorescreen::addLine(gui, panel, y, L"Not enough for the high-score table this time", scorescreen::Hint);
    y += (_kind == Victory ? 1 : 2) * line + 12;
  } else {
    y += (_kind == Victory ? 1 : 2) * line + 12; // the name was left out
  }

  y = scorescreen::addScoreTable(gui, panel, y, _scores.table(), _rank);
  const wchar_t* hint = _phase == Naming ? L"Escape: leave the table as it is" : L"Press any key to go to the menu";
  // The hint sits at the foot of the panel, or 4 pixels below the table when the table reaches
  // further down.
  scorescreen::addLine(gui, panel, std::max(y + 4, static_cast<irr::s32>(height) - 8 - line), hint, scorescreen::Hint);
}

void CGameEndState::keepName() {
  const std::wstring name = cleanName(_nameBox->getText());
  // Nothing is recorded and the phase stays Naming, so the box remains and another Enter tries
  // again.
  if (name.empty()) {
    _namePrompt->setText(EmptyNamePrompt);
    _namePrompt->setOverrideColor(scorescreen::Problem);
    return;
  }
  SHighScore entry;
  entry.Name = name;
  entry.Points = _result.Points;
  // Kills below zero become 0 and the level is brought into 1 to MaxLevel, so a LevelReached of 0
  // is recorded as 1.
  entry.Kills = std::max(_result.Kills, 0);
  entry.Level = std::min(std::max(_result.LevelReached, 1u), MaxLevel);
  entry.Date = todaysDate();
  entry.Difficulty = _result.Difficulty;
  // Must come before showTable: the rebuilt panel reads both _rank and _writeProblem to say where
  // the game stands and whether it was saved.
  _rank = _scores.record(entry, _writeProblem);
  if (audio::ISoundManager* sound = _engine->getSoundManager())
    sound->playEffect(audio::sounds::Click);
  cvn::Logger::log(cvn::Notice) << "High score kept for " << cvn::toUtf8(name) << " at place " << _rank + 1;
  showTable();
}

void CGameEndState::showTable() {
  // The focus is taken off the box while it still exists; build then removes it and clears
  // _nameBox.
  getGUIEnvironment()->removeFocus(_nameBox);
  _phase = Table;
  // Starts the quiet time again, so the key that ended the naming cannot also leave the screen.
  _quietMs = QuietMs;
  build();
}

void CGameEndState::draw() {
  _sceneManager->drawAll();
  _mainTab->draw();
}

void CGameEndState::update(const irr::u32& elapsedMs) {
  // The panel is rebuilt here, not from the event: the name box that sent Enter
  // is still at work when its event is handled.
  if (_request == KeepName)
    keepName();
  else if (_request == LeaveOut)
    showTable();
  // Cleared after being carried out, so one Enter is acted on once. The countdown below subtracts
  // no more than is left, so the unsigned value stops at 0: from 30, two 16 ms frames give 14 and
  // then 0.
  _request = None;
  // A long frame (the screen loading, a stall) counts as a short one: the
  // moment lasts for several frames whatever they take.
  _quietMs -= std::min({_quietMs, elapsedMs, MaxQuietStepMs});
}

bool CGameEndState::OnEvent(const irr::SEvent& event) {
  if (event.EventType == irr::EET_GUI_EVENT) {
    // The caller is compared with the present box, so an Enter from another edit box does not
    // count.
    if (_phase == Naming && event.GUIEvent.EventType == irr::gui::EGET_EDITBOX_ENTER &&
        event.GUIEvent.Caller == _nameBox) {
      _request = KeepName;
      return true;
    }
    return false;
  }
  if (event.EventType != irr::EET_KEY_INPUT_EVENT)
    return false;
  // Comes before the test for presses, so that releases are swallowed as well during the quiet
  // time.
  if (!takesKeys())
    return true; // neither this screen nor the name box sees it
  if (!event.KeyInput.PressedDown)
    return false;
  if (_phase == Naming) {
    // Returning false hands the key on, which is how typing reaches the name box; Escape is the
    // one key press taken here.
    if (event.KeyInput.Key != irr::KEY_ESCAPE)
      return false; // for the name box
    cvn::Logger::log(cvn::Notice) << "High score left out";
    _request = LeaveOut;
    return true;
  }
  // Further keys before the change of state takes effect are consumed without creating a second
  // menu.
  if (!_leaving) {
    _leaving = true;
    _engine->resetState(new CMenuState);
  }
  return true;
}
