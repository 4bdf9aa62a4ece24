#ifndef IVROMEL_TESTS_UNIT_LUA_LUAFIXTURE_H
#define IVROMEL_TESTS_UNIT_LUA_LUAFIXTURE_H

#include "corvane/lua/CLuaVM.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"

#include <fstream>
#include <string>

namespace test {

//! An interpreter on a state the test can reach; the state is closed afterwards.
class LuaVMTest : public LoggedTest {
protected:
  ~LuaVMTest() override { lua_close(L); }

  std::string topString() const {
    const char* text = lua_tostring(L, -1);
    return text ? text : "<no string on top>";
  }

  lua_State* L = cvn::CLuaVM::createState();
  cvn::CLuaVM vm{L};
};

//! Writes a script into a scratch folder of the test process's own and returns its path.
inline std::string writeScript(const std::string& name, const std::string& code) {
  static const CScratchFolder folder(CScratchFolder::NotWorkingDirectory, "ivromel-lua");
  std::string path = (folder / name).string();
  std::ofstream(path) << code;
  return path;
}

} // namespace test

#endif
