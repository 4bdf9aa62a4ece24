#ifndef CORVANE_LUA_IINTERPRETER_H
#define CORVANE_LUA_IINTERPRETER_H

namespace cvn {

//! A script interpreter owned by the engine.
class IInterpreter {
public:
  virtual ~IInterpreter() = default;
};

} // namespace cvn

#endif
