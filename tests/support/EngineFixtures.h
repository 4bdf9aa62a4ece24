#ifndef IVROMEL_TESTS_SUPPORT_ENGINEFIXTURES_H
#define IVROMEL_TESTS_SUPPORT_ENGINEFIXTURES_H

// For the test folders that link the engine core (ivromel_core).

#include "CGameEngine.h"
#include "InputNames.h"
#include "SEngineConfig.h"
#include "states/IGameState.h"
#include "support/DeviceFixtures.h"

#include <IGUITabControl.h>

#include <string>
#include <vector>

namespace test {

//! A state that notes its hooks in a journal ("resume A", "pause A", "unload A",
//! "delete A"). When it has a GUI, load adds a tab at TabRect
//! (the whole screen unless changed) as its main element, with one button at ButtonRect (relative to the tab)
//! when ButtonId is not -1.
class CJournalState : public IGameState {
public:
  CJournalState(const std::string& name, std::vector<std::string>* journal, bool drawGUI = true, bool draw3D = true,
                bool showCursor = true, bool cloneSceneManager = false)
      : IGameState(name, showCursor, drawGUI, draw3D, cloneSceneManager, true), _journal(journal) {}
  ~CJournalState() override { note("delete"); }

  bool OnEvent(const irr::SEvent&) override { return false; }
  void draw() override {}
  void update(const irr::u32&) override {}
  void onResume() override { note("resume"); }
  void onPause() override { note("pause"); }

  bool load(irr::scene::ISceneManager* sceneManager) override {
    IGameState::load(sceneManager);
    if (!LoadResult)
      return false;
    if (_drawGUI) {
      irr::gui::IGUIEnvironment* gui = sceneManager->getGUIEnvironment();
      irr::gui::IGUITab* tab = gui->addTab(TabRect);
      if (ButtonId != -1)
        gui->addButton(ButtonRect, tab, ButtonId, L"button");
      _mainTab = tab;
    }
    return true;
  }

  void unload() override {
    note("unload");
    if (UnloadReleases)
      IGameState::unload();
  }

  using IGameState::registerElement;
  //! Empties the main-element slot without releasing it.
  void forgetMainTab() { _mainTab = nullptr; }

  bool LoadResult = true;
  bool UnloadReleases = true;
  irr::core::recti TabRect{0, 0, 800, 600};
  irr::s32 ButtonId = -1;
  irr::core::recti ButtonRect{10, 10, 110, 40};

private:
  void note(const char* what) {
    if (_journal)
      _journal->push_back(std::string(what) + " " + getName());
  }

  std::vector<std::string>* _journal;
};

//! The name tables that the engine's default configuration reads; the programs fill them first.
inline void fillNameTables() {
  fillKeyNames();
  fillInputTypeNames();
}

//! Captured log and filled name tables, so that the engine can be created.
class EngineLoggedTest : public LoggedTest {
protected:
  void SetUp() override {
    LoggedTest::SetUp();
    fillNameTables();
  }
};

//! A null-driver device and filled name tables, for states without the engine's device.
class NullStateTest : public NullDeviceTest {
protected:
  void SetUp() override {
    NullDeviceTest::SetUp();
    fillNameTables();
  }
};

//! The engine singleton holding the null-driver device of the fixture.
class NullEngineTest : public NullStateTest {
protected:
  void SetUp() override {
    NullStateTest::SetUp();
    ASSERT_NE(_device, nullptr);
    _engine = &CGameEngine::getInstance();
    _device->grab();
    _engine->useDevice(_device);
  }

  CGameEngine* _engine = nullptr;
};

//! The engine started by init on the null driver (no window, no display), from
//! the data folder: the device, overlays, message layer, craft, managers and
//! event routing of the game; the post-processing set-up fails (no GLSL) and
//! says so. ScreenSize, when set before SetUp, sizes the screen.
class StartedNullEngineTest : public EngineLoggedTest {
protected:
  void SetUp() override {
    EngineLoggedTest::SetUp();
    _engine = &CGameEngine::getInstance();
    irr::SIrrlichtCreationParameters parameters = _engine->getCreationParameters();
    parameters.DriverType = irr::video::EDT_NULL;
    parameters.WindowSize = ScreenSize;
    _engine->setCreationParameters(parameters);
    ASSERT_TRUE(_engine->init(SEngineConfig()));
    _device = _engine->getDevice();
    _gui = _engine->getGUIEnvironment();
  }

  irr::core::dimension2du ScreenSize{800, 600};
  CGameEngine* _engine = nullptr;
  irr::IrrlichtDevice* _device = nullptr;
  irr::gui::IGUIEnvironment* _gui = nullptr;
};

} // namespace test

#endif
