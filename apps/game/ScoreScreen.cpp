/*
 * Builds the scene and GUI pieces of the high-score screens with Irrlicht. Widths come from the
 * Columns table measured in the skin's current font, so the panel, the heading row and the score
 * rows agree without sharing any state. A caller makes a panel with addPanel first, because rows
 * centre themselves in the panel they are given. It then stacks parts downwards by y, and
 * addScoreTable hands back the next free y. All text passes through addCell.
 */
#include "game/ScoreScreen.h"

#include "corvane/data/CheckedLoad.h"
#include "corvane/text/WideText.h"

#include <ICameraSceneNode.h>
#include <IGUIEnvironment.h>
#include <IGUIFont.h>
#include <IGUIStaticText.h>
#include <IGUITabControl.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>

#include <algorithm>
#include <string>

namespace scorescreen {

namespace {

// The order is that of addSkyBoxSceneNode's parameters: top, bottom, left, right, front, back.
const char* const SkyFaces[] = {"up", "dn", "lf", "rt", "ft", "bk"};
const irr::s32 Margin = 23;

//! A column of the table, as wide as its title or its widest value.
struct SColumn {
  const wchar_t* Title;
  const wchar_t* Widest;
  irr::gui::EGUI_ALIGNMENT Alignment;
};

const wchar_t* const WidestName = L"WWWWWWWWWWWWWWWW";
// The literal is repeated because WidestName is a pointer and has no array size; the - 1 takes off
// the terminating null. A change to MaxNameLength stops the build here until both literals follow
// it.
static_assert(sizeof(L"WWWWWWWWWWWWWWWW") / sizeof(wchar_t) - 1 == MaxNameLength, "the widest name");

// The order must match the cells that addScoreTable fills in by position. Of each alignment only
// the horizontal half counts, since addCell centres vertically.
const SColumn Columns[] = {
    {L"#", L"10", irr::gui::EGUIA_UPPERLEFT},
    {L"Name", WidestName, irr::gui::EGUIA_UPPERLEFT},
    {L"Points", L"2147483647", irr::gui::EGUIA_LOWERRIGHT},
    {L"Kills", L"2147483647", irr::gui::EGUIA_LOWERRIGHT},
    {L"Level", L"9999", irr::gui::EGUIA_LOWERRIGHT},
    {L"Date", L"0000-00-00", irr::gui::EGUIA_LOWERRIGHT},
    {L"Difficulty", L"Normal", irr::gui::EGUIA_UPPERLEFT},
};
const std::size_t ColumnCount = sizeof(Columns) / sizeof(Columns[0]);
//! Between two columns.
const irr::s32 ColumnGap = 12;

irr::s32 textWidth(irr::gui::IGUIEnvironment* gui, const wchar_t* text) {
  return static_cast<irr::s32>(gui->getSkin()->getFont()->getDimension(text).Width);
}

irr::s32 columnWidth(irr::gui::IGUIEnvironment* gui, std::size_t column) {
  return std::max(textWidth(gui, Columns[column].Title), textWidth(gui, Columns[column].Widest));
}

irr::s32 tableWidth(irr::gui::IGUIEnvironment* gui) {
  // Gaps lie only between columns: 7 columns have 6 gaps, 72 pixels.
  irr::s32 width = ColumnGap * static_cast<irr::s32>(ColumnCount - 1);
  for (std::size_t i = 0; i < ColumnCount; ++i)
    width += columnWidth(gui, i);
  return width;
}

irr::gui::IGUIStaticText* addCell(irr::gui::IGUIEnvironment* gui, irr::gui::IGUIElement* panel,
                                  const irr::core::recti& rect, const std::wstring& text,
                                  const irr::video::SColor& colour, irr::gui::EGUI_ALIGNMENT alignment) {
  irr::gui::IGUIStaticText* cell = gui->addStaticText(text.c_str(), rect, false, false, panel, -1, false);
  cell->setOverrideColor(colour);
  cell->setTextAlignment(alignment, irr::gui::EGUIA_CENTER);
  // Clips the text to its cell, so that a value wider than the column's sample does not run into
  // the next one.
  cell->setTextRestrainedInside(true);
  return cell;
}

// The array is taken by reference with its size, so a row with another number of cells does not
// compile.
void addRow(irr::gui::IGUIEnvironment* gui, irr::gui::IGUIElement* panel, irr::s32 y, irr::s32 height,
            const std::wstring (&cells)[ColumnCount], const irr::video::SColor& colour) {
  // In a panel from addPanel this comes to Margin: a table 600 wide sits in a panel of 646, and
  // (646 - 600) / 2 is 23.
  irr::s32 x = (panel->getRelativePosition().getWidth() - tableWidth(gui)) / 2;
  for (std::size_t i = 0; i < ColumnCount; ++i) {
    const irr::s32 width = columnWidth(gui, i);
    addCell(gui, panel, irr::core::recti(x, y, x + width, y + height), cells[i], colour, Columns[i].Alignment);
    x += width + ColumnGap;
  }
}

} // namespace

void addSkyBackdrop(irr::scene::ISceneManager* sceneManager) {
  const irr::core::vector3df origin(0.f, 0.f, 0.f);
  irr::scene::ICameraSceneNode* camera =
      sceneManager->addCameraSceneNode(nullptr, irr::core::vector3df(0.f, 0.f, -5.f), origin, -1, true);
  // The speed is in radians per millisecond, so a full circle takes about 126 seconds. The
  // animator moves only the camera's position; its target stays at the origin.
  irr::scene::ISceneNodeAnimator* circle =
      sceneManager->createFlyCircleAnimator(origin, 20.f, 0.00005f, irr::core::vector3df(0.f, 1.f, 0.f), 0.f, 0.f);
  camera->addAnimator(circle);
  // The node holds its own reference to the animator, so the one from creating it is given up
  // here; without this it would leak.
  circle->drop();

  irr::video::IVideoDriver* driver = sceneManager->getVideoDriver();
  irr::video::ITexture* faces[6];
  for (int i = 0; i < 6; ++i)
    faces[i] = cvn::checkedTexture(driver, std::string("images/irrSkyBox/irrlicht2_") + SkyFaces[i] + ".jpg");
  sceneManager->addSkyBoxSceneNode(faces[0], faces[1], faces[2], faces[3], faces[4], faces[5]);
}

irr::gui::IGUITab* addPanel(irr::gui::IGUIEnvironment* gui, irr::u32 height) {
  const irr::core::dimension2du size(static_cast<irr::u32>(tableWidth(gui) + 2 * Margin), height);
  const irr::core::dimension2du screen = gui->getVideoDriver()->getScreenSize();
  // The sizes are made signed before subtracting. A panel 646 wide on a 640 screen starts at -3,
  // where unsigned values would wrap round to a huge number.
  const irr::core::position2di corner((static_cast<irr::s32>(screen.Width) - static_cast<irr::s32>(size.Width)) / 2,
                                      (static_cast<irr::s32>(screen.Height) - static_cast<irr::s32>(size.Height)) / 2);
  irr::gui::IGUITab* panel = gui->addTab(irr::core::recti(corner, size), gui->getRootGUIElement(), -1);
  panel->setDrawBackground(true);
  panel->setBackgroundColor(irr::video::SColor(215, 12, 22, 40));
  return panel;
}

irr::s32 lineHeight(irr::gui::IGUIEnvironment* gui) {
  return static_cast<irr::s32>(gui->getSkin()->getFont()->getDimension(L"Ag").Height) + 6;
}

irr::gui::IGUIStaticText* addLine(irr::gui::IGUIEnvironment* gui, irr::gui::IGUIElement* panel, irr::s32 y,
                                  const std::wstring& text, const irr::video::SColor& colour,
                                  irr::gui::EGUI_ALIGNMENT alignment) {
  const irr::s32 width = panel->getRelativePosition().getWidth();
  return addCell(gui, panel, irr::core::recti(Margin, y, width - Margin, y + lineHeight(gui)), text, colour, alignment);
}

// The heading takes height + 2 and each game one height, so ten games need 11 * height + 2 and an
// empty table 2 * height + 2.
irr::s32 addScoreTable(irr::gui::IGUIEnvironment* gui, irr::gui::IGUIElement* panel, irr::s32 y,
                       const CHighScoreTable& table, int highlight) {
  const irr::s32 height = lineHeight(gui);
  std::wstring titles[ColumnCount];
  for (std::size_t i = 0; i < ColumnCount; ++i)
    titles[i] = Columns[i].Title;
  addRow(gui, panel, y, height, titles, Heading);
  y += height + 2;
  if (table.empty()) {
    addLine(gui, panel, y, L"No games yet: the first one to end is the best.", Hint);
    return y + height;
  }
  for (std::size_t rank = 0; rank < table.entries().size(); ++rank) {
    const SHighScore& entry = table.entries()[rank];
    // Copying the date character by character into wide text is enough because it holds only ASCII
    // digits and hyphens.
    const std::wstring cells[ColumnCount] = {std::to_wstring(rank + 1),
                                             entry.Name,
                                             std::to_wstring(entry.Points),
                                             std::to_wstring(entry.Kills),
                                             std::to_wstring(entry.Level),
                                             std::wstring(entry.Date.begin(), entry.Date.end()),
                                             cvn::toWide(nameOf(entry.Difficulty))};
    // Ranks count from 0 here, so a highlight of -1 matches no row.
    addRow(gui, panel, y, height, cells, static_cast<int>(rank) == highlight ? Highlight : Text);
    y += height;
  }
  return y;
}

} // namespace scorescreen
