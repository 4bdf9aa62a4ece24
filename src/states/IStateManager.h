#ifndef IVROMEL_STATES_ISTATEMANAGER_H
#define IVROMEL_STATES_ISTATEMANAGER_H

#include <utility>
#include <vector>

class IGameState;

//! The stack of game states. Requests are only queued; processPending applies
//! them at the start of a frame, so a state may ask for its own removal from
//! inside its event handler or update. The stack does not own its states.
class IStateManager {
public:
  enum EStateAction { Push = 0, Pop = 1, Clear = 2 };

  IStateManager();

  //! Prepares and loads a state about to be pushed; previousTop is the current top or null.
  virtual bool loadState(IGameState* previousTop, IGameState* state) = 0;
  virtual ~IStateManager();
  //! The stack is empty after applying the requests.
  virtual void onEmptyStack() = 0;
  //! The requests of this frame touched the stack and top is now on top.
  virtual void onTopChanged(IGameState* top) = 0;
  virtual void onCleanup() = 0;

  void pushState(IGameState* state);
  void popState();
  //! Pops the top, then pushes state.
  void changeState(IGameState* state);
  //! Drops the whole stack without unloading it, then pushes state.
  void resetState(IGameState* state);

  IGameState* getTopState() const;

  //! Applies and empties the request queue.
  void processPending();

protected:
  //! Bottom first; every state on it is loaded.
  std::vector<IGameState*> _states;
  std::vector<std::pair<EStateAction, IGameState*>> _pending;

private:
  void applyPush(IGameState* state);
  void applyPop(std::size_t& lowWater);
  void applyClear();
};

#endif
