#include "states/IStateManager.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "states/IGameState.h"
#include <algorithm>
#include <cassert>
#include <IGUIElement.h>

namespace {

//! A state off the top keeps its GUI in the environment, which would still route
//! mouse input to it: hide its main element until it is on top again.
void hideMainTab(IGameState* state) {
  if (state->getMainTab())
    state->getMainTab()->setVisible(false);
}

//! Unloads a state that leaves the stack other than by a pop: no pop records.
void unloadQuietly(IGameState* state) {
  hideMainTab(state);
  state->unload();
}

template <class T> bool contains(const std::vector<T>& list, const T& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

IStateManager::IStateManager() = default;

IStateManager::~IStateManager() { releaseStates(); }

// The two assertions of this file report their condition texts and line
// numbers, which tools and tests match: keep both. The line after each gives
// the file its own numbering back.
void IStateManager::pushState(IGameState* state) {
#line 76
  assert(state != 0);
#line 41
  _pending.emplace_back(Push, state);
}

void IStateManager::popState() { _pending.emplace_back(Pop, nullptr); }

void IStateManager::changeState(IGameState* state) {
  popState();
  pushState(state);
}

void IStateManager::resetState(IGameState* state) {
  _pending.emplace_back(Clear, nullptr);
  pushState(state);
}

IGameState* IStateManager::getTopState() const { return _states.empty() ? nullptr : _states.back(); }

void IStateManager::processPending() {
  // Every state below this index was on the stack before this batch and still is.
  std::size_t lowWater = _states.size();
  TLeaving leaving;
  // By index: loading or unloading a state may queue further requests, which
  // belong to this batch.
  std::size_t applied = 0;
  for (; applied < _pending.size(); ++applied) {
    const std::pair<EStateAction, IGameState*> request = _pending[applied];
    switch (request.first) {
    case Push:
      applyPush(applied, leaving);
      break;
    case Pop:
      applyPop(lowWater, leaving);
      break;
    case Clear:
      applyClear(leaving);
      break;
    }
  }

  if (_states.empty()) {
    onEmptyStack();
  } else if (applied > 0) {
    for (std::size_t i = 0; i + 1 < _states.size(); ++i)
      hideMainTab(_states[i]);
    if (_states.size() == lowWater) {
      _states.back()->onResume();
    } else {
      for (std::size_t i = lowWater; i + 1 < _states.size(); ++i)
        _states[i]->onPause();
    }
    onTopChanged(getTopState());
  }
  _pending.erase(_pending.begin(), _pending.begin() + applied);
  deleteLeaving(leaving);
}

void IStateManager::applyPush(std::size_t request, TLeaving& leaving) {
  IGameState* state = _pending[request].second;
  // Whatever happens to the request, the stack now owns the state.
  leaving.push_back(state);
  cvn::Logger::log(cvn::Notice) << "Trying to push state [" << state->getName() << "]";
  // A loaded state is on the stack already: never push it twice.
  if (state->isLoaded())
    return;
  cvn::Logger::log(cvn::Notice) << "State unloaded. Trying to load it...";
  if (loadState(getTopState(), state)) {
    cvn::Logger::log(cvn::Notice) << "State loaded, pushing it onto the stack";
    _states.push_back(state);
  } else {
    cvn::Logger::log(cvn::Error) << "Loading state failed " << state->getName();
    discardFailed(request, leaving);
  }
}

void IStateManager::discardFailed(std::size_t request, TLeaving& leaving) {
  IGameState* state = _pending[request].second;
  // Queued once more (later in this batch or for the next one): the batch's
  // end decides, as for a popped state.
  for (std::size_t i = request + 1; i < _pending.size(); ++i)
    if (_pending[i].first == Push && _pending[i].second == state)
      return;
  leaving.erase(std::remove(leaving.begin(), leaving.end(), state), leaving.end());
  delete state;
}

void IStateManager::applyClear(TLeaving& leaving) {
  // Top first, as pops would go.
  while (!_states.empty()) {
    IGameState* state = _states.back();
    _states.pop_back();
    unloadQuietly(state);
    leaving.push_back(state);
  }
}

void IStateManager::applyPop(std::size_t& lowWater, TLeaving& leaving) {
  cvn::Logger::log(cvn::Notice) << "Trying to pop state ";
  if (_states.empty()) {
    cvn::Logger::log(cvn::Warning) << " which is not at the top of stack";
    return;
  }
  IGameState* state = _states.back();
  cvn::Logger::log(cvn::Notice) << "Popping state [" << state->getName() << "]";
  _states.pop_back();
  leaving.push_back(state);
  if (_states.size() < lowWater)
    lowWater = _states.size();
#line 202
  assert(state->isLoaded() == true && "State should be loaded before trying to unload it.");
#line 151
  cvn::Logger::log(cvn::Notice) << "Unloading State...";
  state->unload();
  cvn::Logger::log(cvn::Notice) << "State unloaded !";
  if (state->isLoaded())
    cvn::Logger::log(cvn::Error) << "Once unloaded, isLoaded should return false";
}

void IStateManager::deleteLeaving(const TLeaving& leaving) {
  std::vector<IGameState*> kept(_states);
  for (const std::pair<EStateAction, IGameState*>& request : _pending)
    if (request.first == Push)
      kept.push_back(request.second);
  for (IGameState* state : leaving)
    if (!contains(kept, state)) {
      // Once only, however often the batch handled it.
      kept.push_back(state);
      delete state;
    }
}

void IStateManager::releaseStates() {
  TLeaving leaving;
  applyClear(leaving);
  for (const std::pair<EStateAction, IGameState*>& request : _pending)
    if (request.first == Push)
      leaving.push_back(request.second);
  _pending.clear();
  deleteLeaving(leaving);
}
