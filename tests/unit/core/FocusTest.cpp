// The keyboard focus must not stay on the GUI of a state that is no longer on
// top: a focused button takes Return and Space as clicks.
#include "support/EngineFixtures.h"

#include <gmock/gmock.h>
#include <IGUIButton.h>
#include <IGUIEditBox.h>
#include <IGUIElement.h>
#include <IGUIWindow.h>

#include <functional>

using test::CJournalState;

namespace {

// Looks elements up across the whole GUI, so a test can focus a button that lies inside a state's
// tab.
class FocusTest : public test::NullEngineTest {
protected:
  //! A state whose tab holds one button with that id.
  CJournalState* newState(const char* name, irr::s32 buttonId) {
    CJournalState* state = new CJournalState(name, nullptr);
    state->ButtonId = buttonId;
    return state;
  }

  // Searches all levels below the root. A state's button is found only once the state has been
  // loaded, so the cases call apply() before asking for it.
  irr::gui::IGUIElement* element(irr::s32 id) { return _gui->getRootGUIElement()->getElementFromId(id, true); }

  void apply() { _engine->processPending(); }
};

// Arrange returns while its last requests are still queued, so the loop can check the focus both
// before and after they take effect.
struct SFocusCase {
  const char* Name;
  //! Builds the stack, focuses an element and returns it, then queues the requests.
  std::function<irr::gui::IGUIElement*()> Arrange;
  bool Kept;
};

TEST_F(FocusTest, OnlyTheTopStateAndTheEngineKeepTheFocusWhenTheTopChanges) {
  // Declared outside the case because the state is given this variable's address and outlives the
  // lambda that registers it.
  irr::gui::IGUIElement* registered = nullptr;
  const SFocusCase cases[] = {
      {"a button of the state a push covers",
       [this] {
         _engine->pushState(newState("Below", 31));
         apply();
         irr::gui::IGUIElement* button = element(31);
         _gui->setFocus(button);
         _engine->pushState(newState("Above", 32));
         return button;
       },
       false},
      {"a button of the state that stays on top",
       [this] {
         _engine->pushState(newState("Top", 33));
         apply();
         irr::gui::IGUIElement* button = element(33);
         _gui->setFocus(button);
         _engine->pushState(newState("Gone", 34));
         // Push and pop are applied together, so "Top" is on top again at the end and its button
         // may keep the focus.
         _engine->popState();
         return button;
       },
       true},
      {"a button of the state that was popped",
       [this] {
         _engine->pushState(newState("Below", 35));
         _engine->pushState(newState("Popped", 36));
         apply();
         irr::gui::IGUIElement* button = element(36);
         _gui->setFocus(button);
         _engine->popState();
         return button;
       },
       false},
      {"an element inside another GUI element a covered state registered",
       [this, &registered] {
         CJournalState* below = newState("Below", -1);
         _engine->pushState(below);
         apply();
         registered = _gui->addWindow(irr::core::recti(0, 0, 200, 200));
         below->registerElement(&registered, "Window");
         // The button's only link to the covered state is the registered window around it; it is
         // not in the state's tab.
         irr::gui::IGUIElement* button = _gui->addButton(irr::core::recti(10, 30, 90, 60), registered, 37);
         _gui->setFocus(button);
         _engine->pushState(newState("Above", 38));
         return button;
       },
       false},
      {"an element of the engine's own",
       [this] {
         _engine->pushState(newState("Below", 39));
         apply();
         // With no parent given, the box hangs directly under the GUI root and belongs to no
         // state.
         irr::gui::IGUIElement* own = _gui->addEditBox(L"", irr::core::recti(0, 0, 100, 20), true, nullptr, 40);
         _gui->setFocus(own);
         _engine->pushState(newState("Above", 41));
         return own;
       },
       true},
  };
  for (const SFocusCase& c : cases) {
    SCOPED_TRACE(c.Name);
    irr::gui::IGUIElement* focused = c.Arrange();
    // Without this check, a case that expects the focus to be lost would pass even if it had never
    // been set.
    ASSERT_TRUE(_gui->hasFocus(focused));
    // Removing a state can remove its button; the extra reference keeps the pointer valid for the
    // check after apply().
    focused->grab();
    apply();
    EXPECT_EQ(_gui->hasFocus(focused), c.Kept);
    focused->drop();
    _engine->resetState(newState("Next case", -1));
    apply();
  }
}

} // namespace
