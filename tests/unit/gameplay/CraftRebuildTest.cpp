// The engine's craft built anew from another craft model, between games.
#include "corvane/logging/ELogLevel.h"
#include "entities/CWalkyrieYF19.h"
#include "entities/SCraftModel.h"
#include "GameplayFixtures.h"
#include "support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <ISceneNode.h>

namespace {

using ::testing::ElementsAre;

class CraftRebuildTest : public test::GameplayEngineTest {
protected:
  // Searches the engine's own scene, and gives null when no node bears the name. The tests rely on
  // that null to see that a craft's node is gone.
  irr::scene::ISceneNode* node(const char* name) { return _engine->getSceneManager()->getSceneNodeFromName(name); }
};

TEST_F(CraftRebuildTest, TheOtherModelTakesTheOldCraftsPlaceWithItsTransformationSound) {
  CWalkyrieYF19* old = _engine->getWalkyrie();
  ASSERT_NE(old, nullptr);
  old->grab(); // to see it let go
  int sounds = 0;
  // Set on the old craft only. Nothing sets it on the new one, so the count can rise later only if
  // the rebuild carries the hook over.
  old->setOnTransformationStart([&sounds] { ++sounds; });

  ASSERT_TRUE(_engine->rebuildCraft(1));
  EXPECT_TRUE(logged(cvn::Notice, "Craft rebuilt from [models/animated/yf21.b3d]"));
  EXPECT_EQ(_engine->getCraftModel(), 1u);
  CWalkyrieYF19* craft = _engine->getWalkyrie();
  ASSERT_NE(craft, old);
  EXPECT_EQ(node("YF19"), nullptr) << "the old node left the scene";
  ASSERT_NE(node("YF21"), nullptr);
  EXPECT_EQ(craft->getNode(), node("YF21"));
  EXPECT_EQ(craft->getNode()->getMesh(), _engine->getSceneManager()->getMesh(craftModels[1].MeshPath));
  // The grab above keeps the object alive for this check. A count of 1 means that the engine let
  // go of its reference, and the drop that follows gives up the last one.
  EXPECT_EQ(old->getReferenceCount(), 1) << "only this test still holds the old craft";
  old->drop();

  // As start-up leaves its craft: transforming to mode 1, silently.
  EXPECT_EQ(sounds, 0);
  EXPECT_TRUE(craft->isTransforming());
  EXPECT_EQ(craft->getNode()->getEndFrame(), IWalkyrie::_modeTable[1].getKeyFrame());
  EXPECT_FALSE(craft->getNode()->getMaterial(0).Lighting);
  // A transformation asked for after the rebuild does call the hook, so the count goes from 0 to
  // 1.
  craft->playModeAnimation(EWM_MODE_0);
  EXPECT_EQ(sounds, 1) << "the sound hook followed the craft";

  // And back: the first model under its start-up name.
  ASSERT_TRUE(_engine->rebuildCraft(0));
  EXPECT_EQ(node("YF21"), nullptr);
  ASSERT_NE(node("YF19"), nullptr);
  EXPECT_EQ(_engine->getWalkyrie()->getNode(), node("YF19"));
}

TEST_F(CraftRebuildTest, ALevelFliesTheRebuiltCraft) {
  ASSERT_TRUE(_engine->rebuildCraft(1));
  CDummyPlayState* level = new CDummyPlayState();
  _engine->pushState(level);
  // pushState only queues the level. It is loaded, and takes the craft into its scene, when the
  // pending changes are processed.
  _engine->processPending();
  ASSERT_EQ(_engine->getTopState(), level);
  EXPECT_EQ(level->getPlayer().getWalkyrieNode(), _engine->getWalkyrie()->getNode());
  EXPECT_STREQ(level->getPlayer().getWalkyrieNode()->getName(), "YF21");
  EXPECT_EQ(level->getPlayer().getWalkyrieNode()->getParent(), level->getSceneManager()->getRootSceneNode());
}

TEST_F(CraftRebuildTest, TheCraftStaysAsItIsInALevelForAnUnknownModelOrAMissingMesh) {
  CWalkyrieYF19* craft = _engine->getWalkyrie();

  // Indices run from 0, so the count itself is the first one out of range: with two models, 2 is
  // refused.
  EXPECT_FALSE(_engine->rebuildCraft(CraftModelCount));
  EXPECT_TRUE(logged(cvn::Warning, "There is no craft model 2, the craft stays as it is"));

  CDummyPlayState* level = new CDummyPlayState();
  _engine->pushState(level);
  _engine->processPending();
  clearLog();
  EXPECT_FALSE(_engine->rebuildCraft(1));
  EXPECT_THAT(texts(), ElementsAre("The craft is in a level: it is rebuilt only between games"));
  _engine->popState();
  _engine->processPending();

  // Away from the data folder: the second model's mesh is not there (nor loaded yet).
  test::CScratchFolder empty;
  clearLog();
  EXPECT_FALSE(_engine->rebuildCraft(1));
  EXPECT_TRUE(logged(cvn::Error, "Could not load the craft mesh [models/animated/yf21.b3d], the craft stays as it is"));
  // The same pointer and model 0 show that the mesh is tried before anything of the old craft is
  // given up.
  EXPECT_EQ(_engine->getWalkyrie(), craft);
  EXPECT_EQ(_engine->getCraftModel(), 0u);
  EXPECT_NE(node("YF19"), nullptr);
}

} // namespace
