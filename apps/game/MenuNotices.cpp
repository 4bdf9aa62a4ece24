/*
 * Shortens the notices to one line and shows it as a timed band in the menu. The constructor has
 * menuNoticeLine() build the text once, which calls fittedText() for the first notice; draw() then
 * paints it until the timer reaches _until, where the element hides itself.
 */
#include "game/MenuNotices.h"

#include "corvane/text/WideText.h"

#include <IGUIEnvironment.h>
#include <IGUIFont.h>
#include <IGUISkin.h>
#include <IVideoDriver.h>

#include <filesystem>

std::wstring menuNoticeLine(const std::vector<std::string>& notices, irr::gui::IGUIFont* font, irr::u32 width) {
  if (notices.empty())
    return std::wstring();
  const std::wstring more =
      notices.size() > 1 ? L" (and " + std::to_wstring(notices.size() - 1) + L" more in the log)" : L"";
  const irr::u32 moreWidth = font ? font->getDimension(more.c_str()).Width : 0;
  // A notice starts with the file's whole path: its name is enough on the menu
  // (the log has the path).
  std::string first = notices.front();
  // "/data/scores.txt: bad line" becomes "scores.txt: bad line"; a notice without a leading slash
  // or without a colon and space stays whole.
  const std::string::size_type colon = first.find(": ");
  if (!first.empty() && first[0] == '/' && colon != std::string::npos)
    first = std::filesystem::path(first.substr(0, colon)).filename().string() + first.substr(colon);
  // The suffix keeps its full width and the first notice gets the rest; the test stops the
  // unsigned subtraction from wrapping when the suffix alone is wider.
  return fittedText(font, cvn::toWideReplacing(first), width > moreWidth ? width - moreWidth : 0) + more;
}

std::wstring fittedText(irr::gui::IGUIFont* font, const std::wstring& text, irr::u32 width) {
  if (!font || font->getDimension(text.c_str()).Width <= width)
    return text;
  std::wstring cut = text;
  // The dots are measured with the text; when even they are too wide, the loop ends on an empty
  // string and they are returned alone.
  while (!cut.empty() && font->getDimension((cut + L"...").c_str()).Width > width)
    cut.pop_back();
  return cut + L"...";
}

namespace {

const irr::video::SColor Band(230, 20, 24, 32);
const irr::video::SColor Words(255, 255, 210, 120);
const irr::s32 Padding = 6;

} // namespace

CMenuNotice::CMenuNotice(irr::gui::IGUIEnvironment* gui, irr::gui::IGUIElement* parent, const irr::core::recti& rect,
                         const std::vector<std::string>& notices, irr::ITimer* timer, irr::u32 shownMs)
    : irr::gui::IGUIElement(irr::gui::EGUIET_ELEMENT, gui, parent, -1, rect), _timer(timer),
      _until(timer->getTime() + shownMs) {
  // Text keeps its own copy, so the temporary string may go.
  Text =
      menuNoticeLine(notices, gui->getSkin()->getFont(), static_cast<irr::u32>(rect.getWidth() - 2 * Padding)).c_str();
  setTabStop(false);
  // The menu's tab starts right of the screen's edge; the band starts at the edge.
  setNotClipped(true);
}

void CMenuNotice::draw() {
  if (!IsVisible)
    return;
  if (_timer->getTime() >= _until) {
    setVisible(false);
    return;
  }
  irr::video::IVideoDriver* driver = Environment->getVideoDriver();
  driver->draw2DRectangle(Band, AbsoluteRect, &AbsoluteClippingRect);
  irr::core::recti inside = AbsoluteRect;
  inside.UpperLeftCorner.X += Padding;
  if (irr::gui::IGUIFont* font = Environment->getSkin()->getFont())
    font->draw(Text, inside, Words, false, true, &AbsoluteClippingRect);
}
