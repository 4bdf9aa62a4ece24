#ifndef IVROMEL_GAME_MENUNOTICES_H
#define IVROMEL_GAME_MENUNOTICES_H

#include <IGUIElement.h>
#include <IGUIFont.h>
#include <ITimer.h>

#include <string>
#include <vector>

//! The one line that sums up the notices in width pixels of font: the first
//! (cut short when it must be), and how many more the log holds.
std::wstring menuNoticeLine(const std::vector<std::string>& notices, irr::gui::IGUIFont* font, irr::u32 width);

//! The text cut at the end, "..." after it, to fit width pixels in font.
std::wstring fittedText(irr::gui::IGUIFont* font, const std::wstring& text, irr::u32 width);

//! One line of notice across the bottom of the main menu on a dark band, for
//! some seconds of the timer's time; hidden sooner by dismiss.
class CMenuNotice : public irr::gui::IGUIElement {
public:
  CMenuNotice(irr::gui::IGUIEnvironment* gui, irr::gui::IGUIElement* parent, const irr::core::recti& rect,
              const std::vector<std::string>& notices, irr::ITimer* timer, irr::u32 shownMs);

  void draw() override;
  void dismiss() { setVisible(false); }

  //! How long a notice stays.
  static constexpr irr::u32 ShownMs = 8000;

private:
  irr::ITimer* _timer;
  irr::u32 _until;
};

#endif
