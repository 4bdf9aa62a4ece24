#ifndef IVROMEL_IGAMEENGINE_H
#define IVROMEL_IGAMEENGINE_H

#include "DebugFlagCount.h"

#include <bitset>
#include <memory>
#include <string>

namespace cvn {
class CLuaVM;
}

//! What a game engine offers its states: frames, screenshots, the cursor and leaving.
class IGameEngine {
public:
  enum EEngineMode { Modal = 1, Running = 2, Created = 4 };

  virtual void takeScreenshot(const std::wstring& baseName) = 0;
  virtual void quit() = 0;
  //! One frame of logic.
  virtual void update() = 0;
  //! One frame of rendering.
  virtual void draw() = 0;
  virtual void setCursorVisible(const bool& visible) = 0;
  virtual bool isCursorVisible() = 0;
  virtual int getKind() = 0;

protected:
  IGameEngine();
  ~IGameEngine();

  //! Creates its own interpreter state.
  std::unique_ptr<cvn::CLuaVM> _interpreter;
  EEngineMode _mode;
  //! Switches toggled by the debug hot keys.
  std::bitset<NDebugFlag::Count> _debugFlags;
};

#endif
