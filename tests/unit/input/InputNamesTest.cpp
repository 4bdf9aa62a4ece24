/*
 * Checks the process-wide tables that map key codes, input kinds and driver types to names, and
 * the functions that search them. fillKeyNames and fillInputTypeNames load two of them, while
 * driver names are added one at a time through registerDriverName. Several tests assert that a
 * table is empty before they fill it, so they cannot follow a test that has filled it in the same
 * process. Lookups through at() throw on a missing entry, whereas the find functions return null
 * or false.
 */
#include "InputNameTables.h"

#include "corvane/logging/ELogLevel.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <EDriverTypes.h>
#include <Keycodes.h>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using ::testing::ElementsAre;

namespace {

// The codes are plain numbers, so the expected list does not depend on Irrlicht's own key
// constants.
struct SNamedKey {
  unsigned Code;
  const wchar_t* Name;
};

// Every named key, by code.
const SNamedKey expectedKeys[] = {
    {0x01, L"lbutton"},    {0x03, L"cancel"},    {0x04, L"mbutton"},    {0x05, L"xbutton1"},  {0x06, L"xbutton2"},
    {0x08, L"back"},       {0x09, L"tab"},       {0x0C, L"clear"},      {0x0D, L"return"},    {0x10, L"shift"},
    {0x11, L"control"},    {0x12, L"menu"},      {0x13, L"pause"},      {0x14, L"capital"},   {0x15, L"kana"},
    {0x17, L"junja"},      {0x18, L"final"},     {0x19, L"kanji"},      {0x1B, L"escape"},    {0x1C, L"convert"},
    {0x1D, L"nonconvert"}, {0x1E, L"accept"},    {0x1F, L"modechange"}, {0x20, L"space"},     {0x21, L"prior"},
    {0x22, L"next"},       {0x23, L"end"},       {0x24, L"home"},       {0x25, L"left"},      {0x26, L"up"},
    {0x27, L"right"},      {0x28, L"down"},      {0x29, L"select"},     {0x2A, L"print"},     {0x2B, L"execut"},
    {0x2C, L"snapshot"},   {0x2D, L"insert"},    {0x2E, L"delete"},     {0x2F, L"help"},      {0x30, L"0"},
    {0x31, L"1"},          {0x32, L"2"},         {0x33, L"3"},          {0x34, L"4"},         {0x35, L"5"},
    {0x36, L"6"},          {0x37, L"7"},         {0x38, L"8"},          {0x39, L"9"},         {0x41, L"a"},
    {0x42, L"b"},          {0x43, L"c"},         {0x44, L"d"},          {0x45, L"e"},         {0x46, L"f"},
    {0x47, L"g"},          {0x48, L"h"},         {0x49, L"i"},          {0x4A, L"j"},         {0x4B, L"k"},
    {0x4C, L"l"},          {0x4D, L"m"},         {0x4E, L"n"},          {0x4F, L"o"},         {0x50, L"p"},
    {0x51, L"q"},          {0x52, L"r"},         {0x53, L"s"},          {0x54, L"t"},         {0x55, L"u"},
    {0x56, L"v"},          {0x57, L"w"},         {0x58, L"x"},          {0x59, L"y"},         {0x5A, L"z"},
    {0x5B, L"lwin"},       {0x5C, L"rwin"},      {0x5D, L"apps"},       {0x5F, L"sleep"},     {0x60, L"numpad0"},
    {0x61, L"numpad1"},    {0x62, L"numpad2"},   {0x63, L"numpad3"},    {0x64, L"numpad4"},   {0x65, L"numpad5"},
    {0x66, L"numpad6"},    {0x67, L"numpad7"},   {0x68, L"numpad8"},    {0x69, L"numpad9"},   {0x6A, L"multiply"},
    {0x6B, L"add"},        {0x6C, L"separator"}, {0x6D, L"subtract"},   {0x6E, L"decimal"},   {0x6F, L"divide"},
    {0x70, L"f1"},         {0x71, L"f2"},        {0x72, L"f3"},         {0x73, L"f4"},        {0x74, L"f5"},
    {0x75, L"f6"},         {0x76, L"f7"},        {0x77, L"f8"},         {0x78, L"f9"},        {0x79, L"f10"},
    {0x7A, L"f11"},        {0x7B, L"f12"},       {0x7C, L"f13"},        {0x7D, L"f14"},       {0x7E, L"f15"},
    {0x7F, L"f16"},        {0x80, L"f17"},       {0x81, L"f18"},        {0x82, L"f19"},       {0x83, L"f20"},
    {0x84, L"f21"},        {0x85, L"f22"},       {0x86, L"f23"},        {0x87, L"f24"},       {0x90, L"numlock"},
    {0x91, L"scroll"},     {0xA0, L"lshift"},    {0xA1, L"rshift"},     {0xA2, L"lcontrol"},  {0xA3, L"rcontrol"},
    {0xA4, L"lmenu"},      {0xA5, L"rmenu"},     {0xBB, L"plus"},       {0xBC, L"comma"},     {0xBD, L"minus"},
    {0xBE, L"period"},     {0xF6, L"attn"},      {0xF7, L"crsel"},      {0xF8, L"exsel"},     {0xF9, L"ereof"},
    {0xFA, L"play"},       {0xFB, L"zoom"},      {0xFD, L"pa1"},        {0xFE, L"oem_clear"},
};

irr::EKEY_CODE code(unsigned c) { return static_cast<irr::EKEY_CODE>(c); }

TEST(KeyNames, TableHoldsExactlyTheNamedKeys) {
  fillKeyNames();
  // Guards the expected list itself: a row lost or added by mistake stops the test before the
  // comparison.
  ASSERT_EQ(139u, sizeof(expectedKeys) / sizeof(expectedKeys[0]));
  std::vector<std::pair<unsigned, std::wstring>> expected, actual;
  for (const SNamedKey& k : expectedKeys)
    expected.emplace_back(k.Code, k.Name);
  // The left view runs in ascending code order, so the rows of expectedKeys must be sorted by code
  // for the two vectors to match.
  for (const TKeyNameTable::left_value_type& entry : keyNames.left)
    actual.emplace_back(static_cast<unsigned>(entry.first), entry.second);
  EXPECT_EQ(expected, actual);

  // Both directions agree for every pair.
  for (const SNamedKey& k : expectedKeys)
    EXPECT_EQ(code(k.Code), keyNames.right.at(k.Name));
}

TEST(KeyNames, NamedLookups) {
  fillKeyNames();
  EXPECT_EQ(L"kana", keyNames.left.at(code(0x15)));
  EXPECT_EQ(L"kanji", keyNames.left.at(code(0x19)));
  EXPECT_EQ(L"print", keyNames.left.at(code(0x2A)));
  EXPECT_EQ(code(0x28), keyNames.right.at(L"down"));
  EXPECT_EQ(code(0x25), keyNames.right.at(L"left"));

  // The alternative names of 0x15 were rejected; names are case-sensitive; 0x02 has no name.
  for (const wchar_t* name : {L"hangul", L"hanguel", L"Left", L"LEFT", L""})
    EXPECT_THROW(keyNames.right.at(name), std::out_of_range) << std::wstring(name).size();
  // These codes lie before the list's start (0x00), in its gaps, such as 0x3A between "9" and "a",
  // or past its end (0xFF).
  for (unsigned c : {0x00u, 0x02u, 0x07u, 0x3Au, 0x5Eu, 0x88u, 0xFCu, 0xFFu})
    EXPECT_THROW(keyNames.left.at(code(c)), std::out_of_range) << c;
}

TEST(KeyNames, FillingTwiceChangesNothing) {
  fillKeyNames();
  // A snapshot by value, since the second fill works on the same global table.
  const TKeyNameTable first = keyNames;
  fillKeyNames();
  // Comparing whole tables also catches a changed pair, which the count of 139 alone would miss.
  EXPECT_TRUE(first == keyNames);
  EXPECT_EQ(139u, keyNames.size());
}

TEST(KeyNames, EmptyUntilFilledAndLookupsThrowTheLibraryText) {
  EXPECT_TRUE(keyNames.empty());
  // The exception is caught by hand because its text is checked too; FAIL covers the case where
  // nothing is thrown.
  try {
    keyNames.right.at(L"left");
    FAIL() << "no exception";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ("bimap<>: invalid key", e.what());
  }
  EXPECT_THROW(keyNames.left.at(code(0x25)), std::out_of_range);
}

TEST(InputTypeNames, EmptyUntilFilledThenAllSevenKinds) {
  EXPECT_THROW(inputTypeNames.left.at(Key), std::out_of_range);
  fillInputTypeNames();
  std::vector<std::pair<int, std::wstring>> actual;
  for (const TInputTypeNameTable::left_value_type& entry : inputTypeNames.left)
    actual.emplace_back(entry.first, entry.second);
  // The kinds are numbered 0 to 6 without gaps and the left view lists them in that order, so
  // renumbering EInputType would break this list.
  EXPECT_THAT(actual,
              ElementsAre(std::make_pair(0, std::wstring(L"Unknown")), std::make_pair(1, std::wstring(L"Key")),
                          std::make_pair(2, std::wstring(L"JoyButton")), std::make_pair(3, std::wstring(L"JoyAxis")),
                          std::make_pair(4, std::wstring(L"JoyPov")), std::make_pair(5, std::wstring(L"Mou Wheel")),
                          std::make_pair(6, std::wstring(L"Mou Btn"))));
  EXPECT_EQ(MouseButton, inputTypeNames.right.at(L"Mou Btn"));
}

class DriverNames : public test::LoggedTest {};

TEST_F(DriverNames, OnlySupportedDriversAreRegisteredAndTheFirstNameWins) {
  // The result says whether the driver is supported, not whether the name was stored. Here
  // Direct3D is unsupported, so the table stays empty.
  EXPECT_FALSE(registerDriverName(L"Direct3D 8", irr::video::EDT_DIRECT3D8));
  EXPECT_FALSE(registerDriverName(L"Direct3D 9", irr::video::EDT_DIRECT3D9));
  EXPECT_TRUE(driverNames.empty());

  EXPECT_TRUE(registerDriverName(L"OpenGL", irr::video::EDT_OPENGL));
  EXPECT_TRUE(registerDriverName(L"GL again", irr::video::EDT_OPENGL));
  // A taken name is refused for another type too, and the call still reports support.
  EXPECT_TRUE(registerDriverName(L"OpenGL", irr::video::EDT_SOFTWARE));
  // One pair remains after three supported calls, since both a repeated type and a repeated name
  // are refused, without a log record.
  ASSERT_EQ(1u, driverNames.size());
  EXPECT_EQ(L"OpenGL", driverNames.left.at(irr::video::EDT_OPENGL));
  EXPECT_TRUE(records().empty());
}

TEST_F(DriverNames, NamesComeInCodeUnitOrderIntoAClearedVector) {
  // The old element shows that the vector is cleared even when no driver is registered.
  std::vector<std::wstring> names{L"stale"};
  getDriverNames(names);
  EXPECT_TRUE(names.empty());

  registerDriverName(L"software", irr::video::EDT_SOFTWARE);
  registerDriverName(L"null", irr::video::EDT_NULL);
  registerDriverName(L"Burning", irr::video::EDT_BURNINGSVIDEO);
  registerDriverName(L"OGL", irr::video::EDT_OPENGL);
  getDriverNames(names);
  // Names sort by character code and not by registration order, so capitals come first: B (0x42),
  // O (0x4F), n (0x6E), s (0x73).
  EXPECT_THAT(names, ElementsAre(L"Burning", L"OGL", L"null", L"software"));
}

TEST_F(DriverNames, KeyCodeToStringReportsUnknownNames) {
  // Despite its name, the function searches the driver names. The accented letter reaches the log
  // as the UTF-8 bytes C3 A9, so the wide text is converted for the record.
  EXPECT_FALSE(keyCodeToString(L"Opén GL"));
  ASSERT_EQ(1u, records().size());
  EXPECT_EQ(cvn::Error, records()[0].Level);
  EXPECT_THAT(records()[0].Texts,
              ElementsAre("Couldn't find id associated with name [", "Op\xC3\xA9n GL", "] in keyCodeToString"));

  clearLog();
  registerDriverName(L"OGL", irr::video::EDT_OPENGL);
  EXPECT_TRUE(keyCodeToString(L"OGL"));
  // The case differs, so this fails and logs the one record counted below; the successful call
  // before it logs nothing.
  EXPECT_FALSE(keyCodeToString(L"ogl"));
  EXPECT_EQ(1u, records().size());
}

} // namespace

TEST(NameLookups, FindWhatTheTablesHoldAndLeaveTheOutputAloneOtherwise) {
  // Both starting values differ from the later results, so a successful search must have written
  // KEY_F10 and EDT_OPENGL itself.
  irr::EKEY_CODE key = irr::KEY_KEY_Z;
  irr::video::E_DRIVER_TYPE driver = irr::video::EDT_NULL;
  EXPECT_EQ(nullptr, findKeyName(irr::KEY_LEFT));
  EXPECT_FALSE(findKeyCode(L"left", key));
  EXPECT_EQ(nullptr, findInputTypeName(Key));
  EXPECT_EQ(nullptr, findDriverName(irr::video::EDT_OPENGL));
  EXPECT_FALSE(findDriverType(L"OpenGL", driver));

  fillKeyNames();
  fillInputTypeNames();
  ASSERT_TRUE(registerDriverName(L"OpenGL", irr::video::EDT_OPENGL));
  ASSERT_NE(nullptr, findKeyName(irr::KEY_LEFT));
  EXPECT_EQ(L"left", *findKeyName(irr::KEY_LEFT));
  EXPECT_EQ(nullptr, findKeyName(code(0x07)));
  EXPECT_TRUE(findKeyCode(L"f10", key));
  EXPECT_EQ(irr::KEY_F10, key);
  // A failed search after a successful one keeps KEY_F10, so callers must test the return value
  // and not the output.
  EXPECT_FALSE(findKeyCode(L"F10", key));
  EXPECT_EQ(irr::KEY_F10, key);
  ASSERT_NE(nullptr, findInputTypeName(MouseWheel));
  EXPECT_EQ(L"Mou Wheel", *findInputTypeName(MouseWheel));
  // 7 is one past the last kind, MouseButton at 6, and gives null like a missing entry.
  EXPECT_EQ(nullptr, findInputTypeName(static_cast<EInputType>(7)));
  ASSERT_NE(nullptr, findDriverName(irr::video::EDT_OPENGL));
  EXPECT_EQ(L"OpenGL", *findDriverName(irr::video::EDT_OPENGL));
  // Software is a supported driver but was not registered here, so there is no name to find.
  EXPECT_EQ(nullptr, findDriverName(irr::video::EDT_SOFTWARE));
  EXPECT_TRUE(findDriverType(L"OpenGL", driver));
  EXPECT_EQ(irr::video::EDT_OPENGL, driver);
  EXPECT_FALSE(findDriverType(L"opengl", driver));
  EXPECT_EQ(irr::video::EDT_OPENGL, driver);
}
