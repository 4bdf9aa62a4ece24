#ifndef IVROMEL_ENTITIES_IMULTIMODETRANSFORMER_H
#define IVROMEL_ENTITIES_IMULTIMODETRANSFORMER_H

#include "entities/ITransformer.h"

#include <IAnimatedMeshSceneNode.h>

#include <algorithm>
#include <vector>

//! A transformer that moves along an ordered list of modes, each shown at its own key frame.
template <class TMode> class IMultiModeTransformer : public ITransformer {
public:
  void OnAnimationEnd(irr::scene::IAnimatedMeshSceneNode* node) override {
    // Clearing the callback releases the node's reference to us: stay alive until done.
    grab();
    ITransformer::OnAnimationEnd(node);
    _currentIndex = _targetIndex;
    logModeReached(_currentIndex);
    drop();
  }

  ~IMultiModeTransformer() override = default;

  virtual irr::s32 frameForMode(const TMode& mode) = 0;

  //! Attaches the node and plays it to the initial mode, which becomes the only one in the list.
  void init(irr::scene::IAnimatedMeshSceneNode* node, const TMode& mode) {
    setNode(node);
    node->setAnimationEndCallback(this);
    resetModes(mode);
  }

  //! The list becomes just this mode; the indices are left as they are.
  void resetModes(const TMode& mode) {
    _modes.clear();
    _modes.push_back(mode);
    playModeAnimation(mode);
  }

  bool nextMode() {
    irr::s32 i = static_cast<irr::s32>(_currentIndex) + 1;
    if (i >= static_cast<irr::s32>(_modes.size())) {
      if (!_wrapModes)
        return false;
      i = 0;
    }
    return moveTo(i);
  }

  bool previousMode() {
    irr::s32 i = static_cast<irr::s32>(_currentIndex) - 1;
    if (i < 0) {
      if (!_wrapModes)
        return false;
      i = static_cast<irr::s32>(_modes.size()) - 1;
    }
    return moveTo(i);
  }

  bool transformTo(const TMode& mode) {
    if (!playModeAnimation(mode))
      return false;
    logModeTargeted(frameForMode(mode));
    return true;
  }

  //! Plays the animation to the mode's key frame without touching the mode indices.
  bool playModeAnimation(const TMode& mode) { return playToFrame(frameForMode(mode)); }

  TMode currentMode() const { return _modes[_currentIndex]; }
  TMode targetMode() const { return _modes[_targetIndex]; }

  //! The list becomes modes, and mode (the first one when it is not in the list) both the
  //! current and the target mode; no animation plays. How a game gives its craft every mode.
  void useModes(const std::vector<TMode>& modes, const TMode& mode) {
    if (modes.empty())
      return;
    _modes = modes;
    const auto at = std::find(_modes.begin(), _modes.end(), mode);
    _currentIndex = _targetIndex = at == _modes.end() ? 0u : static_cast<irr::u32>(at - _modes.begin());
  }
  const std::vector<TMode>& getModes() const { return _modes; }

protected:
  bool _wrapModes = false;
  irr::u32 _currentIndex = 0;
  irr::u32 _targetIndex = 0;
  std::vector<TMode> _modes;

private:
  bool moveTo(const irr::s32& i) {
    if (!transformTo(_modes[i]))
      return false;
    _targetIndex = static_cast<irr::u32>(i);
    return true;
  }
};

#endif
