// Games started and aborted many times over, as a player does: Play, Escape,
// Abort game, and Play again. Every level, pause and menu that leaves the stack
// goes with everything it made; the engine's craft stays and flies in the next
// level. Under the sanitizers this also runs with the leak checker on.
#include "CGameEngine.h"
#include "GuiIds.h"
#include "SEngineConfig.h"
#include "states/CDummyPlayState.h"
#include "states/CIngamePauseState.h"
#include "states/CMenuState.h"
#include "support/CraftPixels.h"
#include "support/EngineProbe.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <IGUIElement.h>
#include <IVideoDriver.h>
#include <malloc.h>
#include <unistd.h>

namespace {

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_heap_size();
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

//! The process's resident memory, in bytes. Free memory the C allocator still
//! holds is given back first: which of its pages stay resident depends on
//! where the graphics driver's threads happened to allocate, not on what the
//! game keeps. Under the address sanitizer, less what its allocator holds
//! beyond the live blocks: freed blocks wait in its quarantine (256 MB by
//! default) before they can be reused, and those are the sanitizer's, not the
//! game's.
long residentBytes() {
#if !defined(__SANITIZE_ADDRESS__)
  ::malloc_trim(0);
#endif
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  long bytes = resident * ::sysconf(_SC_PAGESIZE);
#if defined(__SANITIZE_ADDRESS__)
  bytes -= static_cast<long>(__sanitizer_get_heap_size() - __sanitizer_get_current_allocated_bytes());
#endif
  return bytes;
}

class LevelCycleTest : public test::EngineLoggedTest {
protected:
  void SetUp() override {
    test::EngineLoggedTest::SetUp();
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "display tests need an X display (make test starts Xvfb)";
    _engine = &CGameEngine::getInstance();
    ASSERT_TRUE(_engine->init(SEngineConfig()));
    _engine->pushState(new CMenuState);
    test::runFrame(*_engine);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i)
      test::runFrame(*_engine);
  }

  //! Play on the main menu: the level on top.
  void play() {
    test::CUserInput(_engine->getDevice()).clickElement(_engine->getGUIEnvironment(), NGuiId::MenuPlay);
    frames(2);
    ASSERT_NE(dynamic_cast<CDummyPlayState*>(_engine->getTopState()), nullptr);
  }

  //! Escape, then Abort game: a new main menu on top.
  void abort() {
    test::CUserInput user(_engine->getDevice());
    user.tap(irr::KEY_ESCAPE, 0);
    frames(1);
    ASSERT_NE(dynamic_cast<CIngamePauseState*>(_engine->getTopState()), nullptr);
    user.clickElement(_engine->getGUIEnvironment(), NGuiId::PauseAbortGame);
    frames(1);
    ASSERT_NE(dynamic_cast<CMenuState*>(_engine->getTopState()), nullptr);
  }

  CGameEngine* _engine = nullptr;
};

TEST_F(LevelCycleTest, FiftyGamesAbortedLeaveTheMemoryAsItWasAndTheCraftFlyingInTheNext) {
  irr::gui::IGUIElement* root = _engine->getGUIEnvironment()->getRootGUIElement();
  irr::video::IVideoDriver* driver = _engine->getVideoDriver();
  const irr::u32 elements = root->getChildren().size();
  long first = 0;
  irr::u32 textures = 0, materials = 0;
  for (int cycle = 0; cycle < 50; ++cycle) {
    SCOPED_TRACE(cycle);
    ASSERT_NO_FATAL_FAILURE(play());
    ASSERT_NO_FATAL_FAILURE(abort());
    // The test's log sink keeps every record, the game's console does not: its
    // small blocks, kept between the big ones each level frees, would scatter
    // the heap (some 1.5 MB a cycle here) in a way no game run does.
    clearLog();
    test::capturedLog().Records.shrink_to_fit();
    if (cycle == 0) {
      first = residentBytes();
      textures = driver->getTextureCount();
      materials = driver->getMaterialRendererCount();
    }
  }
  const long last = residentBytes();
  EXPECT_LE(last, first + first / 20) << "resident memory after the first cycle " << first << ", after the last "
                                      << last;
  EXPECT_EQ(root->getChildren().size(), elements) << "one menu's tab, as before";
  EXPECT_EQ(driver->getTextureCount(), textures) << "no render target left behind";
  EXPECT_EQ(driver->getMaterialRendererCount(), materials) << "one life-bar material";

  ASSERT_NO_FATAL_FAILURE(play());
  test::CScratchFolder folder;
  test::CUserInput(_engine->getDevice()).tap(irr::KEY_F12, 0);
  frames(1);
  irr::video::IImage* shot = _engine->getVideoDriver()->createImageFromFile("screenshot1.jpg");
  ASSERT_NE(shot, nullptr);
  EXPECT_GT(test::craftPixels(shot).Count, 5000u) << "the craft in the last level";
  shot->drop();
}

} // namespace
