#ifndef IVROMEL_STATES_IBASICGAMESTATE_H
#define IVROMEL_STATES_IBASICGAMESTATE_H

#include <irrTypes.h>

#include <string>

class CGameEngine;

//! Name, engine and behaviour flags of a game state, and its per-frame hooks.
class IBasicGameState {
public:
  IBasicGameState(const std::string& name, const bool& showCursor, const bool& drawGUI, const bool& draw3D,
                  const bool& cloneSceneManager, const bool& fifthFlag);
  virtual ~IBasicGameState();

  virtual void onEnter() {}
  virtual void onLeave() {}
  //! The states above this one went away and it is on top again.
  virtual void onResume() {}
  //! This state was pushed and covered by another within the same batch of requests.
  virtual void onPause() {}
  virtual void draw() = 0;
  virtual void update(const irr::u32& elapsedMs) = 0;

  const std::string& getName() const { return _name; }
  CGameEngine* getEngine() const { return _engine; }
  //! Whether the mouse cursor is shown while this state is on top.
  bool showsCursor() const { return _showCursor; }
  //! Whether this state's scene manager starts as a copy of the current scene.
  bool clonesSceneManager() const { return _cloneSceneManager; }

protected:
  std::string _name;
  CGameEngine* _engine;
  bool _cloneSceneManager;
  bool _drawGUI;
  bool _draw3D;
  bool _fifthFlag;
  bool _showCursor;
};

#endif
