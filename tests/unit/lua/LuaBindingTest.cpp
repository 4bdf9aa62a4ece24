/*
 * Registers C++ classes and functions with luabind through the virtual machine wrapper, uses them
 * from scripts and reads the results back through the globals table. The later tests look up
 * luabind's class records: the lookup logs what it finds, stops at the first class missing, and
 * with both present replaces how scripts assign to an instance's fields. Expected log lines are
 * built from the live registry, as they contain its reference numbers.
 */
#include "corvane/logging/ELogLevel.h"
#include "LuaFixture.h"

#include <gmock/gmock.h>
#include <luabind/detail/class_registry.hpp>
#include <luabind/luabind.hpp>
#include <SIrrCreationParameters.h>

using cvn::CLuaVM;
using testing::ElementsAre;

namespace {

struct SCounter {
  int Value = 0;
  int twice() const { return 2 * Value; }
};

int add(int a, int b) { return a + b; }

class LuaBindingTest : public test::LuaVMTest {};

TEST_F(LuaBindingTest, RegisteredScopeIsReachableFromScriptsAndGlobals) {
  // The inner parentheses are needed: they make the comma luabind's operator that joins two
  // registrations into one scope, not a separator between arguments.
  EXPECT_TRUE(vm.registerScope((luabind::class_<SCounter>("Counter")
                                    .def(luabind::constructor<>())
                                    .def_readwrite("Value", &SCounter::Value)
                                    .def("twice", &SCounter::twice),
                                luabind::def("add", &add))));
  // add gives 7, which is stored in the C++ object, and twice returns 14 from it.
  ASSERT_TRUE(vm.loadString("c = Counter() c.Value = add(3, 4) doubled = c:twice()"));
  ASSERT_TRUE(vm.execute()) << vm.errors();

  luabind::object globals;
  vm.getGlobals(globals);
  EXPECT_EQ(luabind::object_cast<int>(globals["doubled"]), 14);
  // Points into the object that Lua holds, so it is valid only while the script's c keeps it
  // alive.
  SCounter* counter = luabind::object_cast<SCounter*>(globals["c"]);
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->Value, 7);

  // Writing through the globals is seen by scripts.
  globals["fromNative"] = 5;
  ASSERT_TRUE(vm.loadString("assert(fromNative == 5)"));
  EXPECT_TRUE(vm.execute()) << vm.errors();
}

TEST(LuaBindingDefault, NewStateOffersLibrariesAndScriptClasses) {
  test::capturedLog();
  CLuaVM vm;
  // Each result needs a different part of the state: luabind's class keyword, the string library
  // ("a" repeated to "aa") and the math library.
  ASSERT_TRUE(vm.loadString("class 'Ship' function Ship:__init(n) self.name = string.rep(n, 2) end "
                            "s = Ship('a') name = s.name root = math.sqrt(16)"));
  ASSERT_TRUE(vm.execute()) << vm.errors();
  luabind::object globals;
  vm.getGlobals(globals);
  EXPECT_EQ(luabind::object_cast<std::string>(globals["name"]), "aa");
  EXPECT_EQ(luabind::object_cast<double>(globals["root"]), 4.0);
  // The virtual machine made this state itself, so the test gets hold of it through the globals
  // object.
  lua_State* state = globals.interpreter();
  // The object holds a reference inside the state and must let go of it before the state is
  // closed.
  globals = luabind::object();
  lua_close(state);
}

// Stands in for the audio parameters record in the class lookup.
struct STestAudioParameters {
  int Volume = 0;
};

class InspectClassRepsTest : public test::LuaVMTest {
protected:
  // Bits is registered as writable so that a script has a field to assign to.
  void registerCreationParameters() {
    vm.registerScope(luabind::class_<irr::SIrrlichtCreationParameters>("SIrrlichtCreationParameters")
                         .def(luabind::constructor<>())
                         .def_readwrite("Bits", &irr::SIrrlichtCreationParameters::Bits));
  }
  // Listed in the order they are logged. The numbers are assigned at run time, so they are read
  // from the registry.
  std::vector<std::string> expectedRegistryRecords() {
    luabind::detail::class_registry* registry = luabind::detail::class_registry::get_registry(L);
    return {"found rep for class 'SIrrlichtCreationParameters'",
            "registry: cpp_class" + std::to_string(registry->cpp_class()),
            "registry: cpp_instance" + std::to_string(registry->cpp_instance()),
            "registry: lua_instance" + std::to_string(registry->lua_instance()),
            "registry: lua_class" + std::to_string(registry->lua_class())};
  }
  // Clears the log first, so only this assignment can produce the record it looks for. It leaves
  // the object in the global p, which the last test reads.
  bool assignmentLogs() {
    clearLog();
    EXPECT_TRUE(vm.loadString("p = SIrrlichtCreationParameters() p.Bits = 32"));
    EXPECT_TRUE(vm.execute()) << vm.errors();
    return logged(cvn::Notice, " NEW INDEX FUNCTION CALLED");
  }
};

TEST_F(InspectClassRepsTest, MissingCreationParametersIsAWarning) {
  vm.registerScope(luabind::class_<STestAudioParameters>("SAudioParameters"));
  EXPECT_FALSE(vm.inspectClassReps<STestAudioParameters>());
  // The creation parameters are looked up first; without them there is one warning and no registry
  // lines.
  ASSERT_EQ(records().size(), 1u);
  EXPECT_EQ(records()[0].Level, cvn::Warning);
  EXPECT_EQ(records()[0].text(), "could not find a class rep for SIrrlichtCreationParameters");
}

TEST_F(InspectClassRepsTest, MissingAudioParametersStopsAfterTheRegistry) {
  registerCreationParameters();
  EXPECT_FALSE(vm.inspectClassReps<STestAudioParameters>());
  EXPECT_EQ(texts(cvn::Notice), expectedRegistryRecords());
  // One line for the class found and four for the registry; the missing second class adds none.
  EXPECT_EQ(records().size(), 5u);
  EXPECT_THAT(records()[1].Texts, ElementsAre("registry: cpp_class", testing::_));
  // The assignment is left as it was when the second class is missing.
  EXPECT_FALSE(assignmentLogs());
}

TEST_F(InspectClassRepsTest, BothFoundReplacesInstanceAssignment) {
  registerCreationParameters();
  vm.registerScope(luabind::class_<STestAudioParameters>("SAudioParameters"));
  EXPECT_TRUE(vm.inspectClassReps<STestAudioParameters>());

  std::vector<std::string> expected = expectedRegistryRecords();
  expected.push_back("found rep for class 'SAudioParameters'");
  const int metatable = luabind::detail::class_registry::get_registry(L)
                            ->find_class(typeid(irr::SIrrlichtCreationParameters))
                            ->metatable_ref();
  expected.push_back("class_rep: metatable_ref" + std::to_string(metatable));
  EXPECT_EQ(texts(), expected);
  EXPECT_EQ(lua_gettop(L), 0);

  EXPECT_TRUE(assignmentLogs());
  luabind::object globals;
  vm.getGlobals(globals);
  // The script assigned 32, yet the field still holds 16: the replacement logs the call without
  // storing the value.
  EXPECT_EQ(luabind::object_cast<irr::SIrrlichtCreationParameters*>(globals["p"])->Bits, 16);
}

} // namespace
