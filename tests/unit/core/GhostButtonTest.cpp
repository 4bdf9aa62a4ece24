// States off the top of the stack must not answer clicks through GUI that is no
// longer drawn: only the top state draws, but the GUI environment routes mouse
// input to every visible element.
#include "support/EngineFixtures.h"

#include <gmock/gmock.h>
#include <IGUIElement.h>

using test::CJournalState;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

//! Notes the buttons that report a click.
class CClickRecorder : public irr::IEventReceiver {
public:
  bool OnEvent(const irr::SEvent& event) override {
    if (event.EventType == irr::EET_GUI_EVENT && event.GUIEvent.EventType == irr::gui::EGET_BUTTON_CLICKED)
      Clicked.push_back(event.GUIEvent.Caller);
    return false;
  }

  std::vector<irr::gui::IGUIElement*> Clicked;
};

class GhostButtonTest : public test::NullEngineTest {
protected:
  void SetUp() override {
    test::NullEngineTest::SetUp();
    _device->setEventReceiver(&_recorder);
  }

  void TearDown() override {
    _device->setEventReceiver(nullptr);
    test::NullEngineTest::TearDown();
  }

  //! A state whose tab covers rect and holds one button with that id in the tab's top-left corner.
  CJournalState* newState(const char* name, const irr::core::recti& rect, irr::s32 id) {
    CJournalState* state = new CJournalState(name, &_journal);
    state->TabRect = rect;
    state->ButtonId = id;
    state->ButtonRect = irr::core::recti(10, 10, 110, 40);
    return state;
  }

  //! The centre of the button's place.
  static irr::core::position2di buttonPlaceOf(const CJournalState* state) {
    return state->TabRect.UpperLeftCorner + state->ButtonRect.getCenter();
  }

  //! The clicks that a press and release at the centre of the button's place produce.
  std::vector<irr::gui::IGUIElement*> clickButtonOf(const CJournalState* state) {
    return clickAt(buttonPlaceOf(state));
  }

  //! The clicks that a press and release there produce.
  std::vector<irr::gui::IGUIElement*> clickAt(const irr::core::position2di& at) {
    _recorder.Clicked.clear();
    for (irr::EMOUSE_INPUT_EVENT kind : {irr::EMIE_LMOUSE_PRESSED_DOWN, irr::EMIE_LMOUSE_LEFT_UP}) {
      irr::SEvent event{};
      event.EventType = irr::EET_MOUSE_INPUT_EVENT;
      event.MouseInput.Event = kind;
      event.MouseInput.X = at.X;
      event.MouseInput.Y = at.Y;
      event.MouseInput.ButtonStates = kind == irr::EMIE_LMOUSE_PRESSED_DOWN ? irr::EMBSM_LEFT : 0;
      _device->postEventFromUser(event);
    }
    return _recorder.Clicked;
  }

  static irr::gui::IGUIElement* buttonOf(const CJournalState* state) {
    return *state->getMainTab()->getChildren().begin();
  }

  CClickRecorder _recorder;
  std::vector<std::string> _journal;
};

TEST_F(GhostButtonTest, StatesDroppedByAResetNoLongerTakeClicks) {
  const irr::core::recti left(0, 0, 400, 300), right(400, 300, 800, 600);
  CJournalState* level = newState("Level", left, 99);
  CJournalState* pause = newState("Pause", right, 14);
  _engine->pushState(level);
  _engine->pushState(pause);
  _engine->processPending();
  ASSERT_THAT(clickButtonOf(pause), ElementsAre(buttonOf(pause)));

  // The reset deletes the pause state: remember where its button was.
  const irr::core::position2di pauseButton = buttonPlaceOf(pause);
  CJournalState* menu = newState("Menu", left, 14);
  _engine->resetState(menu);
  _engine->processPending();

  ASSERT_EQ(_engine->getTopState(), menu);
  EXPECT_THAT(clickAt(pauseButton), IsEmpty());
  EXPECT_THAT(clickButtonOf(menu), ElementsAre(buttonOf(menu)));
  // Their GUI left with them.
  EXPECT_EQ(_gui->getRootGUIElement()->getElementFromId(99, true), nullptr);
  EXPECT_EQ(_gui->getRootGUIElement()->getElementFromId(14, true), buttonOf(menu));
  EXPECT_THAT(_journal, testing::IsSupersetOf({"unload Pause", "unload Level", "delete Pause", "delete Level"}));
}

TEST_F(GhostButtonTest, CoveredStateTakesClicksAgainOnceBackOnTop) {
  CJournalState* below = newState("Below", irr::core::recti(0, 0, 400, 300), 1);
  _engine->pushState(below);
  _engine->processPending();
  ASSERT_THAT(clickButtonOf(below), ElementsAre(buttonOf(below)));

  CJournalState* above = newState("Above", irr::core::recti(400, 300, 800, 600), 2);
  _engine->pushState(above);
  _engine->processPending();
  EXPECT_FALSE(below->getMainTab()->isVisible());
  EXPECT_THAT(clickButtonOf(below), IsEmpty());

  _engine->popState();
  _engine->processPending();
  EXPECT_TRUE(below->getMainTab()->isVisible());
  EXPECT_THAT(clickButtonOf(below), ElementsAre(buttonOf(below)));
}

TEST_F(GhostButtonTest, StatePushedAndCoveredInOneBatchIsHidden) {
  CJournalState* first = newState("First", irr::core::recti(0, 0, 400, 300), 1);
  CJournalState* second = newState("Second", irr::core::recti(400, 300, 800, 600), 2);
  _engine->pushState(first);
  _engine->pushState(second);
  _engine->processPending();
  EXPECT_FALSE(first->getMainTab()->isVisible());
  EXPECT_TRUE(second->getMainTab()->isVisible());
  EXPECT_THAT(clickButtonOf(first), IsEmpty());
}

} // namespace
