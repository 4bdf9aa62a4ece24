// Screens opened and left many times over, as a player does: the stack deletes
// every state that leaves it, and nothing of the engine's goes with them.
#include "CGameEngine.h"
#include "entities/CWalkyrieYF19.h"
#include "GuiIds.h"
#include "SEngineConfig.h"
#include "states/CCreditsState.h"
#include "states/CMenuState.h"
#include "support/EngineProbe.h"

#include <gtest/gtest.h>
#include <IGUIEnvironment.h>
#include <ISceneNode.h>

namespace {

class StateCycleTest : public test::EngineLoggedTest {
protected:
  void SetUp() override {
    test::EngineLoggedTest::SetUp();
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "display tests need an X display (make test starts Xvfb)";
    _engine = &CGameEngine::getInstance();
    ASSERT_TRUE(_engine->init(SEngineConfig()));
  }

  CGameEngine* _engine = nullptr;
};

TEST_F(StateCycleTest, CreditsAndMenusComeAndGoWithoutTouchingTheCraft) {
  irr::scene::ISceneNode* craft = _engine->getSceneManager()->getSceneNodeFromName("YF19");
  ASSERT_NE(craft, nullptr);
  irr::gui::IGUIEnvironment* gui = _engine->getGUIEnvironment();
  const irr::u32 engineElements = gui->getRootGUIElement()->getChildren().size();
  test::CUserInput user(_engine->getDevice());
  _engine->pushState(new CMenuState);
  test::runFrame(*_engine);

  for (int cycle = 0; cycle < 10; ++cycle) {
    user.clickElement(gui, NGuiId::MenuCredits);
    test::runFrame(*_engine);
    ASSERT_NE(dynamic_cast<CCreditsState*>(_engine->getTopState()), nullptr) << "cycle " << cycle;
    user.tap(irr::KEY_RETURN, L'\r');
    test::runFrame(*_engine);
    ASSERT_NE(dynamic_cast<CMenuState*>(_engine->getTopState()), nullptr) << "cycle " << cycle;
    // As "Abort game" does: a new menu in place of the whole stack.
    _engine->resetState(new CMenuState);
    test::runFrame(*_engine);
  }

  EXPECT_EQ(gui->getRootGUIElement()->getChildren().size(), engineElements + 1) << "one menu's tab";
  EXPECT_EQ(_engine->getSceneManager()->getSceneNodeFromName("YF19"), craft);
  ASSERT_NE(_engine->getWalkyrie(), nullptr);
  EXPECT_EQ(_engine->getWalkyrie()->getNode(), craft);
  EXPECT_EQ(craft->getSceneManager(), _engine->getSceneManager());
}

} // namespace
