// The click on "Play" leaves the keyboard focus on the menu's button; once the
// level is on top, Return and Space (keys a player may well bind to Shoot) must
// not reach that button, in the level nor in the pause menu over it.
#include "corvane/logging/ELogLevel.h"
#include "GameplayFixtures.h"
#include "GuiIds.h"
#include "states/CIngamePauseState.h"
#include "states/CMenuState.h"

#include <gmock/gmock.h>
#include <IEventReceiver.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

//! Notes the buttons that report a click, then hands every event to the engine.
class CClickRecorder : public irr::IEventReceiver {
public:
  bool OnEvent(const irr::SEvent& event) override {
    if (event.EventType == irr::EET_GUI_EVENT && event.GUIEvent.EventType == irr::gui::EGET_BUTTON_CLICKED)
      Clicked.push_back(event.GUIEvent.Caller->getID());
    return CGameEngine::getInstance().OnEvent(event);
  }
  std::vector<irr::s32> Clicked;
};

struct SKeyCase {
  const char* Name;
  irr::EKEY_CODE Key;
  wchar_t Char;
};

void PrintTo(const SKeyCase& c, std::ostream* out) { *out << c.Name; }

class LevelFocusTest : public test::GameplayEngineTest, public ::testing::WithParamInterface<SKeyCase> {
protected:
  void SetUp() override {
    GameplayEngineTest::SetUp();
    _device->setEventReceiver(&_recorder);
    _engine->pushState(new CMenuState());
    _engine->processPending();
  }
  void TearDown() override { _device->setEventReceiver(_engine); }

  void press() {
    test::CUserInput(_device).tap(GetParam().Key, GetParam().Char);
    _engine->processPending();
  }

  CClickRecorder _recorder;
};

TEST_P(LevelFocusTest, KeysInTheLevelAndItsPauseNeverClickTheMenusPlayButton) {
  test::CUserInput user(_device);
  user.clickElement(_gui, NGuiId::MenuPlay);
  _engine->processPending();
  IGameState* level = _engine->getTopState();
  ASSERT_NE(dynamic_cast<CDummyPlayState*>(level), nullptr);
  ASSERT_THAT(_recorder.Clicked, ::testing::ElementsAre(NGuiId::MenuPlay));
  _recorder.Clicked.clear();
  clearLog();

  press();
  press();
  EXPECT_EQ(_engine->getTopState(), level);
  EXPECT_TRUE(_recorder.Clicked.empty()) << "a click from the menu's button";

  user.tap(irr::KEY_ESCAPE, 0);
  _engine->processPending();
  ASSERT_NE(dynamic_cast<CIngamePauseState*>(_engine->getTopState()), nullptr);
  press();
  EXPECT_TRUE(_recorder.Clicked.empty());
  EXPECT_FALSE(logged(cvn::Notice, "button clicked"));
  const std::vector<std::string> all = texts();
  EXPECT_EQ(std::count(all.begin(), all.end(), "Trying to push state [Dummy play state]"), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, LevelFocusTest,
                         ::testing::Values(SKeyCase{"Return", irr::KEY_RETURN, L'\r'},
                                           SKeyCase{"Space", irr::KEY_SPACE, L' '}),
                         [](const ::testing::TestParamInfo<SKeyCase>& info) { return info.param.Name; });

} // namespace
