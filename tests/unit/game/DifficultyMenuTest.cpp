// The main menu with the game's difficulty row, laid out at the window sizes a player may
// choose: every button and caption whole on the screen, none over another, and the notice
// line at the bottom left clear.
#include "game/GameFrontEnd.h"
#include "game/GameStartup.h"
#include "game/screens/CDifficultyChoice.h"
#include "game/SettingsKeeper.h"
#include "GuiIds.h"
#include "states/CMenuState.h"
#include "support/EngineProbe.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

class DifficultyMenuTest : public test::StartedNullEngineTest,
                           public ::testing::WithParamInterface<irr::core::dimension2du> {
protected:
  DifficultyMenuTest() { ScreenSize = GetParam(); }

  void SetUp() override {
    StartedNullEngineTest::SetUp();
    registerGameDriverNames();
    const std::filesystem::path settings = _scratch.path() / "config.xml";
    _keeper = useSettings(*_engine, loadSettings(settings, std::time(nullptr)).Settings, settings);
    _frontEnd = std::make_unique<CGameFrontEnd>(*_engine, *_keeper, _scratch.path() / "scores.xml",
                                                [](const SGameRunHooks&) { return nullptr; });
    // A notice line at the bottom, as a damaged file gives the first menu.
    _frontEnd->addMenuNotices({"config.xml: a notice"});
    _frontEnd->installMenuHooks();
    _engine->resetState(new CMenuState);
    test::runFrame(*_engine);
  }
  void TearDown() override {
    _frontEnd.reset();
    StartedNullEngineTest::TearDown();
  }

  //! The buttons and the texts shown under element, but the version text.
  static void shown(irr::gui::IGUIElement* element, std::vector<irr::gui::IGUIElement*>& out) {
    for (irr::gui::IGUIElement* child : element->getChildren()) {
      if (!child->isVisible())
        continue;
      const irr::gui::EGUI_ELEMENT_TYPE type = child->getType();
      // The engine's version text is left out: its box is larger than its text, which its
      // menu sets in the corner.
      if ((type == irr::gui::EGUIET_BUTTON ||
           (type == irr::gui::EGUIET_STATIC_TEXT && !std::wstring(child->getText()).empty())) &&
          child->getID() != NGuiId::MenuVersionText)
        out.push_back(child);
      shown(child, out);
    }
  }

  const test::CScratchFolder _scratch{test::CScratchFolder::NotWorkingDirectory, "ivromel-difficulty-menu"};
  std::shared_ptr<CSettingsKeeper> _keeper;
  std::unique_ptr<CGameFrontEnd> _frontEnd;
};

TEST_P(DifficultyMenuTest, EveryButtonAndCaptionIsWholeOnTheScreenAndClearOfTheOthers) {
  irr::gui::IGUIElement* root = _gui->getRootGUIElement();
  for (irr::s32 id :
       {CDifficultyChoice::Easy, CDifficultyChoice::Normal, CDifficultyChoice::Hard, CDifficultyChoice::Caption})
    ASSERT_NE(root->getElementFromId(id, true), nullptr) << id;
  std::vector<irr::gui::IGUIElement*> elements;
  shown(root, elements);
  const irr::core::recti screen(0, 0, static_cast<irr::s32>(GetParam().Width),
                                static_cast<irr::s32>(GetParam().Height));
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const irr::core::recti a = elements[i]->getAbsolutePosition();
    EXPECT_TRUE(screen.isPointInside(a.UpperLeftCorner) &&
                screen.isPointInside(a.LowerRightCorner - irr::core::position2di(1, 1)))
        << "id " << elements[i]->getID() << " leaves the screen";
    for (std::size_t j = i + 1; j < elements.size(); ++j) {
      const irr::core::recti b = elements[j]->getAbsolutePosition();
      // The notice line lies in the menu's tab, texts over their own panel; only buttons and
      // the captions must stay apart.
      irr::core::recti both = a;
      both.clipAgainst(b);
      const bool apart = both.getArea() == 0 || !a.isRectCollided(b);
      EXPECT_TRUE(apart) << "id " << elements[i]->getID() << " and id " << elements[j]->getID() << " overlap";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, DifficultyMenuTest,
                         ::testing::Values(irr::core::dimension2du(640, 480), irr::core::dimension2du(800, 600),
                                           irr::core::dimension2du(1024, 768), irr::core::dimension2du(1280, 720)),
                         [](const ::testing::TestParamInfo<irr::core::dimension2du>& info) {
                           return std::to_string(info.param.Width) + "x" + std::to_string(info.param.Height);
                         });

} // namespace
