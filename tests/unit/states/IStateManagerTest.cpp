/*
 * Exercises the state stack, where pushes, pops, changes and resets are queued and processPending
 * applies them as one batch. The test manager and its states write to one shared journal, so the
 * order of loads, pauses, resumes and deletions can be compared as a list of strings. A popped
 * state is unloaded at once but deleted when the batch ends, while one that fails to load does not
 * wait for that end. The stack owns the states it is given, and several tests check this by
 * counting "delete" entries.
 */
#include "corvane/logging/ELogLevel.h"
#include "support/EngineFixtures.h"

#include <gmock/gmock.h>
#include <ISceneManager.h>

#include <algorithm>
#include <map>
#include <memory>

using test::CJournalState;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

//! A state stack whose hooks note themselves in the journal of the states.
class CJournalManager : public IStateManager {
public:
  // The journal is held by reference and has to outlive the manager, whose destruction still adds
  // entries.
  CJournalManager(irr::scene::ISceneManager* sceneManager, std::vector<std::string>& journal)
      : _sceneManager(sceneManager), _journal(journal) {}

  // Offers the state a new scene manager, which it keeps on success. After a failure the scene
  // manager is dropped here unless the state has stored it; in that case the state releases it,
  // and a drop here would be one too many. The journal entry reads "load B over A", or "load B"
  // when there is no previous top.
  bool loadState(IGameState* previousTop, IGameState* state) override {
    _journal.push_back("load " + state->getName() + (previousTop ? " over " + previousTop->getName() : ""));
    irr::scene::ISceneManager* created = _sceneManager->createNewSceneManager(false);
    if (state->load(created))
      return true;
    if (state->getSceneManager() != created)
      created->drop();
    return false;
  }
  void onEmptyStack() override { _journal.push_back("empty"); }
  void onTopChanged(IGameState* top) override {
    _journal.push_back("top " + top->getName());
    // Lowering the flag keeps the top change caused by this pop from asking for another one. Doing
    // so after popState is early enough, because popState just queues the request.
    if (RequestOnTopChange) {
      popState();
      RequestOnTopChange = false;
    }
  }
  void onCleanup() override {}

  using IStateManager::_pending;
  using IStateManager::_states;

  //! Queues a pop from inside the next onTopChanged.
  bool RequestOnTopChange = false;

private:
  irr::scene::ISceneManager* _sceneManager;
  std::vector<std::string>& _journal;
};

class StateStackTest : public test::NullStateTest {
protected:
  // The new state has no owner until it is handed to the manager, so a test that creates one must
  // also push it or pass it to a reset or change.
  CJournalState* newState(const std::string& name) { return new CJournalState(name, &_journal); }

  //! A stack already holding states of these names, with log and journal cleared.
  std::vector<CJournalState*> stack(std::initializer_list<const char*> names) {
    // Keeps the order of the names, so the first entry is the bottom of the stack and the last one
    // the top.
    std::vector<CJournalState*> made;
    for (const char* name : names) {
      made.push_back(newState(name));
      _manager->pushState(made.back());
    }
    _manager->processPending();
    EXPECT_EQ(_manager->_states.size(), made.size());
    _journal.clear();
    clearLog();
    return made;
  }

  void SetUp() override {
    test::NullStateTest::SetUp();
    _manager = std::make_unique<CJournalManager>(_smgr, _journal);
  }

  //! The manager's end unloads what it still holds: before the device goes.
  void TearDown() override {
    _manager.reset();
    test::NullStateTest::TearDown();
  }

  //! Whether any record of the pop protocol was logged.
  bool loggedPopRecords() {
    for (const char* text : {"Trying to pop state ", "Unloading State...", "State unloaded !"})
      if (indexOf(text) != -1)
        return true;
    // This record goes on with the state's name, so just its beginning is compared: rfind with
    // position 0 can match nowhere but at the start.
    for (const std::string& text : texts())
      if (text.rfind("Popping state [", 0) == 0)
        return true;
    return false;
  }

  // Declared before _manager and therefore destroyed after it, since the manager and its states
  // write here up to their end.
  std::vector<std::string> _journal;
  std::unique_ptr<CJournalManager> _manager;
};

TEST_F(StateStackTest, PushOnEmptyStackLoadsTheStateAndPutsItOnTop) {
  CJournalState* a = newState("A");
  clearLog();
  _manager->pushState(a);
  // Before processPending the request has left no trace, neither on the stack nor in the log.
  EXPECT_THAT(_manager->_states, IsEmpty());
  EXPECT_TRUE(records().empty());

  _manager->processPending();

  EXPECT_THAT(_manager->_states, ElementsAre(a));
  EXPECT_EQ(_manager->getTopState(), a);
  EXPECT_THAT(_journal, ElementsAre("load A", "top A"));
  // The two warnings come from asking isLoaded first. The empty slots make it answer false, and
  // that is what leads the stack to load the state.
  EXPECT_THAT(texts(), ElementsAre("Trying to push state [A]", "Element Main tab not loaded yet",
                                   "Element Scene mgr not loaded yet", "State unloaded. Trying to load it...",
                                   "State loaded, pushing it onto the stack"));
  EXPECT_THAT(records()[0].Texts, ElementsAre("Trying to push state [", "A", "]"));
  EXPECT_EQ(records()[1].Level, cvn::Warning);
  clearLog();
  EXPECT_TRUE(a->isLoaded());
}

TEST_F(StateStackTest, PushingALoadedStateAgainIsDropped) {
  std::vector<CJournalState*> s = stack({"A"});
  _manager->pushState(s[0]);
  _manager->processPending();
  // The state reports itself loaded and is already on the stack, so it is neither loaded nor added
  // a second time. The batch still ends by telling A that it is on top.
  EXPECT_THAT(texts(), ElementsAre("Trying to push state [A]"));
  EXPECT_THAT(_manager->_states, ElementsAre(s[0]));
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
  // The pause comes once, after both loads, and goes to the state directly below the new top. B
  // gets it although it was never announced as top.
  EXPECT_THAT(_journal, ElementsAre("load B over A", "load C over B", "pause B", "top C"));
}

TEST_F(StateStackTest, PopOverTwoUnloadsTheTopAndResumesTheOneBelow) {
  std::vector<CJournalState*> s = stack({"A", "B"});
  _manager->popState();
  _manager->processPending();
  EXPECT_THAT(_manager->_states, ElementsAre(s[0]));
  // Unloaded at once, deleted once the batch has been applied.
  EXPECT_THAT(_journal, ElementsAre("unload B", "resume A", "top A", "delete B"));
  // The last two warnings come from the check after unloading, which expects isLoaded to be false
  // by then.
  EXPECT_THAT(texts(), ElementsAre("Trying to pop state ", "Popping state [B]", "Unloading State...",
                                   "Unloading Main tab", "Unloading Scene mgr", "State unloaded !",
                                   "Element Main tab not loaded yet", "Element Scene mgr not loaded yet"));
  EXPECT_THAT(records()[1].Texts, ElementsAre("Popping state [", "B", "]"));
}

TEST_F(StateStackTest, PopOnEmptyStackWarnsAndReportsTheEmptyStack) {
  // The pop finds nothing to unload, logs a warning and lets the batch finish with the report of
  // the empty stack.
  _manager->popState();
  _manager->processPending();
  ASSERT_EQ(records().size(), 2u);
  EXPECT_EQ(records()[0].Level, cvn::Notice);
  EXPECT_EQ(records()[0].text(), "Trying to pop state ");
  EXPECT_EQ(records()[1].Level, cvn::Warning);
  EXPECT_EQ(records()[1].text(), " which is not at the top of stack");
  EXPECT_THAT(_journal, ElementsAre("empty"));
}

TEST_F(StateStackTest, EveryProcessingOfAnEmptyStackReportsIt) {
  for (int frame = 0; frame < 3; ++frame)
    _manager->processPending();
  // onEmptyStack runs on each processing while the stack is empty, not just when it becomes empty,
  // so an override has to cope with repeated calls.
  EXPECT_THAT(_journal, ElementsAre("empty", "empty", "empty"));
  EXPECT_TRUE(records().empty());
}

TEST_F(StateStackTest, ResetUnloadsTheOldStackQuietlyAndDeletesIt) {
  stack({"A", "B", "C"});
  CJournalState* d = newState("D");
  // The old states are unloaded before D is loaded, so D sees no previous top and its entry lacks
  // "over". Their deletion follows after D has become the top.
  _manager->resetState(d);
  _manager->processPending();
  EXPECT_THAT(_manager->_states, ElementsAre(d));
  // Top first, as pops would go; the new state gets no resume or pause.
  EXPECT_THAT(_journal,
              ElementsAre("unload C", "unload B", "unload A", "load D", "top D", "delete C", "delete B", "delete A"));
  EXPECT_FALSE(loggedPopRecords()) << testing::PrintToString(texts());
  EXPECT_TRUE(texts(cvn::Error).empty());
}

TEST_F(StateStackTest, PushThenPopInOneFrameLeavesTheStackAsItWas) {
  std::vector<CJournalState*> s = stack({"A"});
  CJournalState* b = newState("B");
  _manager->pushState(b);
  _manager->popState();
  _manager->processPending();
  EXPECT_THAT(_manager->_states, ElementsAre(s[0]));
  // The two requests do not cancel out: B is really loaded and unloaded, and A hears that it is on
  // top again without having been paused.
  EXPECT_THAT(_journal, ElementsAre("load B over A", "unload B", "resume A", "top A", "delete B"));
}

TEST_F(StateStackTest, ChangeReplacesTheTop) {
  std::vector<CJournalState*> s = stack({"A"});
  CJournalState* b = newState("B");
  _manager->changeState(b);
  _manager->processPending();
  EXPECT_THAT(_manager->_states, ElementsAre(b));
  // A leaves before B is loaded, so the entry is "load B" and not "load B over A".
  EXPECT_THAT(_journal, ElementsAre("unload A", "load B", "top B", "delete A"));
}

TEST_F(StateStackTest, StateThatFailsToLoadIsDeletedAndTheStackStays) {
  std::vector<CJournalState*> s = stack({"A"});
  CJournalState* b = newState("B");
  // The failed state is deleted during processing, so b must not be used after processPending; the
  // checks below rely on the journal and the log.
  b->LoadResult = false;
  _manager->pushState(b);
  _manager->processPending();
  EXPECT_THAT(_manager->_states, ElementsAre(s[0]));
  // Deleted before the state below hears that it is on top again.
  EXPECT_THAT(_journal, ElementsAre("load B over A", "delete B", "resume A", "top A"));
  ASSERT_EQ(texts(cvn::Error).size(), 1u);
  const test::SLogRecord& error = records()[indexOf("Loading state failed B")];
  EXPECT_EQ(error.Level, cvn::Error);
  EXPECT_THAT(error.Texts, ElementsAre("Loading state failed ", "B"));
}

// A state that fails to load goes at once, whatever else the batch does; a
// popped one waits for the batch's end.
TEST_F(StateStackTest, AFailedStateIsDeletedAtOnceAndAPoppedOneAtTheBatchEnd) {
  struct SCase {
    std::vector<const char*> Stack;
    std::vector<std::string> Requests; // "push X" (F fails to load), "pop"
    std::vector<std::string> Journal;
  };
  // In the first row B is popped before F fails, yet F is deleted first because B waits for the
  // batch's end. In the third row both requests hold the same pointer, so F is deleted after its
  // second attempt and not between the two. In the last row F has already gone, so the pop removes
  // A and leaves the stack empty.
  const SCase cases[] = {
      {{"A", "B"}, {"pop", "push F"}, {"unload B", "load F over A", "delete F", "resume A", "top A", "delete B"}},
      {{"A"}, {"push B", "push F"}, {"load B over A", "load F over B", "delete F", "top B"}},
      {{"A"}, {"push F", "push F"}, {"load F over A", "load F over A", "delete F", "resume A", "top A"}},
      {{"A"}, {"push F", "pop"}, {"load F over A", "delete F", "unload A", "empty", "delete A"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Requests));
    // The assignment destroys the previous manager, whose remaining states add their own unload
    // and delete entries. The clear below, after the initial batch, removes them.
    _manager = std::make_unique<CJournalManager>(_smgr, _journal);
    for (const char* name : c.Stack)
      _manager->pushState(newState(name));
    _manager->processPending();
    _journal.clear();
    // Each row pushes F at least once, so this state gets an owner in every case.
    CJournalState* failing = newState("F");
    failing->LoadResult = false;
    for (const std::string& request : c.Requests) {
      if (request == "pop")
        _manager->popState();
      else
        _manager->pushState(request == "push F" ? failing : newState(request.substr(5)));
    }
    _manager->processPending();
    EXPECT_EQ(_journal, c.Journal);
    _journal.clear();
  }
}

TEST_F(StateStackTest, StateStillLoadedAfterUnloadIsReportedAndPopped) {
  std::vector<CJournalState*> s = stack({"A", "B"});
  // Makes the state still answer true to isLoaded after unload. The stack logs this as an error
  // but completes the pop.
  s[1]->UnloadReleases = false;
  _manager->popState();
  _manager->processPending();
  EXPECT_THAT(_manager->_states, ElementsAre(s[0]));
  EXPECT_THAT(texts(cvn::Error), ElementsAre("Once unloaded, isLoaded should return false"));
}

// The batches that could hand a state to the stack twice, or use one after it
// left: every state is deleted exactly once, and only once off the stack.
TEST_F(StateStackTest, EveryStateIsDeletedOnceAndNeverWhileOnTheStack) {
  struct SCase {
    const char* Name;
    std::vector<std::string> Requests; // "push X", "pop", "reset X"
    std::vector<std::string> Stack;    // after the batch, over "A"
    std::vector<std::string> Deleted;  // by the batch
  };
  // B is deleted when it ends up off the stack, however often it left. In "pushed, popped, pushed
  // back" it is on the stack again when the batch ends and survives; in "pushed and popped twice"
  // it left twice and is deleted once. In the reset case B is unloaded along with A but comes back
  // as the new state, so just A is deleted.
  const SCase cases[] = {
      {"pushed twice", {"push B", "push B"}, {"A", "B"}, {}},
      {"pushed again once on the stack", {"push A"}, {"A"}, {}},
      {"popped, then pushed back", {"pop", "push A"}, {"A"}, {}},
      {"pushed, popped, pushed back", {"push B", "pop", "push B"}, {"A", "B"}, {}},
      {"pushed and popped twice", {"push B", "pop", "push B", "pop"}, {"A"}, {"B"}},
      {"pushed twice over a reset", {"push B", "reset B"}, {"B"}, {"A"}},
      {"failing twice", {"push F", "push F"}, {"A"}, {"F"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Name);
    _manager = std::make_unique<CJournalManager>(_smgr, _journal);
    std::map<std::string, CJournalState*> made;
    // Returns the same object for the same name within a case, so "push B" twice queues one
    // pointer twice. Separate objects would not bring about the duplicates these cases are about.
    // F is the one name that fails to load.
    const auto state = [&](const std::string& name) {
      if (!made.count(name)) {
        made[name] = newState(name);
        made[name]->LoadResult = name != "F";
      }
      return made[name];
    };
    _manager->pushState(state("A"));
    _manager->processPending();
    _journal.clear();
    // rfind with position 0 tests for a prefix. The name starts after it, at 5 for "push B" and at
    // 6 for "reset B".
    for (const std::string& request : c.Requests) {
      if (request == "pop")
        _manager->popState();
      else if (request.rfind("push ", 0) == 0)
        _manager->pushState(state(request.substr(5)));
      else
        _manager->resetState(state(request.substr(6)));
    }
    _manager->processPending();

    std::vector<std::string> onStack, deleted;
    for (IGameState* s : _manager->_states)
      onStack.push_back(s->getName());
    for (const std::string& entry : _journal)
      if (entry.rfind("delete ", 0) == 0)
        deleted.push_back(entry.substr(7));
    EXPECT_EQ(onStack, c.Stack);
    EXPECT_EQ(deleted, c.Deleted);
    // A state that was popped and pushed back in the batch was unloaded in between, so being on
    // the stack is not enough: it must have been loaded again.
    for (IGameState* s : _manager->_states) {
      clearLog();
      EXPECT_TRUE(s->isLoaded()) << s->getName();
    }
    _journal.clear();
  }
}

TEST_F(StateStackTest, TheManagersEndUnloadsAndDeletesWhatItStillHolds) {
  stack({"A", "B"});
  _manager->pushState(newState("Queued"));
  _manager.reset();
  // The state still in the queue was never loaded, so it is deleted without an unload entry, after
  // those from the stack.
  EXPECT_THAT(_journal, ElementsAre("unload B", "unload A", "delete B", "delete A", "delete Queued"));
  EXPECT_FALSE(loggedPopRecords());
}

TEST_F(StateStackTest, ARequestQueuedByAHookWaitsForTheNextProcessing) {
  std::vector<CJournalState*> s = stack({"A"});
  _manager->RequestOnTopChange = true;
  _manager->pushState(newState("B"));
  _manager->processPending();
  ASSERT_EQ(_manager->getTopState()->getName(), "B");
  // The pop queued inside onTopChanged is still waiting. The running batch does not pick up
  // requests made by its own hooks, so B stays on top until the next processing.
  EXPECT_EQ(_manager->_pending.size(), 1u);
  _manager->processPending();
  EXPECT_THAT(_manager->_states, ElementsAre(s[0]));
  EXPECT_THAT(_journal, ElementsAre("load B over A", "top B", "unload B", "resume A", "top A", "delete B"));
}

// Every state made for a long run of pushes, pops and resets is deleted by
// the stack, and none before it leaves.
TEST_F(StateStackTest, NoStateOutlivesItsPlaceOnTheStack) {
  int made = 0;
  // Numbers the states, so that the name of the last one equals the count made so far.
  const auto fresh = [&] { return newState("S" + std::to_string(++made)); };
  _manager->pushState(fresh());
  _manager->processPending();
  for (int cycle = 0; cycle < 20; ++cycle) {
    _manager->pushState(fresh());
    _manager->processPending();
    _manager->pushState(fresh());
    _manager->processPending();
    _manager->popState();
    _manager->processPending();
    _manager->resetState(fresh());
    _manager->processPending();
  }
  const auto deletions = [&] {
    return std::count_if(_journal.begin(), _journal.end(),
                         [](const std::string& entry) { return entry.rfind("delete ", 0) == 0; });
  };
  // One state at the start and three in each of 20 cycles make 61. Each cycle ends with a reset
  // that leaves a single state, so 60 have been deleted here, S61 is on top, and the manager's end
  // brings the count to 61.
  EXPECT_EQ(deletions(), made - 1);
  ASSERT_EQ(_manager->_states.size(), 1u);
  EXPECT_EQ(_manager->getTopState()->getName(), "S" + std::to_string(made));
  _manager.reset();
  EXPECT_EQ(deletions(), made);
}

class StateStackDeathTest : public StateStackTest {};

TEST_F(StateStackDeathTest, PushingNoStateAsserts) {
  // A null state is refused by pushState itself, before anything is queued. The pattern includes
  // the assertion's place in IStateManager.cpp and has to follow it when it moves.
  EXPECT_DEATH(_manager->pushState(nullptr), "src/states/IStateManager.cpp:76: .*Assertion `state != 0' failed");
}

TEST_F(StateStackDeathTest, PoppingAStateThatIsNotLoadedAsserts) {
  std::vector<CJournalState*> s = stack({"A"});
  // Empties the main tab's slot while the state is on the stack, so isLoaded turns false without
  // an unload.
  s[0]->forgetMainTab();
  _manager->popState();
  // popState merely queues the request, so the assertion fires in processPending, when the state
  // is about to be unloaded.
  EXPECT_DEATH(_manager->processPending(),
               "src/states/IStateManager.cpp:202: .*Assertion `state->isLoaded\\(\\) == true && \"State should be "
               "loaded before trying to unload it.\"' failed");
}

} // namespace
