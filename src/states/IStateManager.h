#ifndef IVROMEL_STATES_ISTATEMANAGER_H
#define IVROMEL_STATES_ISTATEMANAGER_H

#include <utility>
#include <vector>

class IGameState;

//! The stack of game states. Requests are only queued; processPending applies
//! them at the start of a frame, so a state may ask for its own removal from
//! inside its event handler or update.
//!
//! The stack owns every state handed to pushState. A state that cannot load
//! is deleted at once, before the state below hears of the change (unless a
//! request still queued pushes it again). A state that a batch of requests
//! pops or drops with a clear is deleted once that batch has been applied
//! (unless the batch pushed it back), so nothing may keep a pointer to it past
//! the next processPending. States still held when the manager ends are
//! unloaded and deleted then.
class IStateManager {
public:
  enum EStateAction { Push = 0, Pop = 1, Clear = 2 };

  IStateManager();

  //! Prepares and loads a state about to be pushed; previousTop is the current top or null.
  virtual bool loadState(IGameState* previousTop, IGameState* state) = 0;
  //! Unloads and deletes the states still on the stack, and deletes those still queued.
  virtual ~IStateManager();
  //! The stack is empty after applying the requests.
  virtual void onEmptyStack() = 0;
  //! The requests of this frame touched the stack and top is now on top.
  virtual void onTopChanged(IGameState* top) = 0;
  virtual void onCleanup() = 0;

  //! Hands state over to the stack.
  void pushState(IGameState* state);
  void popState();
  //! Pops the top, then pushes state.
  void changeState(IGameState* state);
  //! Drops the whole stack (unloading it without the pop records), then pushes state.
  void resetState(IGameState* state);

  IGameState* getTopState() const;
  //! The states on the stack, bottom first.
  const std::vector<IGameState*>& getStates() const { return _states; }

  //! Applies the queued requests. Requests queued by the hooks it calls are
  //! kept for the next processing.
  void processPending();

protected:
  //! Unloads the states on the stack, top first and without the pop records,
  //! and deletes them with the states still queued for a push. Safe to call
  //! more than once; a manager whose hooks need its device calls it before
  //! releasing that device.
  void releaseStates();

  //! Bottom first; every state on it is loaded.
  std::vector<IGameState*> _states;
  std::vector<std::pair<EStateAction, IGameState*>> _pending;

private:
  //! The states a batch handed over or took off the stack: deleted at its end
  //! unless they are on the stack or queued again by then.
  typedef std::vector<IGameState*> TLeaving;

  //! Applies the push queued at that index of the pending requests.
  void applyPush(std::size_t request, TLeaving& leaving);
  //! Deletes a state the push at that index could not load, at once unless a
  //! later request pushes it again.
  void discardFailed(std::size_t request, TLeaving& leaving);
  void applyPop(std::size_t& lowWater, TLeaving& leaving);
  void applyClear(TLeaving& leaving);
  void deleteLeaving(const TLeaving& leaving);
};

#endif
