/*
 * Runs a bare state stack through pushes, pops, changes, resets and failures, and checks three
 * things: which states remain, which hooks ran in which order, and what was logged. The manager
 * under test and its states write to one shared journal, so the journal shows how their hooks
 * interleave. Requests are only queued until processPending carries them out, so a test queues
 * first, processes, and then looks. The stack helper builds a starting stack and empties journal
 * and log, which leaves a test to see just what its own requests caused.
 */
#include "support/EngineFixtures.h"

#include <gmock/gmock.h>

#include <memory>

using test::CJournalState;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

//! A state stack whose hooks note themselves in the journal of the states.
class CJournalManager : public IStateManager {
public:
  CJournalManager(irr::scene::ISceneManager* sceneManager, std::vector<std::string>& journal)
      : _sceneManager(sceneManager), _journal(journal) {}

  // Notes the attempt before loading, so a state that fails to load still leaves its "load" entry.
  // A null previousTop means nothing lies beneath, and the entry then has no "over" part.
  bool loadState(IGameState* previousTop, IGameState* state) override {
    _journal.push_back("load " + state->getName() + (previousTop ? " over " + previousTop->getName() : ""));
    return state->load(_sceneManager->createNewSceneManager(false));
  }
  void onEmptyStack() override { _journal.push_back("empty"); }
  void onTopChanged(IGameState* top) override { _journal.push_back("top " + top->getName()); }
  void onCleanup() override {}

  using IStateManager::_states;

private:
  irr::scene::ISceneManager* _sceneManager;
  // Held by reference: the journal must outlive the manager.
  std::vector<std::string>& _journal;
};

class StateStackTest : public test::NullStateTest {
protected:
  CJournalState* newState(const std::string& name) { return new CJournalState(name, &_journal); }

  //! A stack already holding states of these names, with log and journal cleared.
  std::vector<CJournalState*> stack(std::initializer_list<const char*> names) {
    std::vector<CJournalState*> made;
    for (const char* name : names) {
      made.push_back(newState(name));
      _manager->pushState(made.back());
    }
    _manager->processPending();
    // EXPECT rather than ASSERT, because ASSERT macros return without a value and this function
    // has to return the states.
    EXPECT_EQ(_manager->_states.size(), made.size());
    _journal.clear();
    clearLog();
    return made;
  }

  void SetUp() override {
    test::NullStateTest::SetUp();
    _manager = std::make_unique<CJournalManager>(_smgr, _journal);
  }
  // The manager goes first, while what the base fixture set up, such as the scene manager it
  // points to, is still there.
  void TearDown() override {
    _manager.reset();
    test::NullStateTest::TearDown();
  }

  std::vector<std::string> _journal;
  std::unique_ptr<CJournalManager> _manager;
};

TEST_F(StateStackTest, PushOnEmptyStackLoadsTheStateAndPutsItOnTop) {
  CJournalState* a = newState("A");
  clearLog();
  _manager->pushState(a);
  // Pushing only queues the request: the stack is unchanged and nothing is logged until
  // processPending.
  EXPECT_THAT(_manager->_states, IsEmpty());
  EXPECT_TRUE(records().empty());

  _manager->processPending();

  EXPECT_THAT(_manager->_states, ElementsAre(a));
  EXPECT_EQ(_manager->getTopState(), a);
  EXPECT_THAT(_journal, ElementsAre("load A", "top A"));
  // Both missing elements are reported, so the loaded check does not stop at the first one it
  // finds missing.
  EXPECT_THAT(texts(), ElementsAre("Trying to push state [A]", "Element Main tab not loaded yet",
                                   "Element Scene mgr not loaded yet", "State unloaded. Trying to load it...",
                                   "State loaded, pushing it onto the stack"));
  // Texts keeps the streamed pieces apart, where texts() gives them joined as "Trying to push
  // state [A]".
  EXPECT_THAT(records()[0].Texts, ElementsAre("Trying to push state [", "A", "]"));
  EXPECT_EQ(records()[1].Level, cvn::Warning);
  clearLog();
  EXPECT_TRUE(a->isLoaded());
}

TEST_F(StateStackTest, PushingALoadedStateAgainIsDropped) {
  std::vector<CJournalState*> s = stack({"A"});
  _manager->pushState(s[0]);
  _manager->processPending();
  EXPECT_THAT(texts(), ElementsAre("Trying to push state [A]"));
  EXPECT_THAT(_manager->_states, ElementsAre(s[0]));
  // The push is dropped, yet the batch still ends by resuming and announcing the state on top.
  EXPECT_THAT(_journal, ElementsAre("resume A", "top A"));
}

TEST_F(StateStackTest, TwoPushesInOneBatchPauseTheCoveredOne) {
  std::vector<CJournalState*> s = stack({"A"});
  CJournalState* b = newState("B");
  CJournalState* c = newState("C");
  _manager->pushState(b);
  _manager->pushState(c);
  _manager->processPending();
  EXPECT_THAT(_manager->_states, ElementsAre(s[0], b, c));
  // Both loads come first, then the batch is settled once: B, directly under the new top, is
  // paused and only C is announced. The match is exact, so a "pause A" or "top B" entry would fail
  // it.
  EXPECT_THAT(_journal, ElementsAre("load B over A", "load C over B", "pause B", "top C"));
}

TEST_F(StateStackTest, PopOverTwoUnloadsTheTopAndResumesTheOneBelow) {
  std::vector<CJournalState*> s = stack({"A", "B"});
  _manager->popState();
  _manager->processPending();
  EXPECT_THAT(_manager->_states, ElementsAre(s[0]));
  // Unloaded, not deleted.
  EXPECT_THAT(_journal, ElementsAre("unload B", "resume A", "top A"));
  // The last two lines come from asking the state, after its unload, whether it is still loaded.
  EXPECT_THAT(texts(), ElementsAre("Trying to pop state ", "Popping state [B]", "Unloading State...",
                                   "Unloading Main tab", "Unloading Scene mgr", "State unloaded !",
                                   "Element Main tab not loaded yet", "Element Scene mgr not loaded yet"));
  EXPECT_THAT(records()[1].Texts, ElementsAre("Popping state [", "B", "]"));
}

TEST_F(StateStackTest, PopOnEmptyStackWarnsAndReportsTheEmptyStack) {
  _manager->popState();
  _manager->processPending();
  // Asserted, because the lines below index both records.
  ASSERT_EQ(records().size(), 2u);
  EXPECT_EQ(records()[0].Level, cvn::Notice);
  EXPECT_EQ(records()[0].text(), "Trying to pop state ");
  EXPECT_EQ(records()[1].Level, cvn::Warning);
  EXPECT_EQ(records()[1].text(), " which is not at the top of stack");
  EXPECT_THAT(_journal, ElementsAre("empty"));
}

// The hook runs once per processPending call while the stack is empty, not just when it becomes
// empty, so three frames give three entries.
TEST_F(StateStackTest, EveryProcessingOfAnEmptyStackReportsIt) {
  for (int frame = 0; frame < 3; ++frame)
    _manager->processPending();
  EXPECT_THAT(_journal, ElementsAre("empty", "empty", "empty"));
  EXPECT_TRUE(records().empty());
}

// The hooks of CJournalManager release nothing, so the old states stay loaded and no "unload" is
// noted. Disposing of them is left to the derived manager.
TEST_F(StateStackTest, ResetDropsTheStackWithoutUnloadingIt) {
  std::vector<CJournalState*> s = stack({"A", "B", "C"});
  CJournalState* d = newState("D");
  _manager->resetState(d);
  _manager->processPending();
  EXPECT_THAT(_manager->_states, ElementsAre(d));
  EXPECT_THAT(_journal, ElementsAre("load D", "top D"));
  for (CJournalState* old : s)
    EXPECT_TRUE(old->isLoaded()) << old->getName();
}

TEST_F(StateStackTest, PushThenPopInOneFrameLeavesTheStackAsItWas) {
  std::vector<CJournalState*> s = stack({"A"});
  CJournalState* b = newState("B");
  _manager->pushState(b);
  _manager->popState();
  _manager->processPending();
  EXPECT_THAT(_manager->_states, ElementsAre(s[0]));
  // The two requests do not cancel out: B is really loaded and unloaded. It is never announced as
  // top, since only the state left on top at the end of the batch is.
  EXPECT_THAT(_journal, ElementsAre("load B over A", "unload B", "resume A", "top A"));
  clearLog();
  EXPECT_FALSE(b->isLoaded());
}

TEST_F(StateStackTest, ChangeReplacesTheTop) {
  std::vector<CJournalState*> s = stack({"A"});
  CJournalState* b = newState("B");
  _manager->changeState(b);
  _manager->processPending();
  EXPECT_THAT(_manager->_states, ElementsAre(b));
  // A is unloaded before B loads, so B's entry has no "over A", and the moment without a state is
  // not reported as "empty".
  EXPECT_THAT(_journal, ElementsAre("unload A", "load B", "top B"));
}

// A failed load makes the manager delete the state, unlike a pop, so b dangles once processPending
// has run.
TEST_F(StateStackTest, StateThatFailsToLoadIsDeletedAndTheStackStays) {
  std::vector<CJournalState*> s = stack({"A"});
  CJournalState* b = newState("B");
  b->LoadResult = false;
  _manager->pushState(b);
  _manager->processPending();
  EXPECT_THAT(_manager->_states, ElementsAre(s[0]));
  EXPECT_THAT(_journal, ElementsAre("load B over A", "delete B", "resume A", "top A"));
  ASSERT_EQ(texts(cvn::Error).size(), 1u);
  const test::SLogRecord& error = records()[indexOf("Loading state failed B")];
  EXPECT_EQ(error.Level, cvn::Error);
  EXPECT_THAT(error.Texts, ElementsAre("Loading state failed ", "B"));
}

TEST_F(StateStackTest, StateStillLoadedAfterUnloadIsReportedAndPopped) {
  std::vector<CJournalState*> s = stack({"A", "B"});
  // The state keeps its elements through unload. The manager logs an error but still takes it off
  // the stack, so one faulty state cannot block a pop.
  s[1]->UnloadReleases = false;
  _manager->popState();
  _manager->processPending();
  EXPECT_THAT(_manager->_states, ElementsAre(s[0]));
  EXPECT_THAT(texts(cvn::Error), ElementsAre("Once unloaded, isLoaded should return false"));
}

// GoogleTest runs suites whose names end in DeathTest before the others, hence a suite of its own
// on the same fixture.
class StateStackDeathTest : public StateStackTest {};

TEST_F(StateStackDeathTest, PushingNoStateAsserts) {
  // The assertion fires in pushState itself, before anything is queued. The line number is one of
  // the pins LinePinsTest expects, so the two must change together.
  EXPECT_DEATH(_manager->pushState(nullptr), "src/states/IStateManager.cpp:76: .*Assertion `state != 0' failed");
}

TEST_F(StateStackDeathTest, PoppingAStateThatIsNotLoadedAsserts) {
  std::vector<CJournalState*> s = stack({"A"});
  // Without its main tab the state no longer counts as loaded, though it is still on the stack.
  // The pop only queues, so the assertion fires in processPending and just that call needs to be
  // the dying one.
  s[0]->forgetMainTab();
  _manager->popState();
  EXPECT_DEATH(_manager->processPending(),
               "src/states/IStateManager.cpp:202: .*Assertion `state->isLoaded\\(\\) == true && \"State should be "
               "loaded before trying to unload it.\"' failed");
}

} // namespace
