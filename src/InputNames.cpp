/*
 * Keeps three two-way tables, for keys, input kinds and video drivers, and answers lookups through
 * their left (code) and right (name) views. The two fill functions load the key and input-kind
 * tables from fixed lists, while drivers enter one at a time through registerDriverName. Both
 * sides of a table are unique, so the first pair to use a code or a name wins. A lookup made
 * before its table is filled finds nothing.
 */
#include "InputNameTables.h"

#include "corvane/logging/Logger.h"

#include "corvane/logging/ELogLevel.h"
#include "corvane/text/WideText.h"

#include <IrrlichtDevice.h>

#include <iterator>

// The order in which globals of different files are constructed is unspecified, so these tables
// must not be filled or searched from the constructor of a global elsewhere.
TKeyNameTable keyNames;
TInputTypeNameTable inputTypeNames;
TDriverNameTable driverNames;

namespace {

// Code is a plain number, so the list can be written in hexadecimal; fillKeyNames casts it to
// irr::EKEY_CODE.
struct SKeyName {
  unsigned Code;
  const wchar_t* Name;
};

// In insertion order. A later pair whose code or name is already present is rejected, which is
// why 0x15 keeps "kana".
const SKeyName keyNameList[] = {
    {0x01, L"lbutton"},
    {0x03, L"cancel"},
    {0x04, L"mbutton"},
    // digits and letters
    {0x30, L"0"},
    {0x31, L"1"},
    {0x32, L"2"},
    {0x33, L"3"},
    {0x34, L"4"},
    {0x35, L"5"},
    {0x36, L"6"},
    {0x37, L"7"},
    {0x38, L"8"},
    {0x39, L"9"},
    {0x41, L"a"},
    {0x42, L"b"},
    {0x43, L"c"},
    {0x44, L"d"},
    {0x45, L"e"},
    {0x46, L"f"},
    {0x47, L"g"},
    {0x48, L"h"},
    {0x49, L"i"},
    {0x4A, L"j"},
    {0x4B, L"k"},
    {0x4C, L"l"},
    {0x4D, L"m"},
    {0x4E, L"n"},
    {0x4F, L"o"},
    {0x50, L"p"},
    {0x51, L"q"},
    {0x52, L"r"},
    {0x53, L"s"},
    {0x54, L"t"},
    {0x55, L"u"},
    {0x56, L"v"},
    {0x57, L"w"},
    {0x58, L"x"},
    {0x59, L"y"},
    {0x5A, L"z"},
    // function keys
    {0x70, L"f1"},
    {0x71, L"f2"},
    {0x72, L"f3"},
    {0x73, L"f4"},
    {0x74, L"f5"},
    {0x75, L"f6"},
    {0x76, L"f7"},
    {0x77, L"f8"},
    {0x78, L"f9"},
    {0x79, L"f10"},
    {0x7A, L"f11"},
    {0x7B, L"f12"},
    {0x7C, L"f13"},
    {0x7D, L"f14"},
    {0x7E, L"f15"},
    {0x7F, L"f16"},
    {0x80, L"f17"},
    {0x81, L"f18"},
    {0x82, L"f19"},
    {0x83, L"f20"},
    {0x84, L"f21"},
    {0x85, L"f22"},
    {0x86, L"f23"},
    {0x87, L"f24"},
    // numeric pad
    {0x60, L"numpad0"},
    {0x61, L"numpad1"},
    {0x62, L"numpad2"},
    {0x63, L"numpad3"},
    {0x64, L"numpad4"},
    {0x65, L"numpad5"},
    {0x66, L"numpad6"},
    {0x67, L"numpad7"},
    {0x68, L"numpad8"},
    {0x69, L"numpad9"},
    {0x5B, L"lwin"},
    {0x5C, L"rwin"},
    {0x5D, L"apps"},
    {0x5F, L"sleep"},
    // the rest, by code
    {0x05, L"xbutton1"},
    {0x06, L"xbutton2"},
    {0x08, L"back"},
    {0x09, L"tab"},
    {0x0C, L"clear"},
    {0x0D, L"return"},
    {0x10, L"shift"},
    {0x11, L"control"},
    {0x12, L"menu"},
    {0x13, L"pause"},
    {0x14, L"capital"},
    {0x15, L"kana"},
    {0x15, L"hanguel"},
    {0x15, L"hangul"},
    {0x17, L"junja"},
    {0x18, L"final"},
    {0x19, L"kanji"},
    {0x1B, L"escape"},
    {0x1C, L"convert"},
    {0x1D, L"nonconvert"},
    {0x1E, L"accept"},
    {0x1F, L"modechange"},
    {0x20, L"space"},
    {0x21, L"prior"},
    {0x22, L"next"},
    {0x23, L"end"},
    {0x24, L"home"},
    {0x25, L"left"},
    {0x26, L"up"},
    {0x27, L"right"},
    {0x28, L"down"},
    {0x29, L"select"},
    {0x2A, L"print"},
    {0x2B, L"execut"},
    {0x2C, L"snapshot"},
    {0x2D, L"insert"},
    {0x2E, L"delete"},
    {0x2F, L"help"},
    {0x6A, L"multiply"},
    {0x6B, L"add"},
    {0x6C, L"separator"},
    {0x6D, L"subtract"},
    {0x6E, L"decimal"},
    {0x6F, L"divide"},
    {0x90, L"numlock"},
    {0x91, L"scroll"},
    {0xA0, L"lshift"},
    {0xA1, L"rshift"},
    {0xA2, L"lcontrol"},
    {0xA3, L"rcontrol"},
    {0xA4, L"lmenu"},
    {0xA5, L"rmenu"},
    {0xBB, L"plus"},
    {0xBC, L"comma"},
    {0xBD, L"minus"},
    {0xBE, L"period"},
    {0xF6, L"attn"},
    {0xF7, L"crsel"},
    {0xF8, L"exsel"},
    {0xF9, L"ereof"},
    {0xFA, L"play"},
    {0xFB, L"zoom"},
    {0xFD, L"pa1"},
    {0xFE, L"oem_clear"},
};

} // namespace

// The insert result is ignored because rejected pairs are expected. With 0x15 held by "kana", the
// pair {0x15, "hangul"} is dropped whole: findKeyName(0x15) gives "kana" and
// findKeyCode(L"hangul") returns false.
void fillKeyNames() {
  for (const SKeyName& k : keyNameList)
    keyNames.insert(TKeyNameTable::value_type(static_cast<irr::EKEY_CODE>(k.Code), k.Name));
}

void fillInputTypeNames() {
  const EInputType order[] = {Unknown, MouseWheel, MouseButton, Key, JoyAxis, JoyButton, JoyPov};
  for (EInputType type : order) {
    // A kind added to order needs its own case below, with a name no other kind uses; otherwise it
    // would be entered under this initial value or rejected as a duplicate.
    const wchar_t* name = L"";
    switch (type) {
    case Unknown:
      name = L"Unknown";
      break;
    case Key:
      name = L"Key";
      break;
    case JoyButton:
      name = L"JoyButton";
      break;
    case JoyAxis:
      name = L"JoyAxis";
      break;
    case JoyPov:
      name = L"JoyPov";
      break;
    case MouseWheel:
      name = L"Mou Wheel";
      break;
    case MouseButton:
      name = L"Mou Btn";
      break;
    }
    inputTypeNames.insert(TInputTypeNameTable::value_type(type, name));
  }
}

// The result tells of driver support, not of insertion: registering a supported type under "a" and
// then under "b" returns true twice, yet the table keeps "a".
bool registerDriverName(const std::wstring& name, irr::video::E_DRIVER_TYPE type) {
  if (!irr::IrrlichtDevice::isDriverSupported(type))
    return false;
  driverNames.insert(TDriverNameTable::value_type(type, name));
  return true;
}

// Searches the driver table alone, so the answer depends on the registerDriverName calls made so
// far.
bool keyCodeToString(const std::wstring& name) {
  if (driverNames.right.find(name) != driverNames.right.end())
    return true;
  cvn::Logger::log(cvn::Error) << "Couldn't find id associated with name [" << cvn::toUtf8(name)
                               << "] in keyCodeToString";
  return false;
}

void getDriverNames(std::vector<std::wstring>& out) {
  out.clear();
  // The right view is sorted by name, which loses the order of registration: "b" registered before
  // "a" still comes out second.
  for (const TDriverNameTable::right_value_type& entry : driverNames.right)
    out.push_back(entry.first);
}

// The pointer leads into the table's own entry, so the caller must not delete it and may use it
// only while that entry exists.
const std::wstring* findKeyName(irr::EKEY_CODE code) {
  const TKeyNameTable::left_const_iterator found = keyNames.left.find(code);
  return found == keyNames.left.end() ? nullptr : &found->second;
}

// The match is exact, including case: "f10" gives 0x79, while "F10" is not found.
bool findKeyCode(const std::wstring& name, irr::EKEY_CODE& code) {
  const TKeyNameTable::right_const_iterator found = keyNames.right.find(name);
  if (found == keyNames.right.end())
    return false;
  code = found->second;
  return true;
}

const std::wstring* findInputTypeName(EInputType type) {
  const TInputTypeNameTable::left_const_iterator found = inputTypeNames.left.find(type);
  return found == inputTypeNames.left.end() ? nullptr : &found->second;
}

const std::wstring* findDriverName(irr::video::E_DRIVER_TYPE type) {
  const TDriverNameTable::left_const_iterator found = driverNames.left.find(type);
  return found == driverNames.left.end() ? nullptr : &found->second;
}

// Finds only names that registerDriverName accepted, so a driver it refused as unsupported gives
// false here.
bool findDriverType(const std::wstring& name, irr::video::E_DRIVER_TYPE& type) {
  const TDriverNameTable::right_const_iterator found = driverNames.right.find(name);
  if (found == driverNames.right.end())
    return false;
  type = found->second;
  return true;
}
