/*
 * Answers what() with one fixed literal, whatever the object holds.
 */
#include "corvane/lua/CLuaException.h"

namespace cvn {

const char* CLuaException::what() const noexcept { return "Hello"; }

} // namespace cvn
