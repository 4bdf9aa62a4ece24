#ifndef IVROMEL_GAME_SCORESCREEN_H
#define IVROMEL_GAME_SCORESCREEN_H

// The parts the score screens share: the sky behind them, their panel, their
// lines of text and the high-score table.

#include "game/HighScoreTable.h"

#include <IGUIEnvironment.h>
#include <IGUIStaticText.h>
#include <IGUITabControl.h>
#include <ISceneManager.h>

#include <string>

namespace scorescreen {

const irr::video::SColor Heading(255, 255, 210, 90);
const irr::video::SColor Text(255, 235, 240, 250);
const irr::video::SColor Hint(255, 175, 190, 205);
const irr::video::SColor Highlight(255, 120, 235, 255);
const irr::video::SColor Problem(255, 255, 120, 100);

//! The main menu's sky seen from a camera circling slowly, as the background.
void addSkyBackdrop(irr::scene::ISceneManager* sceneManager);

//! A dark panel of that height in the middle of the screen, as wide as the table
//! with a margin on each side.
irr::gui::IGUITab* addPanel(irr::gui::IGUIEnvironment* gui, irr::u32 height);

//! One line of text across the panel at y, centred unless told otherwise.
irr::gui::IGUIStaticText* addLine(irr::gui::IGUIEnvironment* gui, irr::gui::IGUIElement* panel, irr::s32 y,
                                  const std::wstring& text, const irr::video::SColor& colour,
                                  irr::gui::EGUI_ALIGNMENT alignment = irr::gui::EGUIA_CENTER);

//! The table from y down across the panel: a heading row and one row per game,
//! the game at index highlight (if any) in the highlight colour; a line saying
//! so when the table is empty. Returns the y below the last row.
irr::s32 addScoreTable(irr::gui::IGUIEnvironment* gui, irr::gui::IGUIElement* panel, irr::s32 y,
                       const CHighScoreTable& table, int highlight = -1);

//! The height of a line of the GUI font, with some air.
irr::s32 lineHeight(irr::gui::IGUIEnvironment* gui);

} // namespace scorescreen

#endif
