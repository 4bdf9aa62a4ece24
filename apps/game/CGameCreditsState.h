#ifndef IVROMEL_GAME_CGAMECREDITSSTATE_H
#define IVROMEL_GAME_CGAMECREDITSSTATE_H

#include "states/IGameState.h"

#include <ISceneManager.h>

#include <string>
#include <vector>

//! One line of the game's credits, with the style it is shown in.
struct SCreditsLine {
  enum EStyle { Title, Heading, Plain, Licence };
  EStyle Style;
  std::wstring Words;
};

//! The game's credits from the main menu's "Credits", over the sky: the game,
//! its version and the libraries it is built on with their licences, scrolling
//! up slowly and round again. Any key, mouse button or joystick button goes
//! back to the menu.
class CGameCreditsState : public IGameState {
public:
  CGameCreditsState();

  bool OnEvent(const irr::SEvent& event) override;
  bool load(irr::scene::ISceneManager* sceneManager) override;
  void draw() override;
  //! Moves the lines up by the time elapsed.
  void update(const irr::u32& elapsedMs) override;

  //! The lines shown, from the top.
  static const std::vector<SCreditsLine>& lines();
  //! The game's version ("0.2"), the build's project version.
  static const char* version();

  //! How far the lines have moved up, in pixels.
  irr::s32 getScroll() const { return _scroll; }

  //! Pixels per second the lines move up.
  static constexpr irr::u32 ScrollSpeed = 30;

private:
  irr::gui::IGUIElement* _roll = nullptr;
  irr::s32 _rollHeight = 0;
  irr::s32 _viewHeight = 0;
  //! The lines' scroll, in thousandths of a pixel, so that short frames add up.
  irr::u32 _scrollMilli = 0;
  irr::s32 _scroll = 0;
  //! Set by the first key: a second one before the pop is applied would pop the menu too.
  bool _leaving = false;
};

#endif
