#include "states/IStateManager.h"

#include "corvane/logging/Logger.h"
#include "states/IGameState.h"

#include <cassert>

namespace {

//! A state off the top keeps its GUI in the environment, which would still route
//! mouse input to it: hide its main element until it is on top again.
void hideMainTab(IGameState* state) {
  if (state->getMainTab())
    state->getMainTab()->setVisible(false);
}

} // namespace

IStateManager::IStateManager() = default;

IStateManager::~IStateManager() = default;

// The two assertions of this file report their condition texts and line
// numbers, which tools and tests match: keep both.
void IStateManager::pushState(IGameState* state) {
#line 76
  assert(state != 0);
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
  // By index: loading or unloading a state may queue further requests.
  for (std::size_t i = 0; i < _pending.size(); ++i) {
    switch (_pending[i].first) {
    case Push:
      applyPush(_pending[i].second);
      break;
    case Pop:
      applyPop(lowWater);
      break;
    case Clear:
      applyClear();
      break;
    }
  }

  if (_states.empty()) {
    onEmptyStack();
  } else if (!_pending.empty()) {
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
  _pending.clear();
}

void IStateManager::applyPush(IGameState* state) {
  cvn::Logger::log(cvn::Notice) << "Trying to push state [" << state->getName() << "]";
  // A loaded state is on the stack already (or was dropped from it): never push it twice.
  if (state->isLoaded())
    return;
  cvn::Logger::log(cvn::Notice) << "State unloaded. Trying to load it...";
  if (loadState(getTopState(), state)) {
    cvn::Logger::log(cvn::Notice) << "State loaded, pushing it onto the stack";
    _states.push_back(state);
  } else {
    cvn::Logger::log(cvn::Error) << "Loading state failed " << state->getName();
    delete state;
  }
}

void IStateManager::applyClear() {
  // Dropped states stay loaded and alive; only their GUI is hidden.
  for (IGameState* state : _states)
    hideMainTab(state);
  _states.clear();
}

void IStateManager::applyPop(std::size_t& lowWater) {
  cvn::Logger::log(cvn::Notice) << "Trying to pop state ";
  if (_states.empty()) {
    cvn::Logger::log(cvn::Warning) << " which is not at the top of stack";
    return;
  }
  IGameState* state = _states.back();
  cvn::Logger::log(cvn::Notice) << "Popping state [" << state->getName() << "]";
  _states.pop_back();
  if (_states.size() < lowWater)
    lowWater = _states.size();
#line 202
  assert(state->isLoaded() == true && "State should be loaded before trying to unload it.");
  cvn::Logger::log(cvn::Notice) << "Unloading State...";
  state->unload();
  cvn::Logger::log(cvn::Notice) << "State unloaded !";
  if (state->isLoaded())
    cvn::Logger::log(cvn::Error) << "Once unloaded, isLoaded should return false";
}
