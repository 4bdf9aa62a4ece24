/*
 * Checks how a state keeps track of what it loads: the addresses of its pointer members are
 * registered as slots, isLoaded warns about each slot that is still null, and unload releases what
 * the slots hold and sets them back to null. The tests use CJournalState directly or derive from
 * it to register further slots. Where an object must be examined after the state has let go of it,
 * the test takes an Irrlicht reference of its own first and drops it at the end.
 */
#include "corvane/logging/ELogLevel.h"
#include "support/EngineFixtures.h"

#include <gmock/gmock.h>
#include <ICameraSceneNode.h>
#include <IGUIElement.h>
#include <ISceneManager.h>

using test::CJournalState;
using ::testing::ElementsAre;

namespace {

class GameStateTest : public test::NullStateTest {};

TEST_F(GameStateTest, CreationRecordAndOneWarningPerEmptySlot) {
  CJournalState state("Menu", nullptr, /*drawGUI*/ true, /*draw3D*/ true, /*showCursor*/ false,
                      /*cloneSceneManager*/ true);
  ASSERT_EQ(records().size(), 1u);
  EXPECT_EQ(records()[0].Level, cvn::Notice);
  // The record lists the cursor flag before the 3D flag, unlike the constructor, so true, true,
  // false, true reads 1, 0, 1, 1.
  EXPECT_THAT(records()[0].Texts, ElementsAre("Creating GameState:\nName: \"", "Menu", "\"\nDraw GUI elements: ", "1",
                                              "\nShowCursor: ", "0", "\"\nDraw 3D : ", "1", "\nCloned smgr: ", "1"));

  clearLog();
  EXPECT_FALSE(state.isLoaded());
  EXPECT_THAT(texts(cvn::Warning), ElementsAre("Element Main tab not loaded yet", "Element Scene mgr not loaded yet"));
  EXPECT_EQ(records().size(), 2u);
}

TEST_F(GameStateTest, LoadedOnceSceneManagerAndMainTabAreSet) {
  CJournalState state("Menu", nullptr);
  // The state takes over the reference that createNewSceneManager returns, which is why the test
  // does not drop it.
  irr::scene::ISceneManager* own = _smgr->createNewSceneManager(false);
  ASSERT_TRUE(state.load(own));
  EXPECT_EQ(state.getSceneManager(), own);
  ASSERT_NE(state.getMainTab(), nullptr);
  clearLog();
  EXPECT_TRUE(state.isLoaded());
  EXPECT_TRUE(records().empty());
}

TEST_F(GameStateTest, StateWithoutGUIOr3DRegistersNothing) {
  CJournalState state("Bare", nullptr, false, false);
  clearLog();
  // With no slot registered nothing can be missing, so the state counts as loaded although load
  // was not called.
  EXPECT_TRUE(state.isLoaded());
  state.unload();
  EXPECT_TRUE(records().empty());
}

//! Registers pointer members of every kind in a scrambled order.
class CManySlotsState : public CJournalState {
public:
  // Both drawing flags are false, so the base adds no slot of its own and the test sees just the
  // ones below.
  CManySlotsState() : CJournalState("Many", nullptr, false, false) {
    registerElement(&_managerB, "manager B");
    registerElement(&_nodeB, "node B");
    registerElement(&_camera, "camera");
    registerElement(&_panelB, "panel B");
    registerElement(&_nodeA, "node A");
    registerElement(&_panelA, "panel A");
    // The same address under a second label: the test expects the first label to stay and this one
    // to be ignored.
    registerElement(&_nodeA, "node A again");
  }

  // Declaration order gives rising addresses.
  irr::gui::IGUIElement* _panelA = nullptr;
  irr::gui::IGUIElement* _panelB = nullptr;
  irr::scene::ISceneNode* _nodeA = nullptr;
  irr::scene::ISceneNode* _nodeB = nullptr;
  irr::scene::ICameraSceneNode* _camera = nullptr;
  irr::scene::ISceneManager* _managerB = nullptr;
};

TEST_F(GameStateTest, RegistrySortedByKindThenAddressWithEachSlotOnce) {
  CManySlotsState state;
  clearLog();
  EXPECT_FALSE(state.isLoaded());
  // The kinds come in the order GUI element, scene node, camera, scene manager, with the lower
  // address first within a kind. Panel B was registered before panel A but is reported after it.
  // Reordering the members above would change this list.
  EXPECT_THAT(texts(cvn::Warning), ElementsAre("Element panel A not loaded yet", "Element panel B not loaded yet",
                                               "Element node A not loaded yet", "Element node B not loaded yet",
                                               "Element camera not loaded yet", "Element manager B not loaded yet"));
}

//! A state that keeps a scene node and a camera in registered slots.
class CSceneState : public CJournalState {
public:
  CSceneState() : CJournalState("Scene", nullptr) {
    registerElement(&_node, "node");
    registerElement(&_camera, "camera");
  }

  bool load(irr::scene::ISceneManager* sceneManager) override {
    CJournalState::load(sceneManager);
    // The registry holds one reference of what its slots keep.
    _node = sceneManager->addEmptySceneNode();
    // The scene graph owns what the add methods return. Without this grab, unload would drop the
    // parent's reference and the node could be freed while its parent still lists it.
    _node->grab();
    _camera = sceneManager->addCameraSceneNode();
    _camera->grab();
    return true;
  }

  irr::scene::ISceneNode* _node = nullptr;
  irr::scene::ICameraSceneNode* _camera = nullptr;
};

TEST_F(GameStateTest, UnloadRemovesTheGUIAndDropsOneReferenceOfEachSceneObject) {
  CSceneState state;
  irr::scene::ISceneManager* own = _smgr->createNewSceneManager(false);
  ASSERT_TRUE(state.load(own));
  irr::gui::IGUIElement* tab = state.getMainTab();
  irr::scene::ISceneNode* node = state._node;
  irr::scene::ICameraSceneNode* camera = state._camera;
  // Keeps the four objects alive past unload, so that their counts and parents can still be read.
  // The loop at the end gives these references back.
  for (irr::IReferenceCounted* kept : std::initializer_list<irr::IReferenceCounted*>{tab, node, camera, own})
    kept->grab();
  // Read after the extra grabs, so that a difference of exactly one afterwards is the reference
  // the state gave up.
  const irr::s32 managerReferences = own->getReferenceCount();
  const irr::s32 nodeReferences = node->getReferenceCount();
  const irr::s32 cameraReferences = camera->getReferenceCount();
  ASSERT_TRUE(state.isLoaded());
  clearLog();

  state.unload();

  // The scene manager goes last, after the node and the camera that live in it.
  EXPECT_THAT(texts(), ElementsAre("Unloading Main tab", "Unloading node", "Unloading camera", "Unloading Scene mgr"));
  EXPECT_EQ(tab->getParent(), nullptr);
  for (irr::gui::IGUIElement* root : _gui->getRootGUIElement()->getChildren())
    EXPECT_NE(root, tab);
  EXPECT_EQ(own->getReferenceCount(), managerReferences - 1);
  EXPECT_EQ(node->getReferenceCount(), nodeReferences - 1);
  EXPECT_EQ(camera->getReferenceCount(), cameraReferences - 1);
  EXPECT_EQ(state.getMainTab(), nullptr);
  EXPECT_EQ(state.getSceneManager(), nullptr);
  EXPECT_EQ(state._node, nullptr);
  EXPECT_EQ(state._camera, nullptr);
  clearLog();
  EXPECT_FALSE(state.isLoaded());
  // One warning for each slot that unload set to null: main tab, node, camera and scene manager.
  EXPECT_EQ(texts(cvn::Warning).size(), 4u);
  for (irr::IReferenceCounted* kept : std::initializer_list<irr::IReferenceCounted*>{tab, node, camera, own})
    kept->drop();
}

// Whether the state unloaded through the base (which releases a registered
// scene manager) or not, deleting it releases the scene manager once in all.
TEST_F(GameStateTest, DeletingAStateReleasesTheSceneManagerUnloadingLeft) {
  struct SCase {
    const char* Name;
    bool Draw3D;
    bool Unload;
  };
  for (const SCase& c : {SCase{"registered, unloaded", true, true}, SCase{"registered, never unloaded", true, false},
                         SCase{"not registered, unloaded", false, true}}) {
    SCOPED_TRACE(c.Name);
    // Draw3D decides whether the scene manager is registered, and so whether unload or the
    // destructor has to release it.
    CJournalState* state = new CJournalState("State", nullptr, true, c.Draw3D);
    irr::scene::ISceneManager* own = _smgr->createNewSceneManager(false);
    ASSERT_TRUE(state->load(own));
    own->grab();
    if (c.Unload)
      state->unload();
    delete state;
    // The count is 1 on creation, 2 after the grab and 1 once the state has released its share. A
    // 2 here would be a leak, and a second release would have taken the test's own reference.
    EXPECT_EQ(own->getReferenceCount(), 1);
    own->drop();
  }
}

TEST_F(GameStateTest, LoadingAgainReleasesTheSceneManagerStillHeld) {
  // Without a 3D scene the scene manager is not registered, so unloading keeps it.
  CJournalState state("State", nullptr, true, false);
  irr::scene::ISceneManager* first = _smgr->createNewSceneManager(false);
  ASSERT_TRUE(state.load(first));
  first->grab();
  state.unload();
  ASSERT_TRUE(state.load(_smgr->createNewSceneManager(false)));
  // The count went from 1 to 2 with the grab, stayed at 2 through unload, and falls to 1 when the
  // second load replaces the pointer.
  EXPECT_EQ(first->getReferenceCount(), 1);
  first->drop();
}

class GameStateDeathTest : public test::EngineLoggedTest {};

TEST_F(GameStateDeathTest, ReleasingASlotWithoutAddressAsserts) {
  struct SCase {
    IGameState::TElementSlot Slot;
    const char* Message;
  };
  // The casts give each null pointer the type that selects the kind of slot. The patterns contain
  // the place of the assertion in IGameState.cpp, so moving it there means updating them here.
  const SCase cases[] = {
      {static_cast<irr::scene::ISceneNode**>(nullptr), "src/states/IGameState.cpp:76: .*Assertion `i' failed"},
      {static_cast<irr::scene::ICameraSceneNode**>(nullptr), "src/states/IGameState.cpp:95: .*Assertion `i' failed"},
  };
  for (const SCase& c : cases) {
    CJournalState state("Broken", nullptr, false, false);
    state.registerElement(c.Slot, "null slot");
    // Registering the null address is accepted; the assertion fires in unload. EXPECT_DEATH runs
    // the statement in a child process, so the loop goes on here with the state not unloaded.
    EXPECT_DEATH(state.unload(), c.Message);
  }
}

} // namespace
