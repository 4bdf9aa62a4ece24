/*
 * Builds the main menu and turns its clicks into states pushed on the engine, while one
 * process-wide set of hooks lets a program replace parts of it. OnEvent offers a click to
 * handleHookedClick first and falls back to the stock action when no hook takes it. The craft
 * choice is not stored here: showCraftChoice asks the hook for it each time. draw, onResume and
 * showCraftChoice use what load made, so load has to come first.
 */
#include "states/CMenuState.h"

#include "audio/ISoundManager.h"
#include "audio/SoundNames.h"
#include "CGameEngine.h"
#include "corvane/data/CheckedLoad.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "corvane/text/WideText.h"
#include "entities/SCraftModel.h"
#include "GuiIds.h"
#include "states/CCreditsState.h"
#include "states/CDummyPlayState.h"
#include "states/MenuLayout.h"
#include "states/SkyBox.h"

#include <ICameraSceneNode.h>
#include <IGUIButton.h>
#include <IGUIEnvironment.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>
#include <luabind/version.hpp>

namespace {

const wchar_t* const Version = L"0.2b1";
// Joining an empty wide literal to __DATE__ makes the whole literal wide, so it can be appended to
// a std::wstring. The date is that of this file's own compilation.
const wchar_t* const BuildDate = L"" __DATE__;

const irr::core::vector3df Origin(0.f, 0.f, 0.f);

const char* const SkyboxFolder = "images/irrSkyBox/";

SMenuHooks& menuHooks() {
  // A local static is built on first use, so hooks can be set even while other files' globals are
  // still being initialised.
  static SMenuHooks hooks;
  return hooks;
}

//! The craft buttons by craft-model entry.
const irr::s32 CraftButtons[] = {NGuiId::MenuYF19, NGuiId::MenuYF21};
// showCraftChoice indexes CraftButtons up to CraftModelCount, so a model added without a button
// stops the build instead of reading past the array.
static_assert(sizeof(CraftButtons) / sizeof(CraftButtons[0]) == CraftModelCount, "a button per craft model");

} // namespace

void CMenuState::setHooks(const SMenuHooks& hooks) { menuHooks() = hooks; }

const SMenuHooks& CMenuState::getHooks() { return menuHooks(); }

CMenuState::CMenuState()
    : IGameState("Main menu", true, true, true, false, true), _tab(nullptr), _skybox(nullptr), _versionText(nullptr) {
  // Registers the address of _skybox, which is still null here and gets its value in load.
  registerElement(&_skybox, "Skybox");
}

CMenuState::~CMenuState() = default;

std::wstring CMenuState::versionText() {
  return std::wstring(L"v") + Version + BuildDate + L"\nLuabind version: " + std::to_wstring(LUABIND_VERSION);
}

bool CMenuState::load(irr::scene::ISceneManager* sceneManager) {
  // unload removes the tab only when this is not null, so the pointer is cleared until the new tab
  // exists.
  _tab = nullptr;
  IGameState::load(sceneManager);
  irr::gui::IGUIEnvironment* gui = sceneManager->getGUIEnvironment();
  irr::video::IVideoDriver* driver = sceneManager->getVideoDriver();

  _tab = gui->addTab(irr::core::recti(0, 0, 0, 0), gui->getRootGUIElement(), -1);
  _tab->setRelativePositionProportional(irr::core::rectf(0.1f, 0.4f, 1.f, 1.f));
  _tab->setDrawBackground(true);

  irr::core::recti rect = addButtonColumn(gui, _tab,
                                          {{NGuiId::MenuPlay, L"Play", L"Launches a new game"},
                                           {NGuiId::MenuOptions, L"Options", L"Tweak graphics, sound & controls"},
                                           {NGuiId::MenuScores, L"Scores", L"View scores"},
                                           {NGuiId::MenuCredits, L"Credits", L"Staff members"},
                                           {NGuiId::MenuQuit, L"Quit", L"Exits Program"}});

  // Adding a vector moves the rectangle and keeps its size, so the craft buttons are as large as
  // those of the column. The second one stands one width plus 30 to the right: with a width of 100
  // it moves by 130 and leaves a gap of 30.
  rect += irr::core::vector2di(100, 50);
  gui->addButton(rect, _tab, NGuiId::MenuYF19, L"YF-19", L"Change plane");
  rect += irr::core::vector2di(rect.getWidth() + 30, 0);
  gui->addButton(rect, _tab, NGuiId::MenuYF21, L"YF-21", L"Change plane");
  // Both hooks are needed, one to store the choice and one to read it back. handleHookedClick
  // makes the same test, so the buttons react to a choice only when the caption exists.
  if (getHooks().ChooseCraft && getHooks().ChosenCraft) {
    // The caption starts 6 pixels below the craft buttons, is 20 high and ends at the second
    // button's right edge. It is made empty because showCraftChoice fills it in.
    const irr::core::recti caption(120, rect.LowerRightCorner.Y + 6, rect.LowerRightCorner.X,
                                   rect.LowerRightCorner.Y + 26);
    gui->addStaticText(L"", caption, false, false, _tab, NGuiId::MenuCraftCaption, false);
    showCraftChoice();
  }

  _versionText = gui->addStaticText(versionText().c_str(), irr::core::recti(0, 0, 300, 80), false, true, _tab,
                                    NGuiId::MenuVersionText, false);
  // Bottom-right corner of the screen. The text is a child of the tab, which
  // does not start at the screen's corner, so its offset is taken out.
  const irr::core::dimension2du screen = driver->getScreenSize();
  const irr::core::position2di tabCorner = _tab->getAbsolutePosition().UpperLeftCorner;
  // On a screen of 800 x 600 the tab's corner is at (80, 240), so a text of 150 x 30 goes to x =
  // 800 - 150 - 80 = 570 and y = 600 - 30 - 240 = 330. The casts keep the sums signed: a text too
  // large for the space gives a negative offset, not a huge one.
  _versionText->setRelativePosition(
      irr::core::position2di(static_cast<irr::s32>(screen.Width) - _versionText->getTextWidth() - tabCorner.X,
                             static_cast<irr::s32>(screen.Height) - _versionText->getTextHeight() - tabCorner.Y));
  _versionText->setWordWrap(false);

  _mainTab = _tab;

  irr::scene::ICameraSceneNode* camera =
      sceneManager->addCameraSceneNode(nullptr, irr::core::vector3df(0.f, 0.f, -5.f), Origin, -1, true);
  camera->setName("Camera");
  camera->setTarget(Origin);
  // The animator sets the camera's position as it runs, so the start position above holds only
  // until then. The speed is in radians per millisecond: at 0.0001 a full turn takes about 62,800
  // ms, a little over a minute.
  irr::scene::ISceneNodeAnimator* circle =
      sceneManager->createFlyCircleAnimator(Origin, 20.f, 0.0001f, irr::core::vector3df(0.f, 1.f, 0.f), 0.f, 0.f);
  camera->addAnimator(circle);
  // The create call handed over a reference and addAnimator took its own; after this drop the
  // animator lives as long as the camera keeps it.
  circle->drop();
  camera->setName("Camera animator");

  _skybox = addSkyBox(sceneManager, driver, SkyboxFolder);
  _skybox->setName("Main menu skybox");

  if (audio::ISoundManager* sound = _engine->getSoundManager())
    sound->playMusic(audio::sounds::MenuMusic);
  // Calling an empty std::function throws, hence the test.
  if (getHooks().Loaded)
    getHooks().Loaded(_tab);
  return true;
}

void CMenuState::showCraftChoice() {
  // Sets both buttons from the hook's answer, because a push button toggles itself when clicked: a
  // click on the craft already chosen would otherwise release it. An entry outside the table
  // leaves both buttons up and shows "?" in the caption.
  const irr::u32 chosen = getHooks().ChosenCraft();
  for (irr::u32 entry = 0; entry < CraftModelCount; ++entry)
    if (irr::gui::IGUIElement* element = _tab->getElementFromId(CraftButtons[entry])) {
      irr::gui::IGUIButton* button = static_cast<irr::gui::IGUIButton*>(element);
      button->setIsPushButton(true);
      button->setPressed(entry == chosen);
    }
  if (irr::gui::IGUIElement* caption = _tab->getElementFromId(NGuiId::MenuCraftCaption)) {
    const std::string name = chosen < CraftModelCount ? craftModelNames[chosen] : "?";
    caption->setText((L"Craft for the next game: " + cvn::toWide(name)).c_str());
  }
}

void CMenuState::playEffect(const char* name) {
  if (audio::ISoundManager* sound = _engine->getSoundManager())
    sound->playEffect(name);
}

bool CMenuState::OnEvent(const irr::SEvent& event) {
  if (event.EventType != irr::EET_GUI_EVENT)
    return false;
  irr::gui::IGUIElement* caller = event.GUIEvent.Caller;
  if (!caller)
    return false;
  const irr::s32 id = caller->getID();

  switch (event.GUIEvent.EventType) {
  case irr::gui::EGET_ELEMENT_HOVERED:
    if (caller->getType() == irr::gui::EGUIET_BUTTON) {
      cvn::Logger::log(cvn::Notice) << "button hovered";
      playEffect(audio::sounds::Hover);
    }
    return false;
  case irr::gui::EGET_BUTTON_CLICKED:
    playEffect(audio::sounds::Click);
    if (handleHookedClick(id))
      return true;
    switch (id) {
    case NGuiId::MenuPlay:
      _engine->pushState(new CDummyPlayState);
      return true;
    case NGuiId::MenuOptions:
      _engine->openOptions();
      return false;
    case NGuiId::MenuCredits:
      _engine->pushState(new CCreditsState);
      return false;
    case NGuiId::MenuQuit:
      cvn::Logger::log(cvn::Notice) << "user asked to quit";
      _engine->quit();
      return true;
    default:
      // Scores and the two craft buttons do nothing.
      return false;
    }
  default:
    return false;
  }
}

// Returning false leaves the click to the stock switch in OnEvent, and returning true ends it
// here.
bool CMenuState::handleHookedClick(irr::s32 id) {
  const SMenuHooks& hooks = getHooks();
  switch (id) {
  case NGuiId::MenuPlay:
  case NGuiId::MenuScores:
  case NGuiId::MenuCredits: {
    const std::function<IGameState*()>& hook = id == NGuiId::MenuPlay     ? hooks.Play
                                               : id == NGuiId::MenuScores ? hooks.Scores
                                                                          : hooks.Credits;
    if (!hook)
      return false;
    // A hook that returns null has still taken the click. Returning false for it would let OnEvent
    // run the stock action, which for Play pushes a CDummyPlayState.
    if (IGameState* next = hook())
      _engine->pushState(next);
    return true;
  }
  case NGuiId::MenuYF19:
  case NGuiId::MenuYF21:
    if (!hooks.ChooseCraft || !hooks.ChosenCraft)
      return false;
    // The numbers are the buttons' positions in CraftButtons, so the two have to change together.
    hooks.ChooseCraft(id == NGuiId::MenuYF19 ? 0 : 1);
    showCraftChoice();
    return true;
  default:
    return false;
  }
}

void CMenuState::update(const irr::u32& elapsedMs) { _sprites.update(elapsedMs); }

// Later calls paint over earlier ones: the scene lies at the back, then the tab, then the sprites.
// The version text is a child of the tab, and drawing it last puts it above the sprites.
void CMenuState::draw() {
  _sceneManager->drawAll();
  _tab->draw();
  _sprites.draw(_sceneManager->getVideoDriver());
  _versionText->draw();
}

void CMenuState::onResume() { _tab->setVisible(true); }

void CMenuState::onPause() {}

void CMenuState::unload() {
  // The tab is null when no load has made one. Removing it takes its children along, among them
  // the buttons, the caption and the version text.
  if (_tab)
    _tab->remove();
  // Start-up goes on without sound when the sound driver cannot be made.
  if (audio::ISoundManager* sound = _engine->getSoundManager())
    sound->stopAll();
}
