#ifndef IVROMEL_CORVANE_LUA_IINTERPRETER_H
#define IVROMEL_CORVANE_LUA_IINTERPRETER_H

namespace cvn {

//! A script interpreter owned by the engine.
class IInterpreter {
public:
  virtual ~IInterpreter() = default;
};

} // namespace cvn

#endif
