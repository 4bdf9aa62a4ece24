// The game's options screen on an OpenGL window at the game's two usual sizes,
// opened from the main menu as the player opens it, used with the mouse and the
// keyboard through the device.
#include "CGameEngine.h"
#include "corvane/text/WideText.h"
#include "game/GameFrontEnd.h"
#include "game/GameStartup.h"
#include "game/screens/CGameOptionsState.h"
#include "game/screens/PauseKey.h"
#include "game/SettingsFile.h"
#include "game/SettingsKeeper.h"
#include "GuiIds.h"
#include "SEngineConfig.h"
#include "states/CMenuState.h"
#include "support/EngineProbe.h"
#include "support/RenderChecks.h"
#include "support/ScratchFolder.h"
#include "support/StateInput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <IGUIButton.h>
#include <IGUICheckBox.h>
#include <IGUIComboBox.h>
#include <IGUIElement.h>
#include <IGUIEnvironment.h>
#include <IGUIFont.h>
#include <IGUIFontBitmap.h>
#include <IGUIScrollBar.h>
#include <IGUISkin.h>
#include <IGUITabControl.h>
#include <IrrlichtDevice.h>
#include <IVideoDriver.h>
#include <IVideoModeList.h>
#include <memory>
#include <SIrrCreationParameters.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using irr::core::recti;
using irr::gui::IGUIElement;

//! The last visible message box in or under e.
IGUIElement* messageBoxIn(IGUIElement* e) {
  // A hidden element hides what is under it, so the search stops here and a box inside a closed
  // parent is not reported.
  if (!e->isVisible())
    return nullptr;
  if (e->getType() == irr::gui::EGUIET_MESSAGE_BOX)
    return e;
  IGUIElement* found = nullptr;
  // Later finds replace earlier ones. Irrlicht draws children in list order, so among siblings the
  // last box is the one on top.
  for (IGUIElement* child : e->getChildren())
    if (IGUIElement* box = messageBoxIn(child))
      found = box;
  return found;
}

// The fixture reaches the options screen as a player does, by clicking the main menu's button, and
// keeps the settings in a scratch file that the saving tests read back. Unlike a level test it
// leaves the device's timer running, so bind() may wait in real time.
class GameOptionsScreenTest : public test::EngineLoggedTest,
                              public ::testing::WithParamInterface<irr::core::dimension2du> {
protected:
  void SetUp() override {
    EngineLoggedTest::SetUp();
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "display tests need an X display (make test starts Xvfb)";
    registerGameDriverNames();
    _engine = &CGameEngine::getInstance();
    irr::SIrrlichtCreationParameters parameters = _engine->getCreationParameters();
    parameters.WindowSize = GetParam();
    _engine->setCreationParameters(parameters);
    ASSERT_TRUE(_engine->init(SEngineConfig()));
    // The screen below is captured to a file of the working folder.
    _work = std::make_unique<test::CScratchFolder>();
    _file = _work->path() / "config.xml";
    SGameSettings settings = defaultSettings();
    // The keeper comes before the front end, which is built on a reference to it; the front end's
    // hooks are in turn installed before the menu is pushed.
    _keeper = useSettings(*_engine, settings, _file);
    _frontEnd =
        std::make_unique<CGameFrontEnd>(*_engine, *_keeper, _work->path() / "scores.xml", CGameFrontEnd::TFirstLevel());
    _frontEnd->installMenuHooks();
    _engine->pushState(new CMenuState);
    test::runFrame(*_engine);
    test::runFrame(*_engine);
    user().clickElement(gui(), NGuiId::MenuOptions);
    test::runFrame(*_engine);
    // The cast also checks the hooks: if the menu opened some other options state, the result
    // would be null and the test would end here.
    _options = dynamic_cast<CGameOptionsState*>(_engine->getTopState());
    ASSERT_NE(_options, nullptr) << "the menu opens the game's options screen";
  }

  void TearDown() override {
    // The front end was built on the engine, so it is released before the base class takes the
    // engine down.
    _frontEnd.reset();
    EngineLoggedTest::TearDown();
  }

  irr::gui::IGUIEnvironment* gui() { return _engine->getGUIEnvironment(); }
  test::CUserInput user() { return test::CUserInput(_engine->getDevice()); }
  // Searches the options panel with all its levels and gives null for an unknown id. text() and
  // slot() use the result unchecked, so they need an id that exists.
  IGUIElement* element(irr::s32 id) { return _options->getMainTab()->getElementFromId(id, true); }
  irr::gui::IGUITabControl* tabs() {
    for (IGUIElement* child : _options->getMainTab()->getChildren())
      if (child->getType() == irr::gui::EGUIET_TAB_CONTROL)
        return static_cast<irr::gui::IGUITabControl*>(child);
    return nullptr;
  }
  std::wstring text(irr::s32 id) { return element(id)->getText(); }
  std::wstring slot(NPlayerInput::EId action, int slot) { return text(NGuiId::ofBinding({action, slot})); }

  //! The frame as drawn; OPTIONS_SHOTS=folder keeps it as folder/<name>-<width>.png for a look.
  irr::video::IImage* picture(const std::string& name) {
    irr::video::IVideoDriver* driver = _engine->getVideoDriver();
    test::runFrame(*_engine);
    // The scene is drawn by hand here because the picture has to be read between drawing and
    // endScene(). Once the buffers are swapped, the content of the back buffer is no longer
    // defined.
    driver->beginScene(true, true, irr::video::SColor(255, 0, 0, 0));
    _engine->getTopState()->draw();
    // Message boxes come over the screen, as the engine draws them.
    for (IGUIElement* child : gui()->getRootGUIElement()->getChildren())
      if (messageBoxIn(child))
        child->draw();
    irr::video::IImage* shot = test::readBackBuffer(driver);
    driver->endScene();
    if (const char* folder = std::getenv("OPTIONS_SHOTS")) {
      const std::string file = std::string(folder) + "/" + name + "-" + std::to_string(GetParam().Width) + ".png";
      test::savePicture(driver, shot, file.c_str());
    }
    // The caller owns the picture and drops it. It comes straight from the back buffer, so its
    // pixels can be compared exactly.
    return shot;
  }

  void key(irr::EKEY_CODE code, bool shift = false, wchar_t character = 0) {
    // Both events are posted before the one frame that follows, so a call is a complete key
    // stroke. Shift and the character are set on the press and on the release alike.
    for (bool down : {true, false}) {
      irr::SEvent event;
      event.EventType = irr::EET_KEY_INPUT_EVENT;
      event.KeyInput.Char = character;
      event.KeyInput.Key = code;
      event.KeyInput.PressedDown = down;
      event.KeyInput.Shift = shift;
      event.KeyInput.Control = false;
      _engine->getDevice()->postEventFromUser(event);
    }
    test::runFrame(*_engine);
  }

  //! Clicks a binding button and presses code for it, until the capture ends.
  void bind(irr::s32 button, irr::EKEY_CODE code, wchar_t character) {
    user().clickElement(gui(), button);
    test::runFrame(*_engine);
    // The capture must be running before the key is sent, otherwise the stroke would act on the
    // screen as an ordinary key.
    ASSERT_EQ(text(button), L"Press a key...");
    user().tap(code, character);
    // The button's text tells whether the capture is still on. Up to 200 rounds of 5 ms give it at
    // least a second of real time. A refused key ends the capture too, with the old text back, so
    // callers have to check what the button shows.
    for (int i = 0; i < 200 && text(button) == L"Press a key..."; ++i) {
      ::usleep(5000);
      test::runFrame(*_engine);
    }
  }

  CGameEngine* _engine = nullptr;
  std::unique_ptr<test::CScratchFolder> _work;
  std::filesystem::path _file;
  std::shared_ptr<CSettingsKeeper> _keeper;
  std::unique_ptr<CGameFrontEnd> _frontEnd;
  // Borrowed from the engine's state stack. A test that puts another options screen there has to
  // set this again, since element(), tabs() and text() all look through it.
  CGameOptionsState* _options = nullptr;
};

//! Whether one of two elements holds the other.
bool related(IGUIElement* a, IGUIElement* b) { return a->isMyChild(b) || b->isMyChild(a); }

// Only tab controls and tabs are opened up; any other element counts as one piece, so the parts
// inside a combo box are not listed apart from it. A closed tab is invisible and is passed over
// with its content.
void visibleLeaves(IGUIElement* parent, std::vector<IGUIElement*>& out) {
  for (IGUIElement* child : parent->getChildren()) {
    if (!child->isVisible())
      continue;
    if (child->getType() == irr::gui::EGUIET_TAB_CONTROL || child->getType() == irr::gui::EGUIET_TAB)
      visibleLeaves(child, out);
    else
      out.push_back(child);
  }
}

//! The width an element gives its text: a check box's box and a combo box's
//! button take its height on one side.
irr::s32 roomForText(IGUIElement* e) {
  const recti at = e->getAbsolutePosition();
  const bool squareAside = e->getType() == irr::gui::EGUIET_CHECK_BOX || e->getType() == irr::gui::EGUIET_COMBO_BOX;
  // A check box of 200 by 20 leaves 200 - 20 - 4 = 176 pixels for its text, a button of the same
  // size 196.
  return at.getWidth() - (squareAside ? at.getHeight() : 0) - 4;
}

std::wstring shownText(IGUIElement* e) {
  if (e->getType() == irr::gui::EGUIET_COMBO_BOX) {
    irr::gui::IGUIComboBox* list = static_cast<irr::gui::IGUIComboBox*>(e);
    // A combo box shows its selected item, so its text is looked up in the list. Without a
    // selection the index is negative and the text is empty, which fits any width.
    return list->getSelected() >= 0 ? list->getItem(static_cast<irr::u32>(list->getSelected())) : L"";
  }
  return e->getText();
}

//! A video mode list of our own: the device under Xvfb lists none.
class CModeList : public irr::video::IVideoModeList {
public:
  irr::s32 getVideoModeCount() const override { return 3; }
  // The index is not checked; it must stay below the count of 3 given above.
  irr::core::dimension2du getVideoModeResolution(irr::s32 i) const override { return Sizes[i]; }
  irr::core::dimension2du getVideoModeResolution(const irr::core::dimension2du&,
                                                 const irr::core::dimension2du&) const override {
    // The wanted range is ignored and the first size returned, the same one that serves as the
    // desktop's.
    return Sizes[0];
  }
  irr::s32 getVideoModeDepth(irr::s32 i) const override { return i == 0 ? 32 : 24; }
  const irr::core::dimension2du& getDesktopResolution() const override { return Sizes[0]; }
  irr::s32 getDesktopDepth() const override { return 32; }

private:
  // Kept as a member because getDesktopResolution() hands out a reference into it.
  const irr::core::dimension2du Sizes[3] = {{1920, 1080}, {1024, 768}, {800, 600}};
};

class CGameOptionsWithModes : public CGameOptionsState {
public:
  using CGameOptionsState::CGameOptionsState;

protected:
  irr::video::IVideoModeList* getVideoModes() const override { return &_modes; }

private:
  // Mutable because the const getVideoModes() has to return a pointer through which the list may
  // be changed.
  mutable CModeList _modes;
};

//! Every visible element of each tab, and the buttons below, inside the tab or
//! the panel, apart from each other, and wide and high enough for its text in the font.
void expectLaidOut(CGameEngine& engine, CGameOptionsState* options, irr::gui::IGUITabControl* tabControl,
                   const recti& screen, const std::function<void(const std::string&)>& look) {
  irr::gui::IGUIFont* font = engine.getGUIEnvironment()->getSkin()->getFont();
  // Text is measured in this font below, so the widths would say nothing about the game if the
  // built-in font were still in use.
  ASSERT_NE(font, engine.getGUIEnvironment()->getBuiltInFont()) << "the game's font";
  // A rectangle's lower right corner lies just past its last pixel, so (1, 1) is taken off before
  // it is tested: a panel ending at (800, 600) is checked at (799, 599).
  const recti panel = options->getMainTab()->getAbsolutePosition();
  EXPECT_TRUE(screen.isRectCollided(panel) && screen.isPointInside(panel.UpperLeftCorner) &&
              screen.isPointInside(panel.LowerRightCorner - irr::core::position2di(1, 1)));
  const char* names[] = {"controls", "graphics", "sound"};
  // The count must match the names above, which are indexed by tab; hence an assertion that ends
  // the function.
  ASSERT_EQ(tabControl->getTabCount(), 3) << "the gameplay tab has nothing the game uses";
  for (irr::s32 t = 0; t < tabControl->getTabCount(); ++t) {
    SCOPED_TRACE(names[t]);
    tabControl->setActiveTab(t);
    test::runFrame(engine);
    const recti tab = tabControl->getTab(t)->getAbsolutePosition();
    std::vector<IGUIElement*> leaves;
    visibleLeaves(options->getMainTab(), leaves);
    // Without a minimum, a tab whose elements were all missing would pass the loop below
    // unchecked.
    EXPECT_GE(leaves.size(), 10u);
    for (std::size_t i = 0; i < leaves.size(); ++i) {
      IGUIElement* e = leaves[i];
      const recti at = e->getAbsolutePosition();
      const std::string label = cvn::toUtf8(shownText(e)) + " (" + e->getTypeName() + ")";
      // Elements of the open tab are held to that tab's area; the buttons below it belong to the
      // panel and are held to the panel's.
      const recti area = tabControl->getTab(t)->isMyChild(e) ? tab : panel;
      EXPECT_TRUE(area.isPointInside(at.UpperLeftCorner) &&
                  area.isPointInside(at.LowerRightCorner - irr::core::position2di(1, 1)))
          << label << " leaves its tab or the panel";
      const irr::core::dimension2du extent = font->getDimension(shownText(e).c_str());
      // The cast is made for every element, but words is used only after the type check to the
      // left of the && has passed.
      irr::gui::IGUIStaticText* words = static_cast<irr::gui::IGUIStaticText*>(e);
      if (e->getType() == irr::gui::EGUIET_STATIC_TEXT && words->isWordWrapEnabled()) {
        // Wrapped text has no single line to measure, so its height after wrapping is compared in
        // place of the width.
        EXPECT_LE(words->getTextHeight(), at.getHeight()) << "cut: " << label;
      } else {
        EXPECT_LE(static_cast<irr::s32>(extent.Width), roomForText(e)) << "cut: " << label;
        EXPECT_LE(static_cast<irr::s32>(extent.Height), at.getHeight()) << "cut: " << label;
      }
      // Starting at i + 1 compares each pair once, 45 pairs for ten elements. An element and its
      // own child overlap by nature and are left out.
      for (std::size_t j = i + 1; j < leaves.size(); ++j)
        if (!related(e, leaves[j])) {
          EXPECT_FALSE(at.isRectCollided(leaves[j]->getAbsolutePosition()))
              << label << " overlaps " << cvn::toUtf8(shownText(leaves[j]));
        }
    }
    look(names[t]);
  }
}

TEST_P(GameOptionsScreenTest, EveryTabFitsTheScreenWithoutOverlapOrCutText) {
  const recti screen(0, 0, static_cast<irr::s32>(GetParam().Width), static_cast<irr::s32>(GetParam().Height));
  const auto look = [this](const std::string& prefix) {
    // The inner function keeps its own copy of the prefix, as it is called after the outer one has
    // returned. The picture is dropped at once, since it is only wanted for the file picture() may
    // write.
    return [this, prefix](const std::string& tab) { picture(prefix + tab)->drop(); };
  };
  expectLaidOut(*_engine, _options, tabs(), screen, look("options-"));
  // The empty list of video modes is hidden; a device that lists some shows them.
  EXPECT_EQ(element(NGuiId::OptionsList)->isVisible(), false);

  _engine->popState();
  test::runFrame(*_engine);
  // The new screen gets the same configuration and keeper, so the video mode list is what sets it
  // apart. _options is set before tabs() is called again, which would otherwise search the popped
  // screen.
  _options = new CGameOptionsWithModes(_engine->getConfig(), nullptr, *_keeper);
  _engine->pushState(_options);
  test::runFrame(*_engine);
  unsigned lists = 0;
  // Hidden combo boxes are not counted, so lists that exist but stay hidden would fail the check
  // for two.
  for (IGUIElement* child : element(NGuiId::OptionsGraphicsTab)->getChildren())
    lists += child->getType() == irr::gui::EGUIET_COMBO_BOX && child->isVisible() ? 1 : 0;
  EXPECT_EQ(lists, 2u);
  expectLaidOut(*_engine, _options, tabs(), screen, look("options-modes-"));
}

TEST_P(GameOptionsScreenTest, ShowsTheGameSNamesSoundAndVolumes) {
  EXPECT_EQ(text(NGuiId::ofBinding({NPlayerInput::Shoot2, 0})), L"Key d");
  // The action names of the controls tab, top to bottom.
  std::vector<std::wstring> names;
  for (IGUIElement* child : element(NGuiId::OptionsControlsTab)->getChildren())
    if (child->getType() == irr::gui::EGUIET_STATIC_TEXT)
      names.push_back(child->getText());
  EXPECT_EQ(names.size(), 9u) << "eight actions and the pause";
  EXPECT_EQ(text(CGameOptionsState::PadPauseButton), L"Pad button 7") << "the pause input's second slot";
  // The label must be the game's word, so the test looks for it and also makes sure that the
  // action's internal name is nowhere in the column.
  EXPECT_NE(std::find(names.begin(), names.end(), L"Missile"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), L"shoot2"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), L"Pause"), names.end());
  EXPECT_EQ(slot(NPlayerInput::Left, 1), L"\u2014");
  EXPECT_EQ(text(CGameOptionsState::PauseButton), L"Key p");
  // The em dash is one of the font's own glyphs, not its stand-in for a missing one.
  irr::gui::IGUIFont* font = gui()->getSkin()->getFont();
  ASSERT_EQ(font->getType(), irr::gui::EGFT_BITMAP);
  irr::gui::IGUIFontBitmap* bitmap = static_cast<irr::gui::IGUIFontBitmap*>(font);
  // U+4E00 stands for a character the font lacks. If the dash were missing too, both would be
  // given the same sprite number.
  EXPECT_NE(bitmap->getSpriteNoFromChar(L"\u2014"), bitmap->getSpriteNoFromChar(L"\u4e00"));

  for (irr::s32 id :
       {NGuiId::OptionsMotionBlur, NGuiId::OptionsBloom, NGuiId::OptionsSkipDialog, NGuiId::OptionsLanguage})
    EXPECT_TRUE(!element(id) || !element(id)->isVisible()) << id;

  // The sound tab: the driver the game plays through, three volumes with their values.
  std::vector<std::wstring> texts;
  // shownText() is used because a choice in a combo box would not be found through getText().
  for (IGUIElement* child : element(NGuiId::OptionsSoundTab)->getChildren())
    texts.push_back(shownText(child));
  const std::wstring driver = CGameOptionsState::soundDriverName(*_engine);
  EXPECT_TRUE(driver == L"OpenAL Soft" || driver == L"None");
  // Either driver name is accepted above, but the tab has to show the very one reported for the
  // running engine.
  EXPECT_NE(std::find(texts.begin(), texts.end(), driver), texts.end());
  EXPECT_EQ(std::find(texts.begin(), texts.end(), L"Fmodex"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), L"Master volume: 100"), texts.end());
  tabs()->setActiveTab(2);
  irr::gui::IGUIScrollBar* music = static_cast<irr::gui::IGUIScrollBar*>(element(CGameOptionsState::MusicVolume));
  // The bar needs the focus first: with the focus on an ordinary button, Left changes the tab,
  // which is why the active tab is checked again afterwards.
  gui()->setFocus(music);
  key(irr::KEY_LEFT);
  key(irr::KEY_LEFT);
  EXPECT_LT(music->getPos(), 100) << "on a volume, Left lowers it";
  EXPECT_EQ(tabs()->getActiveTab(), 2);
  texts.clear();
  for (IGUIElement* child : element(NGuiId::OptionsSoundTab)->getChildren())
    texts.push_back(child->getText());
  // The number is read from the bar and not fixed here, so the step size may change. Bar, label
  // and getMusicVolume() must agree on it.
  EXPECT_NE(std::find(texts.begin(), texts.end(), L"Music volume: " + std::to_wstring(music->getPos())), texts.end());
  EXPECT_EQ(_options->getMusicVolume(), static_cast<irr::u32>(music->getPos()));
}

TEST_P(GameOptionsScreenTest, PauseKeyDefaultsResetAndSaveReachTheFile) {
  bind(CGameOptionsState::PauseButton, irr::KEY_KEY_K, L'k');
  EXPECT_EQ(text(CGameOptionsState::PauseButton), L"Key k");
  bind(NGuiId::ofBinding({NPlayerInput::Left, 1}), irr::KEY_KEY_J, L'j');
  EXPECT_EQ(slot(NPlayerInput::Left, 1), L"Key j");

  // Reset drops both changes.
  user().clickElement(gui(), NGuiId::OptionsReset);
  // Nothing has been saved so far, so dropping the changes brings back the default key and the
  // empty slot.
  test::runFrame(*_engine);
  EXPECT_EQ(text(CGameOptionsState::PauseButton), L"Key p");
  EXPECT_EQ(slot(NPlayerInput::Left, 1), L"\u2014");

  // Defaults after a saved change, then Save: the file holds the defaults again.
  bind(CGameOptionsState::PauseButton, irr::KEY_KEY_K, L'k');
  bind(NGuiId::ofBinding({NPlayerInput::Left, 0}), irr::KEY_KEY_J, L'j');
  user().clickElement(gui(), NGuiId::OptionsSave);
  test::runFrame(*_engine);
  // The file is read back from disk, and it must hold the changed key at this point. Otherwise the
  // last checks would pass even if the second save wrote nothing.
  EXPECT_EQ(readSettings(_file).Pause, CBindDescriptor(L"k"));
  EXPECT_EQ(gamePauseKey(), CBindDescriptor(L"k"));
  user().clickElement(gui(), CGameOptionsState::DefaultsButton);
  test::runFrame(*_engine);
  EXPECT_EQ(text(CGameOptionsState::PauseButton), L"Key p");
  EXPECT_EQ(slot(NPlayerInput::Left, 0), L"Key left");
  user().clickElement(gui(), NGuiId::OptionsSave);
  test::runFrame(*_engine);
  const SGameSettings saved = readSettings(_file);
  EXPECT_EQ(saved.Pause, CBindDescriptor(L"p"));
  EXPECT_EQ(saved.Config.Bindings, defaultSettings().Config.Bindings);
}

TEST_P(GameOptionsScreenTest, SaveWritesTheFileOnceWithTheEnginesAndTheGamesChoices) {
  bind(CGameOptionsState::PauseButton, irr::KEY_KEY_K, L'k');
  bind(NGuiId::ofBinding({NPlayerInput::Left, 1}), irr::KEY_KEY_J, L'j');
  // Cleared after the bindings and just before the click, so the lines counted below come from
  // saving alone.
  clearLog();
  user().clickElement(gui(), NGuiId::OptionsSave);
  test::runFrame(*_engine);
  unsigned writes = 0;
  // Each line that reports a write adds one. Two would mean that the engine's and the game's parts
  // had been written separately.
  for (const std::string& line : texts())
    writes += line.find("Settings written to") != std::string::npos;
  EXPECT_EQ(writes, 1u);
  const SGameSettings saved = readSettings(_file);
  EXPECT_EQ(saved.Pause, CBindDescriptor(L"k")) << "the game's part";
  EXPECT_EQ(saved.Config.Bindings.getBinds().at({NPlayerInput::Left, 1}), CBindDescriptor(L"j")) << "the engine's";
}

TEST_P(GameOptionsScreenTest, AKeyInUseIsRefusedInAnOpaqueBox) {
  // The refusal also ends the capture, so bind() returns with the dash back on the button and the
  // message box open.
  bind(NGuiId::ofBinding({NPlayerInput::Shoot, 1}), irr::KEY_KEY_P, L'p');
  EXPECT_EQ(slot(NPlayerInput::Shoot, 1), L"\u2014") << "p is the pause key";
  irr::video::IImage* shot = picture("options-conflict");

  IGUIElement* box = messageBoxIn(gui()->getRootGUIElement());
  ASSERT_NE(box, nullptr);
  bool names = false;
  // The name stays true after the first hit, whichever child of the box carries the message. Part
  // of the sentence is enough, so its other words may change.
  for (IGUIElement* child : box->getChildren())
    names = names || std::wstring(child->getText()).find(L"already bound to Pause") != std::wstring::npos;
  EXPECT_TRUE(names);
  // What lies behind the box changes (another tab); the box does not.
  tabs()->setActiveTab(2);
  irr::video::IImage* otherTab = picture("options-conflict-other-tab");
  const recti at = box->getAbsolutePosition();
  unsigned seen = 0;
  for (irr::s32 y = at.UpperLeftCorner.Y; y < at.LowerRightCorner.Y; ++y)
    for (irr::s32 x = at.UpperLeftCorner.X; x < at.LowerRightCorner.X; ++x) {
      // Exact equality is right here, as both pictures come from the back buffer: a single pixel
      // that lets the tab shine through is counted.
      seen += shot->getPixel(x, y) != otherTab->getPixel(x, y) ? 1 : 0;
    }
  EXPECT_EQ(seen, 0u) << "pixels of the box that show what is behind it";
  otherTab->drop();
  shot->drop();
}

TEST_P(GameOptionsScreenTest, TheKeyboardMovesTheFocusTabsAndLeaves) {
  irr::gui::IGUITabControl* tabControl = tabs();
  EXPECT_EQ(tabControl->getActiveTab(), 0);
  key(irr::KEY_TAB);
  EXPECT_EQ(gui()->getFocus(), element(NGuiId::ofBinding({NPlayerInput::Forward, 0})));
  key(irr::KEY_TAB);
  EXPECT_EQ(gui()->getFocus(), element(NGuiId::ofBinding({NPlayerInput::Forward, 1})));
  // The focus is on the second button, so the first Shift-Tab leads to the first button and the
  // next one past the start to the end.
  key(irr::KEY_TAB, true);
  key(irr::KEY_TAB, true);
  EXPECT_EQ(gui()->getFocus(), element(NGuiId::OptionsBack)) << "Shift-Tab goes round to the last button";
  // The focused element is framed.
  irr::video::IImage* shot = picture("options-focus");
  const recti back = element(NGuiId::OptionsBack)->getAbsolutePosition();
  // The frame is drawn just outside the element, so the pixel is taken one column left of the
  // button at half its height. The alpha is set to full below, so that the colours alone decide.
  const irr::video::SColor frame = shot->getPixel(back.UpperLeftCorner.X - 1, back.getCenter().Y);
  EXPECT_EQ(frame.color | 0xff000000u, CGameOptionsState::FocusColour.color);
  shot->drop();

  // With the focus on a plain button, the arrows change the tab: Right goes from 0 to 1, then 2,
  // and a third press stays at 2; Left goes back to 1.
  key(irr::KEY_RIGHT);
  EXPECT_EQ(tabControl->getActiveTab(), 1);
  key(irr::KEY_RIGHT);
  key(irr::KEY_RIGHT);
  EXPECT_EQ(tabControl->getActiveTab(), 2) << "the last tab stays";
  key(irr::KEY_LEFT);
  EXPECT_EQ(tabControl->getActiveTab(), 1);
  key(irr::KEY_TAB);
  IGUIElement* first = gui()->getFocus();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(tabControl->getTab(1)->isMyChild(first)) << "Tab enters the open tab";

  // Enter presses the focused button: Defaults puts back a changed key.
  key(irr::KEY_LEFT);
  bind(NGuiId::ofBinding({NPlayerInput::Left, 0}), irr::KEY_KEY_J, L'j');
  // Defaults comes just before Back in the focus order, so one Shift-Tab from Back reaches it
  // without a count of all the elements.
  gui()->setFocus(element(NGuiId::OptionsBack));
  key(irr::KEY_TAB, true);
  ASSERT_EQ(gui()->getFocus(), element(CGameOptionsState::DefaultsButton));
  key(irr::KEY_RETURN, false, L'\r');
  EXPECT_EQ(slot(NPlayerInput::Left, 0), L"Key left");

  // Escape cancels a capture, then leaves.
  user().clickElement(gui(), NGuiId::ofBinding({NPlayerInput::Right, 1}));
  // This frame lets the capture start. The first Escape is then taken by the capture and leaves
  // the screen open; the second finds none running and closes it.
  test::runFrame(*_engine);
  key(irr::KEY_ESCAPE);
  EXPECT_EQ(slot(NPlayerInput::Right, 1), L"\u2014");
  EXPECT_EQ(_engine->getTopState(), _options);
  key(irr::KEY_ESCAPE);
  test::runFrame(*_engine);
  EXPECT_NE(dynamic_cast<CMenuState*>(_engine->getTopState()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GameOptionsScreenTest,
                         ::testing::Values(irr::core::dimension2du(800, 600), irr::core::dimension2du(1024, 768)),
                         [](const ::testing::TestParamInfo<irr::core::dimension2du>& info) {
                           // Used as the end of the test's name, so every size needs its own text,
                           // made of letters and digits only.
                           return std::to_string(info.param.Width) + "x" + std::to_string(info.param.Height);
                         });

} // namespace
