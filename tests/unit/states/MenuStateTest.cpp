/*
 * Checks the main menu on an engine with a null device: layout, version text, camera and skybox,
 * clicks, hovers, sounds, sprites and removal. The fixture pushes a menu, applies the push and
 * clears the log, so what a test reads afterwards was caused by the test itself. Simulated mouse
 * and key input goes through the device to a receiver, which keeps the events and whether the
 * state consumed them. A click only asks for another state, so processPending has to run before
 * the top of the stack is compared.
 */
#include "corvane/logging/ELogLevel.h"
#include "corvane/text/WideText.h"
#include "GuiIds.h"
#include "InputNames.h"
#include "states/CCreditsState.h"
#include "states/CMenuState.h"
#include "states/COptionsState.h"
#include "support/EngineFixtures.h"
#include "support/RecordingSound.h"
#include "support/StateInput.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ICameraSceneNode.h>
#include <IGUIStaticText.h>
#include <ISceneManager.h>
#include <ITexture.h>
#include <luabind/version.hpp>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace {

using irr::core::recti;
using ::testing::ElementsAre;

class MenuTest : public test::NullEngineTest {
protected:
  void SetUp() override {
    fillKeyNames();
    fillInputTypeNames();
    NullEngineTest::SetUp();
    _device->setEventReceiver(&_receiver);
  }

  //! Pushes a new menu and applies the push, as the first frame does.
  CMenuState* showMenu() {
    CMenuState* menu = new CMenuState;
    _engine->pushState(menu);
    _engine->processPending();
    // Drops the lines written while the menu was pushed and loaded. Tests that compare the whole
    // log with ElementsAre depend on starting from an empty one.
    clearLog();
    return menu;
  }

  irr::gui::IGUIElement* element(irr::s32 id) { return _gui->getRootGUIElement()->getElementFromId(id, true); }

  test::CUserInput input() { return test::CUserInput(_device); }

  test::CTopStateReceiver _receiver;
};

TEST_F(MenuTest, IsNotLoadedUntilTheStackLoadsIt) {
  CMenuState* menu = new CMenuState;
  EXPECT_FALSE(menu->isLoaded());
  // Asking is what logs: isLoaded names each missing element in a warning of its own, so a fresh
  // menu gives three.
  EXPECT_THAT(texts(cvn::Warning), ElementsAre("Element Main tab not loaded yet", "Element Skybox not loaded yet",
                                               "Element Scene mgr not loaded yet"));

  _engine->pushState(menu);
  _engine->processPending();
  ASSERT_EQ(_engine->getTopState(), menu);
  clearLog();
  EXPECT_TRUE(menu->isLoaded());
  EXPECT_TRUE(texts(cvn::Warning).empty());
}

// One expected button; Rect is relative to the menu's tab, not to the screen.
struct SButtonCase {
  irr::s32 Id;
  recti Rect;
  const wchar_t* Caption;
  const wchar_t* ToolTip;
};

TEST_F(MenuTest, ButtonsStandInALeaningColumnWithTheCraftButtonsBelow) {
  showMenu();
  irr::gui::IGUIElement* tab = _engine->getTopState()->getMainTab();
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->getType(), irr::gui::EGUIET_TAB);
  EXPECT_EQ(tab->getParent(), _gui->getRootGUIElement());
  // On the 800 x 600 screen the tab starts a tenth across and two fifths down, and reaches to the
  // lower right corner.
  EXPECT_EQ(tab->getAbsolutePosition(), recti(80, 240, 800, 600));

  // The ids are written as numbers, so renumbering a constant shows up here. Each of the first
  // five buttons stands 5 pixels further right and 42 lower than the one before (32 high plus a
  // gap of 10): the third, Scores, is at 2 * 5 = 10 and 2 * 42 = 84.
  const SButtonCase buttons[] = {
      {10, recti(0, 0, 180, 32), L"Play", L"Launches a new game"},
      {11, recti(5, 42, 185, 74), L"Options", L"Tweak graphics, sound & controls"},
      {12, recti(10, 84, 190, 116), L"Scores", L"View scores"},
      {13, recti(15, 126, 195, 158), L"Credits", L"Staff members"},
      {14, recti(20, 168, 200, 200), L"Quit", L"Exits Program"},
      {16, recti(120, 218, 300, 250), L"YF-19", L"Change plane"},
      {17, recti(330, 218, 510, 250), L"YF-21", L"Change plane"},
  };
  for (const SButtonCase& expected : buttons) {
    SCOPED_TRACE(expected.Id);
    irr::gui::IGUIElement* button = element(expected.Id);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getType(), irr::gui::EGUIET_BUTTON);
    EXPECT_EQ(button->getParent(), tab);
    EXPECT_EQ(button->getRelativePosition(), expected.Rect);
    EXPECT_EQ(cvn::toUtf8(button->getText()), cvn::toUtf8(expected.Caption));
    EXPECT_EQ(cvn::toUtf8(button->getToolTipText().c_str()), cvn::toUtf8(expected.ToolTip));
  }
}

TEST_F(MenuTest, VersionTextSitsInTheBottomRightCornerOfTheScreen) {
  showMenu();
  irr::gui::IGUIElement* text = element(15);
  ASSERT_NE(text, nullptr);
  ASSERT_EQ(text->getType(), irr::gui::EGUIET_STATIC_TEXT);
  EXPECT_EQ(text->getParent(), _engine->getTopState()->getMainTab());

  // The middle part has the form of the standard __DATE__ macro, which pads a one-digit day with a
  // space; that is why a space is allowed as the first character of the day. regex_match needs the
  // whole text to fit, line break included.
  const std::regex form("v0\\.2b1[A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4}\nLuabind version: " +
                        std::to_string(LUABIND_VERSION));
  EXPECT_TRUE(std::regex_match(cvn::toUtf8(text->getText()), form)) << cvn::toUtf8(text->getText());

  irr::gui::IGUIStaticText* versionText = static_cast<irr::gui::IGUIStaticText*>(text);
  EXPECT_FALSE(versionText->isWordWrapEnabled());
  const recti at = text->getAbsolutePosition();
  EXPECT_EQ(at.getWidth(), 300);
  EXPECT_EQ(at.getHeight(), 80);
  // The text's own extent, as laid out on two lines, ends at the screen's
  // corner; the rest of its box is clipped away.
  versionText->setWordWrap(true);
  // The box is placed by the size of the text and not by its own: a text 120 pixels wide puts the
  // left edge at 680, and the box of 300 then runs on to 980, beyond the screen.
  EXPECT_EQ(at.UpperLeftCorner.X + versionText->getTextWidth(), 800);
  EXPECT_EQ(at.UpperLeftCorner.Y + versionText->getTextHeight(), 600);
  // (799, 599) is the last pixel of the screen, so clipping must cut the box at the corner and not
  // before it.
  EXPECT_TRUE(text->getAbsoluteClippingRect().isPointInside(irr::core::position2di(799, 599)));
}

TEST_F(MenuTest, CameraCirclesTheOriginAboveTheSkybox) {
  CMenuState* menu = showMenu();
  irr::scene::ISceneManager* scene = menu->getSceneManager();
  ASSERT_NE(scene, nullptr);
  EXPECT_NE(scene, _smgr) << "the menu gets a scene manager of its own";

  irr::scene::ICameraSceneNode* camera = scene->getActiveCamera();
  ASSERT_NE(camera, nullptr);
  EXPECT_STREQ(camera->getName(), "Camera animator");
  EXPECT_EQ(camera->getTarget(), irr::core::vector3df(0, 0, 0));
  // Exactly one animator is required before begin() is dereferenced; a second one could move the
  // camera off the circle.
  ASSERT_EQ(camera->getAnimators().size(), 1u);
  EXPECT_EQ((*camera->getAnimators().begin())->getType(), irr::scene::ESNAT_FLY_CIRCLE);

  // Later on the camera is on the circle of radius 20 around the origin, in
  // the horizontal plane.
  const irr::u32 start = _device->getTimer()->getTime();
  // OnAnimate takes an absolute time in milliseconds, so the ten seconds are added to the device's
  // clock. The position is computed in this call without drawing a frame.
  camera->OnAnimate(start + 10000);
  const irr::core::vector3df at = camera->getPosition();
  EXPECT_NEAR(at.getLength(), 20.f, 0.01f);
  EXPECT_NEAR(at.Y, 0.f, 0.01f);

  irr::scene::ISceneNode* skybox = scene->getSceneNodeFromType(irr::scene::ESNT_SKY_BOX);
  ASSERT_NE(skybox, nullptr);
  EXPECT_STREQ(skybox->getName(), "Main menu skybox");
}

// One button and what its click must do. Pushes is null when no state is asked for.
struct SClickCase {
  const char* Name;
  irr::s32 Id;
  bool Consumed;
  //! The state the click asks to push, if any.
  const char* Pushes;
};

// GoogleTest finds this by the argument's type and prints the name in its messages in place of the
// raw bytes. It has to stay in the namespace of SClickCase.
void PrintTo(const SClickCase& click, std::ostream* out) { *out << click.Name; }

class MenuClickTest : public MenuTest, public ::testing::WithParamInterface<SClickCase> {};

// Every click is offered to the menu exactly once; only Play and Quit take it.
TEST_P(MenuClickTest, ClickIsConsumedOnlyByPlayAndQuit) {
  CMenuState* menu = showMenu();
  input().clickElement(_gui, GetParam().Id);

  const std::vector<test::SGuiEventSeen> clicks = _receiver.guiEvents(irr::gui::EGET_BUTTON_CLICKED);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].CallerId, GetParam().Id);
  EXPECT_EQ(clicks[0].Consumed, GetParam().Consumed);

  const bool quits = GetParam().Id == NGuiId::MenuQuit;
  // Compared with the flag and not just expected, so the other buttons are also checked for not
  // logging a wish to quit.
  EXPECT_EQ(logged(cvn::Notice, "user asked to quit"), quits);
  EXPECT_EQ(logged(cvn::Warning, "User asked to leave game"), quits);

  // Applies the push the click asked for; until then the menu would still be on top for Options
  // and Credits too.
  _engine->processPending();
  const std::vector<std::string> all = texts();
  // rfind with position 0 can match only at the start of the line, so this counts the lines that
  // begin with the phrase.
  const long pushes = std::count_if(
      all.begin(), all.end(), [](const std::string& text) { return text.rfind("Trying to push state [", 0) == 0; });
  if (GetParam().Pushes) {
    EXPECT_EQ(pushes, 1);
    EXPECT_GE(indexOf(std::string("Trying to push state [") + GetParam().Pushes + "]"), 0);
  } else {
    EXPECT_EQ(pushes, 0);
  }
  if (GetParam().Id == NGuiId::MenuCredits) {
    IGameState* top = _engine->getTopState();
    ASSERT_NE(dynamic_cast<CCreditsState*>(top), nullptr);
    EXPECT_TRUE(top->isLoaded());
  } else if (GetParam().Id == NGuiId::MenuOptions) {
    IGameState* top = _engine->getTopState();
    ASSERT_NE(dynamic_cast<COptionState*>(top), nullptr);
    EXPECT_TRUE(top->isLoaded());
  } else {
    // The level needs the engine's craft, which this engine has not made: it
    // does not load, and the menu stays (the gameplay tests start it for real).
    EXPECT_EQ(_engine->getTopState(), menu);
  }
}

// Being consumed and pushing are independent: Options and Credits push a state yet leave the click
// unconsumed, while Quit consumes it and pushes nothing. The names become part of the test names,
// where GoogleTest allows no hyphen, hence YF19.
INSTANTIATE_TEST_SUITE_P(
    Buttons, MenuClickTest,
    ::testing::Values(SClickCase{"Play", 10, true, "Dummy play state"},
                      SClickCase{"Options", 11, false, "Options menu"}, SClickCase{"Scores", 12, false, nullptr},
                      SClickCase{"Credits", 13, false, "Credits"}, SClickCase{"Quit", 14, true, nullptr},
                      SClickCase{"YF19", 16, false, nullptr}, SClickCase{"YF21", 17, false, nullptr}),
    [](const ::testing::TestParamInfo<SClickCase>& info) { return info.param.Name; });

TEST_F(MenuTest, HoveringLogsOncePerButtonEnteredAndNeverForTheVersionText) {
  showMenu();
  test::CUserInput mouse = input();
  const irr::core::position2di play = element(NGuiId::MenuPlay)->getAbsolutePosition().getCenter();
  const irr::core::position2di quit = element(NGuiId::MenuQuit)->getAbsolutePosition().getCenter();
  const irr::core::position2di version(798, 598);

  mouse.moveTo(play);
  mouse.moveTo(play + irr::core::position2di(3, 1)); // still on Play: no new hover
  mouse.moveTo(version);
  mouse.moveTo(quit);
  mouse.moveTo(version);

  // Four hover events are expected from five moves, because the second move stays on Play.
  std::vector<irr::s32> hovered;
  for (const test::SGuiEventSeen& event : _receiver.guiEvents(irr::gui::EGET_ELEMENT_HOVERED)) {
    hovered.push_back(event.CallerId);
    EXPECT_FALSE(event.Consumed);
  }
  EXPECT_THAT(hovered,
              ElementsAre(NGuiId::MenuPlay, NGuiId::MenuVersionText, NGuiId::MenuQuit, NGuiId::MenuVersionText));
  // The whole log is compared: of the four hover events only the two on buttons leave a line.
  EXPECT_THAT(texts(), ElementsAre("button hovered", "button hovered"));
}

TEST_F(MenuTest, PlaysItsMusicClicksAndHoversAndSilencesTheSoundWhenUnloaded) {
  std::vector<std::string> sound;
  // Set before the menu is shown, since the music starts with the menu and would otherwise go
  // unrecorded.
  _engine->useSoundManager(new test::CRecordingSound(&sound));
  showMenu();
  EXPECT_THAT(sound, ElementsAre("music sounds/menu_music.ogg"));
  sound.clear();

  test::CUserInput mouse = input();
  mouse.moveTo(element(NGuiId::MenuPlay)->getAbsolutePosition().getCenter());
  mouse.moveTo({798, 598}); // the version text: no hover sound
  input().clickElement(_gui, NGuiId::MenuScores);
  // Two hovers from one explicit move onto a button: clicking Scores first takes the mouse there,
  // which is the second.
  EXPECT_THAT(sound, ElementsAre("effect sounds/hover.ogg", "effect sounds/hover.ogg", "effect sounds/click.ogg"));
  sound.clear();

  _engine->popState();
  _engine->processPending();
  EXPECT_THAT(sound, ElementsAre("stopAll"));
}

TEST_F(MenuTest, MouseAndKeyEventsAreNotConsumed) {
  showMenu();
  test::CUserInput user = input();
  user.moveTo({5, 5});
  user.tap(irr::KEY_ESCAPE, 0);
  user.tap(irr::KEY_KEY_Q, L'q');
  // Five answers: one for the mouse move and two for each key, its press and its release.
  EXPECT_THAT(_receiver.OtherResults, ElementsAre(false, false, false, false, false));
}

//! A sprite that notes its deletion.
class CWatchedSprite : public C2DSprite {
public:
  explicit CWatchedSprite(int* deleted) : _deleted(deleted) {}
  ~CWatchedSprite() override { ++*_deleted; }

private:
  int* _deleted;
};

//! The menu with a way to put sprites on it, as a caller of the menu would.
class CMenuWithSprites : public CMenuState {
public:
  // _sprites can be reached only from a derived class. A sprite handed over here is deleted by the
  // menu once it has finished.
  void addSprite(C2DSprite* sprite) { _sprites.add(sprite); }
  std::size_t spriteCount() const { return _sprites.size(); }
};

TEST_F(MenuTest, SpritesThatFinishInTheSameUpdateAreAllDropped) {
  CMenuWithSprites* menu = new CMenuWithSprites;
  _engine->pushState(menu);
  _engine->processPending();
  ASSERT_EQ(_engine->getTopState(), menu);

  // 12 pixels divide evenly into the three columns used below, giving frames 4 wide. The image is
  // dropped after the texture is made, since createImage leaves a reference with its caller.
  irr::video::IImage* image = _driver->createImage(irr::video::ECF_A8R8G8B8, {12, 4});
  irr::video::ITexture* sheet = _driver->addTexture("sheet", image);
  image->drop();
  int deleted = 0;
  // One-frame sprites finish after one frame duration; the three-frame one does not.
  const irr::s32 columns[] = {1, 3, 1, 1};
  for (irr::s32 count : columns) {
    CWatchedSprite* sprite = new CWatchedSprite(&deleted);
    ASSERT_TRUE(sprite->load(sheet, count, 1));
    menu->addSprite(sprite);
  }
  clearLog();

  // Exactly one frame duration, taken from a default sprite: enough to end a sprite of one frame,
  // too short for three.
  menu->update(C2DSprite().getFrameDuration());
  EXPECT_EQ(menu->spriteCount(), 1u);
  EXPECT_EQ(deleted, 3);
  EXPECT_THAT(texts(), ElementsAre("sprite To Remove", "sprite To Remove", "sprite To Remove"));
}

TEST_F(MenuTest, PoppingRemovesTheTab) {
  CMenuState* menu = showMenu();
  irr::gui::IGUIElement* tab = menu->getMainTab();
  // Holds a reference of its own, so the tab can still be asked for its parent after the menu has
  // let go of it. The drop at the end releases it.
  tab->grab();
  _engine->popState();
  _engine->processPending();
  EXPECT_EQ(tab->getParent(), nullptr);
  EXPECT_EQ(element(NGuiId::MenuPlay), nullptr);
  tab->drop();
}

} // namespace
