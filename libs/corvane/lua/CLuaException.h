/*
 * An exception that keeps its own message string and can be caught as std::exception.
 */
#ifndef IVROMEL_CORVANE_LUA_CLUAEXCEPTION_H
#define IVROMEL_CORVANE_LUA_CLUAEXCEPTION_H

#include <exception>
#include <string>

namespace cvn {

class CLuaException : public std::exception {
public:
  const char* what() const noexcept override;

private:
  std::string _message;
};

} // namespace cvn

#endif
