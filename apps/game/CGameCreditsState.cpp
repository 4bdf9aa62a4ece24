/*
 * Builds a list of credits and rolls it upwards behind a clipped view until the player presses
 * something. load nests the widgets as panel, view and roll, with the text lines inside the roll,
 * so update has to move a single element. The scroll is a running total that wraps once the roll
 * has left at the top. OnEvent asks the engine to pop the state once, and load clears that guard
 * and the scroll for a fresh start.
 */
#include "game/CGameCreditsState.h"

#include "CGameEngine.h"
#include "corvane/text/WideText.h"
#include "game/ScoreScreen.h"
#include "platform/CJoystickButtons.h"

#include <IGUIEnvironment.h>
#include <IGUIStaticText.h>
#include <IGUITabControl.h>
#include <ISceneManager.h>

#include <algorithm>
#include <string>

#ifndef IVROMEL_GAME_VERSION
#error "IVROMEL_GAME_VERSION (the project version) must be defined by the build"
#endif

namespace {

const irr::u32 PanelHeight = 460;
const irr::s32 Top = 18;

struct SLibrary {
  const wchar_t* Name;
  const wchar_t* Licence;
};

//! What the game is built on and the terms it is used under.
const SLibrary Libraries[] = {
    {L"Irrlicht Engine 1.8", L"zlib/libpng licence"},
    {L"Lua 5.2", L"MIT licence"},
    {L"luabind", L"MIT licence"},
    {L"OpenAL Soft", L"GNU LGPL 2.0 or later"},
    {L"libvorbis and libogg", L"BSD 3-clause licence"},
    {L"pugixml", L"MIT licence"},
    {L"libpng", L"libpng licence"},
    {L"libjpeg-turbo", L"IJG licence and BSD 3-clause licence"},
    {L"FreeType", L"FreeType Licence (FTL)"},
    {L"zlib", L"zlib licence"},
    {L"Boost", L"Boost Software Licence 1.0"},
    {L"utf8-cpp", L"Boost Software Licence 1.0"},
    {L"DejaVu fonts", L"DejaVu fonts licence (Bitstream Vera licence)"},
};

// Plain lines take the default branch, as would a style added without a case of its own.
irr::video::SColor colourOf(SCreditsLine::EStyle style) {
  switch (style) {
  case SCreditsLine::Title:
  case SCreditsLine::Heading:
    return scorescreen::Heading;
  case SCreditsLine::Licence:
    return scorescreen::Hint;
  default:
    return scorescreen::Text;
  }
}

} // namespace

const char* CGameCreditsState::version() { return IVROMEL_GAME_VERSION; }

const std::vector<SCreditsLine>& CGameCreditsState::lines() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid and load can walk it without a copy.
  static const std::vector<SCreditsLine> all = [] {
    std::vector<SCreditsLine> made = {
        {SCreditsLine::Title, L"Ivromel"},
        {SCreditsLine::Plain, L"Version " + cvn::toWide(version())},
        {SCreditsLine::Plain, L"A 3D arcade flight shooter"},
        {SCreditsLine::Plain, L""},
        {SCreditsLine::Heading, L"Built on"},
    };
    for (const SLibrary& library : Libraries) {
      // The name and its licence go in as a neighbouring pair; load relies on this order when it
      // leaves its gap after the licence.
      made.push_back({SCreditsLine::Plain, library.Name});
      made.push_back({SCreditsLine::Licence, library.Licence});
    }
    return made;
  }();
  return all;
}

CGameCreditsState::CGameCreditsState() : IGameState("Credits", true, true, true, false, true) {}

bool CGameCreditsState::load(irr::scene::ISceneManager* sceneManager) {
  if (!IGameState::load(sceneManager))
    return false;
  _leaving = false;
  _scrollMilli = 0;
  _scroll = 0;
  scorescreen::addSkyBackdrop(sceneManager);
  irr::gui::IGUIEnvironment* gui = sceneManager->getGUIEnvironment();
  irr::gui::IGUITab* panel = scorescreen::addPanel(gui, PanelHeight);
  _mainTab = panel;
  const irr::s32 line = scorescreen::lineHeight(gui);
  const irr::s32 width = panel->getRelativePosition().getWidth();

  // The lines move inside a view that clips them, above the hint.
  _viewHeight = static_cast<irr::s32>(PanelHeight) - Top - 2 * line - 8;
  // With 20-pixel lines the view is 460 - 18 - 40 - 8 = 394 pixels high and ends at 412, clear of
  // the hint that starts at 460 - 16 - 20 = 424.
  irr::gui::IGUITab* view = gui->addTab(irr::core::recti(0, Top, width, Top + _viewHeight), panel, -1);
  view->setDrawBackground(false);
  // The height is still unknown here, so the roll starts at zero; it gets its real rectangle once
  // the lines have been added up, as it would otherwise clip them away.
  _roll = gui->addTab(irr::core::recti(0, 0, width, 0), view, -1);
  irr::s32 y = 0;
  for (const SCreditsLine& entry : lines()) {
    if (entry.Style == SCreditsLine::Heading)
      y += line / 2;
    irr::gui::IGUIStaticText* text =
        gui->addStaticText(entry.Words.c_str(), irr::core::recti(0, y, width, y + line), false, false, _roll, -1);
    text->setOverrideColor(colourOf(entry.Style));
    text->setTextAlignment(irr::gui::EGUIA_CENTER, irr::gui::EGUIA_CENTER);
    // The extra half line after a licence sets one library apart from the next.
    y += entry.Style == SCreditsLine::Licence ? line + line / 2 : line;
  }
  // With 20-pixel lines the five opening lines take 110 pixels, counting the half line above the
  // heading, and 13 libraries take 50 apiece: 760 in total.
  _rollHeight = y;
  // The lines start at the bottom of the view and come up.
  _roll->setRelativePosition(irr::core::recti(0, _viewHeight, width, _viewHeight + _rollHeight));
  scorescreen::addLine(gui, panel, static_cast<irr::s32>(PanelHeight) - 16 - line,
                       L"Press any key to go back to the menu", scorescreen::Hint);
  return true;
}

void CGameCreditsState::update(const irr::u32& elapsedMs) {
  // No roll exists until load has built it.
  if (!_roll)
    return;
  // A long frame moves the lines no further than a tenth of a second does.
  _scrollMilli += std::min<irr::u32>(elapsedMs, 100) * ScrollSpeed;
  // Round again once the last line has gone out at the top.
  const irr::u32 round = static_cast<irr::u32>(_viewHeight + _rollHeight) * 1000;
  // Pixels per second times milliseconds gives thousandths of a pixel: three 16 ms frames add 480
  // apiece, 1440 in total, which shows as 1 pixel. The remainder is kept on wrapping. With a view
  // of 394 and a roll of 760, a round is 1154 pixels, or about 38 seconds.
  _scrollMilli %= round;
  _scroll = static_cast<irr::s32>(_scrollMilli / 1000);
  // Only the position changes, the size stays. It runs from _viewHeight, just below the view, to
  // almost -_rollHeight, just above it.
  _roll->setRelativePosition(irr::core::position2di(0, _viewHeight - _scroll));
}

void CGameCreditsState::draw() {
  // The sky is drawn first so that the panel lies over it.
  _sceneManager->drawAll();
  _mainTab->draw();
}

bool CGameCreditsState::OnEvent(const irr::SEvent& event) {
  irr::s32 kind = 0;
  irr::u16 button = 0;
  const bool key = event.EventType == irr::EET_KEY_INPUT_EVENT && event.KeyInput.PressedDown;
  const bool click =
      event.EventType == irr::EET_MOUSE_INPUT_EVENT && (event.MouseInput.Event == irr::EMIE_LMOUSE_PRESSED_DOWN ||
                                                        event.MouseInput.Event == irr::EMIE_RMOUSE_PRESSED_DOWN ||
                                                        event.MouseInput.Event == irr::EMIE_MMOUSE_PRESSED_DOWN);
  // kind is looked at only after the call has recognised a joystick button event; releases do not
  // count.
  const bool joystick = irr::getJoystickButtonEvent(event, kind, button) && kind == irr::EJEK_BUTTON_PRESSED;
  if (!key && !click && !joystick)
    return false;
  if (!_leaving) {
    _leaving = true;
    _engine->popState();
  }
  // Later presses are still consumed while the pop is pending, so they do not reach anything else.
  return true;
}
