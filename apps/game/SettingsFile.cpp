/*
 * Turns the game's settings into XML and back, and puts a default, with a Warning, in place of
 * each value it cannot use. The table in settingRows drives the plain settings: one row parses,
 * writes, describes and resets a value. Bindings have their own code, since an input must not
 * serve two slots; readPause runs after readBindings because it checks against the finished
 * bindings. Text goes through settingsReading to settingsOf, which starts from defaultSettings and
 * lays the file's values over it. Warnings gather in one SWarnings, and only the outermost
 * functions log them.
 */
#include "game/SettingsFile.h"

#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "corvane/text/WideText.h"
#include "entities/SCraftModel.h"
#include "events/NPlayerInput.h"
#include "game/AtomicFile.h"
#include "game/input/GamepadButtons.h"
#include "game/XmlEntries.h"
#include "InputNameTables.h"

#include <pugixml.hpp>

#include <dimension2d.h>
#include <EDriverTypes.h>
#include <functional>
#include <IEventReceiver.h>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

using NPlayerInput::TBindId;

namespace {

// Reading and writing share these names; changing one turns the elements of existing files into
// unknown entries.
const char* const RootElement = "ivromel";
const char* const BindingsElement = "bindings";
const char* const BindElement = "bind";

// ---------------------------------------------------------------------------
// Reading values

//! A text of the file as wide text. A hand-edited file may hold bytes that are
//! not UTF-8: they read as replacement characters, which name nothing.
std::wstring wideText(const std::string& text) { return cvn::toWideReplacing(text); }

// Only these two words count, in lower case: "True" or "1" gives nothing, and the caller then
// warns and keeps the default.
std::optional<bool> flag(const std::string& text) {
  const std::string word = trimmed(text);
  if (word == "true")
    return true;
  if (word == "false")
    return false;
  return std::nullopt;
}

//! The Warnings of one reading, each naming the file.
struct SWarnings {
  std::string Source;
  std::vector<std::string> Texts;
};

// The order of the parts is fixed: the file, the place in it, what is wrong, and what the game
// does about it. Callers pass the last two without punctuation at the end.
void warn(SWarnings& source, const std::string& entry, const std::string& problem, const std::string& instead) {
  source.Texts.push_back(source.Source + ": " + entry + ": " + problem + "; " + instead);
}

//! A whole number from min to max, with nothing else around it but blanks.
std::optional<long long> paddedNumber(const std::string& text, long long min, long long max) {
  return wholeNumber(trimmed(text), min, max);
}

// ---------------------------------------------------------------------------
// The settings beside the bindings: one row each. A new setting is one more
// row (and its field in SGameSettings).

struct SSettingRow {
  // Element and Attribute together identify a row and must be a unique pair. Several rows may
  // share an Element; settingsToXml gathers their attributes in one.
  const char* Element;
  const char* Attribute;
  //! What a valid value looks like, for the Warning.
  std::function<std::string()> Expected;
  //! Stores the value the text gives; false when the text gives none.
  std::function<bool(const std::string& text, SGameSettings& into)> Read;
  // Must give text that Read accepts, since it is what the next start reads. It also words the
  // default in a Warning.
  std::function<std::string(const SGameSettings& from)> Write;
  // Runs for every row before a file is read. The value it stores is the one that stays when Read
  // returns false, so Read must not touch the settings in that case.
  std::function<void(SGameSettings& into)> SetDefault;
};

// Returns a reference, so that one function serves for reading and for setting the field. Lambdas
// without captures convert to it.
typedef bool& (*TFlagField)(SGameSettings&);

SSettingRow flagRow(const char* element, const char* attribute, bool byDefault, TFlagField field) {
  return {element,
          attribute,
          [] { return std::string("true or false"); },
          [field](const std::string& text, SGameSettings& into) {
            const std::optional<bool> value = flag(text);
            if (value)
              field(into) = *value;
            return static_cast<bool>(value);
          },
          [field](const SGameSettings& from) {
            // The accessor needs settings it may change, so a const record is copied to reach the
            // field through it.
            SGameSettings copy = from;
            return std::string(field(copy) ? "true" : "false");
          },
          [field, byDefault](SGameSettings& into) { field(into) = byDefault; }};
}

// Callers name TValue themselves, because it cannot be deduced from a lambda passed as field. The
// value travels as long long and is checked against min and max before it is cast down.
template <class TValue>
SSettingRow numberRow(const char* element, const char* attribute, TValue byDefault, TValue min, TValue max,
                      TValue& (*field)(SGameSettings&)) {
  return {element,
          attribute,
          [min, max] { return "a whole number from " + std::to_string(min) + " to " + std::to_string(max); },
          [field, min, max](const std::string& text, SGameSettings& into) {
            // Blanks around the number are accepted, other characters are not: " 60 " gives 60,
            // "60fps" gives nothing and the default stays.
            const std::optional<long long> value = paddedNumber(text, min, max);
            if (value)
              field(into) = static_cast<TValue>(*value);
            return static_cast<bool>(value);
          },
          [field](const SGameSettings& from) {
            SGameSettings copy = from;
            return std::to_string(field(copy));
          },
          [field, byDefault](SGameSettings& into) { field(into) = byDefault; }};
}

//! The driver by its name in the driver-name table: the names the options screen lists.
SSettingRow driverRow(const char* element, const char* attribute, irr::video::E_DRIVER_TYPE byDefault) {
  return {element,
          attribute,
          [] {
            // Built only when a Warning needs it, from the table as it is at that moment.
            std::string names;
            for (const TDriverNameTable::right_value_type& entry : driverNames.right)
              names += (names.empty() ? "" : ", ") + cvn::toUtf8(entry.first);
            return "one of " + (names.empty() ? std::string("(no driver names)") : names);
          },
          [](const std::string& text, SGameSettings& into) {
            // The table works both ways: its right side is searched by name, its left side by
            // driver type. The name must match exactly once the blanks around it are gone.
            const TDriverNameTable::right_const_iterator found = driverNames.right.find(wideText(trimmed(text)));
            if (found == driverNames.right.end())
              return false;
            into.User.Driver = found->second;
            return true;
          },
          [](const SGameSettings& from) {
            const TDriverNameTable::left_const_iterator found = driverNames.left.find(from.User.Driver);
            if (found != driverNames.left.end())
              return cvn::toUtf8(found->second);
            return std::string(videoDriverNames[from.User.Driver]);
          },
          [byDefault](SGameSettings& into) { into.User.Driver = byDefault; }};
}

// Used for the check and for the text of the Warning, so the two agree. MaxSide limits the width
// and the height alike.
const irr::u32 MinWidth = 320, MinHeight = 200, MaxSide = 16384;

//! The video mode as the options screen writes it: "width x height x depth".
SSettingRow modeRow(const char* element, const char* attribute, irr::core::dimension2du size, irr::u8 bits) {
  return {element,
          attribute,
          [] {
            return "width x height x depth, width " + std::to_string(MinWidth) + " to " + std::to_string(MaxSide) +
                   ", height " + std::to_string(MinHeight) + " to " + std::to_string(MaxSide) + ", depth 16, 24 or 32";
          },
          [](const std::string& text, SGameSettings& into) {
            std::vector<std::string> parts;
            std::string::size_type start = 0;
            // Cuts the text at each "x": "800 x 600 x 16" gives "800 ", " 600 " and " 16", whose
            // blanks paddedNumber then trims. The loop pushes the parts that end at an "x"; the
            // last one follows after it.
            for (std::string::size_type x; (x = text.find('x', start)) != std::string::npos; start = x + 1)
              parts.push_back(text.substr(start, x - start));
            parts.push_back(text.substr(start));
            // "800x600" has two parts and "800x600x16x" has four, the last of them empty; both are
            // refused.
            if (parts.size() != 3)
              return false;
            const std::optional<long long> width = paddedNumber(parts[0], MinWidth, MaxSide);
            const std::optional<long long> height = paddedNumber(parts[1], MinHeight, MaxSide);
            const std::optional<long long> depth = paddedNumber(parts[2], 16, 32);
            // The range 16 to 32 would let 20 through, so the depths are compared one by one.
            // Nothing is stored until all three numbers are good, which keeps a mode from being
            // half old and half new.
            if (!width || !height || !depth || (*depth != 16 && *depth != 24 && *depth != 32))
              return false;
            into.User.WindowSize =
                irr::core::dimension2du(static_cast<irr::u32>(*width), static_cast<irr::u32>(*height));
            into.User.Bits = static_cast<irr::u8>(*depth);
            return true;
          },
          [](const SGameSettings& from) {
            return std::to_string(from.User.WindowSize.Width) + " x " + std::to_string(from.User.WindowSize.Height) +
                   " x " + std::to_string(from.User.Bits);
          },
          [size, bits](SGameSettings& into) {
            into.User.WindowSize = size;
            into.User.Bits = bits;
          }};
}

//! The craft by its name in the craft-model names ("YF-19", "YF-21").
SSettingRow craftRow(const char* element, const char* attribute, irr::u32 byDefault) {
  return {element,
          attribute,
          [] {
            std::string names;
            for (const char* name : craftModelNames)
              names += (names.empty() ? "" : ", ") + std::string(name);
            return "one of " + names;
          },
          [](const std::string& text, SGameSettings& into) {
            for (irr::u32 entry = 0; entry < CraftModelCount; ++entry)
              if (trimmed(text) == craftModelNames[entry]) {
                // The settings hold the craft as its index in craftModelNames, while the file
                // holds the name. Reordering the names therefore leaves files valid.
                into.Craft = entry;
                return true;
              }
            return false;
          },
          [](const SGameSettings& from) {
            // An index beyond the names is written as the first craft, which keeps the array
            // access in range.
            return std::string(from.Craft < CraftModelCount ? craftModelNames[from.Craft] : craftModelNames[0]);
          },
          [byDefault](SGameSettings& into) { into.Craft = byDefault; }};
}

//! The difficulty by its name ("Easy", "Normal", "Hard").
SSettingRow difficultyRow(const char* element, const char* attribute, EDifficulty byDefault) {
  return {element,
          attribute,
          [] {
            return std::string("one of ") + nameOf(EDifficulty::Easy) + ", " + nameOf(EDifficulty::Normal) + ", " +
                   nameOf(EDifficulty::Hard);
          },
          [](const std::string& text, SGameSettings& into) {
            const std::optional<EDifficulty> difficulty = difficultyNamed(trimmed(text));
            if (difficulty)
              into.Difficulty = *difficulty;
            return static_cast<bool>(difficulty);
          },
          [](const SGameSettings& from) { return std::string(nameOf(from.Difficulty)); },
          [byDefault](SGameSettings& into) { into.Difficulty = byDefault; }};
}

const std::vector<SSettingRow>& settingRows() {
  // Built once, at the first call, and shared from then on. The order of the rows sets the order
  // of attributes in the written file, and an element stands where its first row comes: options,
  // graphics, sound, game, window. Rows of one element need not be neighbours.
  static const std::vector<SSettingRow> rows = {
      flagRow("options", "option1", false, [](SGameSettings& s) -> bool& { return s.Config.Option1; }),
      flagRow("options", "option2", false, [](SGameSettings& s) -> bool& { return s.Config.Option2; }),
      flagRow("options", "option3", false, [](SGameSettings& s) -> bool& { return s.Config.Option3; }),
      driverRow("graphics", "driver", irr::video::EDT_OPENGL),
      modeRow("graphics", "mode", irr::core::dimension2du(800, 600), 16),
      flagRow("graphics", "fullscreen", false, [](SGameSettings& s) -> bool& { return s.User.Fullscreen; }),
      flagRow("graphics", "vsync", false, [](SGameSettings& s) -> bool& { return s.User.Vsync; }),
      flagRow("graphics", "antialiasing", false, [](SGameSettings& s) -> bool& { return s.User.Antialiasing; }),
      numberRow<irr::u32>("sound", "volume", 100, 0, SUserSettings::MaxVolume,
                          [](SGameSettings& s) -> irr::u32& { return s.User.Volume; }),
      numberRow<irr::u32>("graphics", "framerate", 60, 0, SUserSettings::MaxFrameRate,
                          [](SGameSettings& s) -> irr::u32& { return s.User.FrameRate; }),
      craftRow("game", "craft", 0),
      difficultyRow("game", "difficulty", EDifficulty::Normal),
      flagRow("window", "fullscreen", false, [](SGameSettings& s) -> bool& { return s.WindowFullscreen; }),
      numberRow<irr::u32>("sound", "music", SUserSettings::MaxVolume, 0, SUserSettings::MaxVolume,
                          [](SGameSettings& s) -> irr::u32& { return s.MusicVolume; }),
      numberRow<irr::u32>("sound", "effects", SUserSettings::MaxVolume, 0, SUserSettings::MaxVolume,
                          [](SGameSettings& s) -> irr::u32& { return s.EffectsVolume; }),
  };
  return rows;
}

bool isSettingElement(const std::string& name) {
  for (const SSettingRow& row : settingRows())
    if (name == row.Element)
      return true;
  return false;
}

// An attribute is known only under its own element: fullscreen belongs to graphics and to window,
// and under sound it would be reported as unknown.
bool isSettingAttribute(const std::string& element, const std::string& attribute) {
  for (const SSettingRow& row : settingRows())
    if (element == row.Element && attribute == row.Attribute)
      return true;
  return false;
}

// ---------------------------------------------------------------------------
// Bindings: <bind action="Shoot" slot="0" input="Key" key="q"/>

//! The input kinds by their names in the input-kind-name table, with the
//! attributes that hold each kind's data.
struct SInputAttributes {
  EInputType Kind;
  std::vector<const char*> Names;
};
const SInputAttributes inputAttributes[] = {
    {Unknown, {}},       {Key, {"key", "code"}},  {JoyButton, {"button"}},   {JoyAxis, {"axis", "direction"}},
    {JoyPov, {"value"}}, {MouseWheel, {"value"}}, {MouseButton, {"button"}},
};

std::string kindName(EInputType kind) {
  const TInputTypeNameTable::left_const_iterator found = inputTypeNames.left.find(kind);
  return found == inputTypeNames.left.end() ? std::to_string(kind) : cvn::toUtf8(found->second);
}

// The action is used directly as an index into actionNames, so it must be a real action.
std::string actionName(NPlayerInput::EId action) { return cvn::toUtf8(NPlayerInput::actionNames[action]); }

std::string bindName(const TBindId& id) { return actionName(id.first) + " slot " + std::to_string(id.second); }

//! The text a Warning gives for an input.
std::string inputText(const CBindDescriptor& desc) {
  if (desc.isUnknown())
    return "no input";
  std::wstring text;
  desc.toString(text);
  // The button's number is added so that a Warning tells which button is meant.
  if (desc.getType() == JoyButton)
    text += std::to_wstring(desc.getJoystickButton());
  return "\"" + cvn::toUtf8(text) + "\"";
}

//! Sets desc from the attributes of a bind element; false with the problem otherwise.
bool readInput(const pugi::xml_node& bind, CBindDescriptor& desc, std::string& problem) {
  // Every way out with false sets problem, which the callers put into their Warning. They discard
  // desc in that case, so it does not matter what state it is left in.
  const pugi::xml_attribute input = bind.attribute("input");
  if (!input) {
    problem = "no input kind";
    return false;
  }
  // Looked up by name exactly as written; unlike the numbers, it is not trimmed. Bytes that are
  // not UTF-8 become replacement characters and so end in the Warning below.
  const TInputTypeNameTable::right_const_iterator kind = inputTypeNames.right.find(wideText(input.value()));
  if (kind == inputTypeNames.right.end()) {
    std::string names;
    for (const TInputTypeNameTable::left_value_type& entry : inputTypeNames.left)
      names += (names.empty() ? "" : ", ") + cvn::toUtf8(entry.second);
    problem = "unknown input kind " + quotedValue(input.value()) + " (expected one of " + names + ")";
    return false;
  }
  // The number an attribute holds, from min to max; notes the problem otherwise.
  const auto number = [&bind, &problem](const char* name, long long min, long long max) -> std::optional<long long> {
    const pugi::xml_attribute attribute = bind.attribute(name);
    if (!attribute) {
      problem = std::string("no ") + name;
      return std::nullopt;
    }
    const std::optional<long long> value = paddedNumber(attribute.value(), min, max);
    if (!value)
      problem = std::string(name) + " " + quotedValue(attribute.value()) + " is not a whole number from " +
                std::to_string(min) + " to " + std::to_string(max);
    return value;
  };
  // long long holds both the largest u32 and the smallest s32, so one helper can check the ranges
  // of all kinds, and the casts below lose nothing.
  const long long u32Max = std::numeric_limits<irr::u32>::max();
  const long long s32Min = std::numeric_limits<irr::s32>::min(), s32Max = std::numeric_limits<irr::s32>::max();
  switch (kind->second) {
  case Unknown:
    desc.setUnknown();
    return true;
  case Key:
    // A key name decides alone: when it is unknown the entry fails, even if a usable code stands
    // beside it.
    if (const pugi::xml_attribute name = bind.attribute("key")) {
      if (!desc.setKeyName(wideText(name.value()).c_str())) {
        problem = "unknown key name " + quotedValue(name.value());
        return false;
      }
      return true;
    }
    // The code serves keys that have no name, for which writeInput writes it. Code 0 is refused.
    if (const std::optional<long long> code = number("code", 1, irr::KEY_KEY_CODES_COUNT - 1)) {
      desc.setKey(static_cast<irr::EKEY_CODE>(*code));
      return true;
    }
    // With neither attribute present, the helper's "no code" would hide that a name does as well.
    // When a code is there but bad, the helper's message stays.
    if (!bind.attribute("code"))
      problem = "no key name (key) or key code (code)";
    return false;
  case JoyButton:
    if (const std::optional<long long> button =
            number("button", 0, irr::SEvent::SJoystickEvent::NUMBER_OF_BUTTONS - 1)) {
      desc.setJoystickButton(static_cast<irr::u16>(*button));
      return true;
    }
    return false;
  case JoyAxis: {
    const std::optional<long long> axis = number("axis", s32Min, s32Max);
    // The direction is looked at only once the axis is good, so problem names the first attribute
    // that failed and is not overwritten by the second.
    const std::optional<long long> direction = axis ? number("direction", s32Min, s32Max) : std::nullopt;
    if (!direction)
      return false;
    desc.setJoystickAxis(static_cast<irr::s32>(*axis), static_cast<irr::s32>(*direction));
    return true;
  }
  case JoyPov:
    if (const std::optional<long long> value = number("value", 0, u32Max)) {
      desc.setJoystickPov(static_cast<irr::u32>(*value));
      return true;
    }
    return false;
  case MouseWheel:
    // The limit is 255, the largest value the u8 it is stored in can hold.
    if (const std::optional<long long> value = number("value", 0, std::numeric_limits<irr::u8>::max())) {
      desc.setMouseWheel(static_cast<irr::u8>(*value));
      return true;
    }
    return false;
  case MouseButton:
    if (const std::optional<long long> button = number("button", 0, u32Max)) {
      desc.setMouseButton(static_cast<irr::u32>(*button));
      return true;
    }
    return false;
  }
  // Reached when the name table holds a kind that has no case above.
  problem = "unknown input kind";
  return false;
}

void writeInput(pugi::xml_node& bind, const CBindDescriptor& desc) {
  // The attributes written for each kind are the ones readInput asks for; a change to one side
  // needs the same change on the other, or saved bindings fall back to their defaults at the next
  // start.
  bind.append_attribute("input") = kindName(desc.getType()).c_str();
  switch (desc.getType()) {
  case Unknown:
    break;
  case Key: {
    const TKeyNameTable::left_const_iterator name = keyNames.left.find(desc.getKey());
    // A key without an entry in the name table is kept by its number, so that it is not lost on
    // saving.
    if (name != keyNames.left.end())
      bind.append_attribute("key") = cvn::toUtf8(name->second).c_str();
    else
      bind.append_attribute("code") = static_cast<int>(desc.getKey());
    break;
  }
  case JoyButton:
    bind.append_attribute("button") = desc.getJoystickButton();
    break;
  case JoyAxis:
    bind.append_attribute("axis") = desc.getJoystickAxis().first;
    bind.append_attribute("direction") = desc.getJoystickAxis().second;
    break;
  case JoyPov:
    bind.append_attribute("value") = desc.getJoystickPov();
    break;
  case MouseWheel:
    bind.append_attribute("value") = static_cast<unsigned>(desc.getMouseWheel());
    break;
  case MouseButton:
    bind.append_attribute("button") = desc.getMouseButton();
    break;
  }
}

//! The input a binding slot has by default: the action's default key in slot 0, none in slot 1.
CBindDescriptor defaultInput(const TBindId& id) {
  CBindDescriptor desc;
  // Slot 1 takes the action's default gamepad button; slot 0 takes the key from the action table.
  if (id.second == 1)
    return NGamepad::defaultButton(id.first);
  if (id.second == 0)
    for (const NPlayerInput::SActionRow& row : NPlayerInput::Actions)
      if (row.Id == id.first)
        desc.setKeyName(row.DefaultKey);
  return desc;
}

std::string usingDefault(const TBindId& id) {
  const CBindDescriptor desc = defaultInput(id);
  // Only names the candidate. readBindings may still find this input in use by another entry and
  // leave the slot unbound, with a further Warning.
  return desc.isUnknown() ? "left unbound, as by default" : "using the default " + inputText(desc);
}

std::optional<TBindId> readBindId(const pugi::xml_node& bind, SWarnings& source) {
  const std::string action = bind.attribute("action").value();
  const std::string slot = bind.attribute("slot").value();
  // Quotes the raw texts, because either may be the very thing that is wrong; a missing attribute
  // shows as an empty text.
  const std::string entry = "bind " + quotedValue(action) + " slot " + quotedValue(slot);
  std::optional<NPlayerInput::EId> id;
  for (const NPlayerInput::SActionRow& row : NPlayerInput::Actions)
    if (action == cvn::toUtf8(row.DisplayName))
      id = row.Id;
  // The action is checked before the slot, so an entry with both wrong gives one Warning.
  if (!id) {
    std::string names;
    for (const wchar_t* name : NPlayerInput::actionNames)
      names += (names.empty() ? "" : ", ") + cvn::toUtf8(name);
    warn(source, entry, "unknown action (expected one of " + names + ")", "entry ignored");
    return std::nullopt;
  }
  const std::optional<long long> number = paddedNumber(slot, 0, 1);
  if (!number) {
    warn(source, entry, "the slot is 0 or 1", "entry ignored");
    return std::nullopt;
  }
  return TBindId(*id, static_cast<int>(*number));
}

//! Every binding slot from the bindings element (which may be missing): each
//! slot the file names well, and the defaults for the others, so that no input
//! is bound twice.
CBindCollectionPlayer readBindings(const pugi::xml_node& bindings, SWarnings& source) {
  // Filled completely before any default is given out, because an entry late in the file may hold
  // the default input of an earlier slot.
  std::map<TBindId, CBindDescriptor> fromFile;
  for (const pugi::xml_node& bind : bindings.children()) {
    if (bind.type() != pugi::node_element)
      continue;
    if (std::string(bind.name()) != BindElement) {
      warn(source, std::string("<") + bind.name() + "> in <bindings>", "unknown entry", "ignored");
      continue;
    }
    // Pause is not in the action table and would be reported as unknown; readPause handles these
    // entries from the same element.
    if (std::string(bind.attribute("action").value()) == PauseActionName)
      continue;
    const std::optional<TBindId> id = readBindId(bind, source);
    if (!id)
      continue;
    const std::string entry = "bind " + bindName(*id);
    // Only accepted entries are in the map, so after an unusable first entry a later one for the
    // same slot is still read.
    if (fromFile.count(*id)) {
      warn(source, entry, "a second entry for this slot", "the first one is used");
      continue;
    }
    CBindDescriptor desc;
    std::string problem;
    if (!readInput(bind, desc, problem)) {
      warn(source, entry, problem, usingDefault(*id));
      continue;
    }
    bool taken = false;
    // Slots without an input are left out of the comparison: any number of them may be unbound. If
    // two entries name "q", the first in the file keeps it, and the second slot is treated as if
    // the file did not name it.
    for (const std::pair<const TBindId, CBindDescriptor>& earlier : fromFile)
      if (!desc.isUnknown() && earlier.second == desc) {
        warn(source, entry, inputText(desc) + " is already bound to " + bindName(earlier.first), usingDefault(*id));
        taken = true;
        break;
      }
    if (!taken)
      fromFile[*id] = desc;
  }

  CBindCollectionPlayer result;
  for (int action = 0; action < NPlayerInput::ActionCount; ++action)
    for (int slot = 0; slot < 2; ++slot) {
      const TBindId id(static_cast<NPlayerInput::EId>(action), slot);
      // A slot that the file expressly leaves without an input is in the map too, so its default
      // does not come back.
      if (fromFile.count(id)) {
        result.setBind(id, fromFile[id]);
        continue;
      }
      const CBindDescriptor desc = defaultInput(id);
      if (desc.isUnknown())
        continue;
      TBindId holder;
      bool taken = false;
      // Compares the default with the file's inputs only; the defaults are taken to differ among
      // themselves. If the file gives an action's default key to another action, the file wins and
      // this slot stays empty.
      for (const std::pair<const TBindId, CBindDescriptor>& entry : fromFile)
        if (entry.second == desc) {
          holder = entry.first;
          taken = true;
        }
      if (taken)
        warn(source, "bind " + bindName(id),
             "its default " + inputText(desc) + " is bound to " + bindName(holder) + " in this file", "left unbound");
      else
        result.setBind(id, desc);
    }
  return result;
}

//! The pause inputs: <bind action="Pause" slot="0" .../> (by default "p") and
//! slot="1" (by default the gamepad's Start), each its default when the entry is
//! missing or unusable, none when an action holds that input.
void readPause(const pugi::xml_node& bindings, const CBindCollectionPlayer& actions, SWarnings& source,
               SGameSettings& settings) {
  // The pointers let both slots go through the same loops: slot 0 is settings.Pause, slot 1 is
  // settings.PadPause.
  CBindDescriptor* const slots[2] = {&settings.Pause, &settings.PadPause};
  const CBindDescriptor defaults[2] = {CBindDescriptor(DefaultPauseKey), NGamepad::defaultPauseButton()};
  const auto entry = [](int slot) { return std::string("bind ") + PauseActionName + " slot " + std::to_string(slot); };
  bool seen[2] = {false, false};
  // Set before the entries are read, so a missing or unusable entry, or a missing bindings
  // element, leaves the default standing.
  for (int slot = 0; slot < 2; ++slot)
    *slots[slot] = defaults[slot];
  for (const pugi::xml_node& bind : bindings.children(BindElement)) {
    if (std::string(bind.attribute("action").value()) != PauseActionName)
      continue;
    const std::optional<long long> slot = paddedNumber(bind.attribute("slot").value(), 0, 1);
    if (!slot) {
      warn(source, std::string("bind ") + PauseActionName + " slot " + quotedValue(bind.attribute("slot").value()),
           "the pause input has slots 0 and 1 only", "ignored");
      continue;
    }
    const int at = static_cast<int>(*slot);
    if (seen[at]) {
      warn(source, entry(at), "a second entry for this slot", "the first one is used");
      continue;
    }
    // Marked before the input is read: here even an unusable first entry uses up its slot, unlike
    // in readBindings.
    seen[at] = true;
    std::string problem;
    CBindDescriptor desc;
    if (readInput(bind, desc, problem))
      *slots[at] = desc;
    else
      warn(source, entry(at), problem, "using the default " + inputText(defaults[at]));
  }
  for (int slot = 0; slot < 2; ++slot) {
    CBindDescriptor& pause = *slots[slot];
    TBindId holder;
    // Defaults are checked as well as inputs from the file. If the file binds "p" to an action and
    // has no pause entry, slot 0 ends up without an input: the actions come first.
    if (!pause.isUnknown() && actions.findId(pause, holder)) {
      warn(source, entry(slot), inputText(pause) + " is bound to " + bindName(holder), "left unbound");
      pause.setUnknown();
    }
  }
  // When both slots hold the same input, slot 0 keeps it. Two empty slots are equal as well, but
  // that is no clash.
  if (!settings.PadPause.isUnknown() && settings.PadPause == settings.Pause) {
    warn(source, entry(1), inputText(settings.PadPause) + " is slot 0's", "left unbound");
    settings.PadPause.setUnknown();
  }
}

// ---------------------------------------------------------------------------

void warnUnknownEntries(const pugi::xml_node& root, SWarnings& source) {
  // Holds the element names met so far. This function only warns; the result agrees with it
  // because root.child gives the first element of a name.
  std::set<std::string> seen;
  for (const pugi::xml_node& element : root.children()) {
    if (element.type() != pugi::node_element)
      continue;
    const std::string name = element.name();
    if (name != BindingsElement && !isSettingElement(name)) {
      warn(source, "<" + name + ">", "unknown entry", "ignored");
      continue;
    }
    if (!seen.insert(name).second) {
      warn(source, "<" + name + ">", "a second element of this name", "the first one is used");
      continue;
    }
    // The entries inside the bindings element are checked by readBindings and readPause.
    if (name == BindingsElement)
      continue;
    for (const pugi::xml_attribute& attribute : element.attributes())
      if (!isSettingAttribute(name, attribute.name()))
        warn(source, name + " " + attribute.name(), "unknown entry", "ignored");
  }
}

} // namespace

SGameSettings defaultSettings() {
  SGameSettings settings;
  for (const SSettingRow& row : settingRows())
    row.SetDefault(settings);
  settings.Pause = CBindDescriptor(DefaultPauseKey);
  settings.PadPause = NGamepad::defaultPauseButton();
  // The rows do not cover the bindings. Only slot 1 is set here; slot 0 stays as SGameSettings
  // sets itself up.
  for (const NGamepad::SActionButton& row : NGamepad::ActionButtons)
    settings.Config.Bindings.setBind(TBindId(row.Action, 1), NGamepad::defaultButton(row.Action));
  return settings;
}

namespace {

SGameSettings settingsOf(const std::string& text, SWarnings& source) {
  // Starting from complete defaults means that every return below gives a usable record.
  SGameSettings settings = defaultSettings();
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
  pugi::xml_node root = document.document_element();
  if (!parsed) {
    // Cut short or damaged: the entries whose tags are whole are read as they
    // are, as if the file held only them.
    std::string binds, others;
    // Bind tags are collected apart from the others because they are read only inside the bindings
    // element. The tags of the root and of bindings are dropped, since both are put round the
    // collected ones again. The rebuilt text then takes the same path as an undamaged file.
    for (const SReadableTag& tag : readableTags(text))
      if (tag.Name == BindElement)
        binds += tag.Xml;
      else if (tag.Name != RootElement && tag.Name != BindingsElement)
        others += tag.Xml;
    warn(source, "the whole file",
         std::string("cannot be read as XML (") + parsed.description() + " at byte " + std::to_string(parsed.offset) +
             ")",
         binds.empty() && others.empty() ? "using the default settings"
                                         : "the entries that are whole are kept, the others take their defaults");
    const std::string whole = std::string("<") + RootElement + "><" + BindingsElement + ">" + binds + "</" +
                              BindingsElement + ">" + others + "</" + RootElement + ">";
    document.reset();
    document.load_buffer(whole.data(), whole.size());
    // The first document's nodes went with the reset, so the old root handle can no longer be
    // used.
    root = document.document_element();
  } else if (std::string(root.name()) != RootElement) {
    warn(source, "the whole file", "its first element is " + quotedValue(root.name()) + ", not <" + RootElement + ">",
         "using the default settings");
    return settings;
  }
  warnUnknownEntries(root, source);

  settings.Config.Bindings = readBindings(root.child(BindingsElement), source);
  // Needs the bindings from the step before. It reads them through a reference into the same
  // settings, which holds because it changes only Pause and PadPause.
  readPause(root.child(BindingsElement), settings.Config.Bindings, source, settings);
  const SGameSettings defaults = defaultSettings();
  for (const SSettingRow& row : settingRows()) {
    // pugixml gives a null attribute when the element or the attribute is missing. Such a setting
    // keeps its default without a Warning, so a file from before a setting existed reads quietly.
    const pugi::xml_attribute attribute = root.child(row.Element).attribute(row.Attribute);
    if (!attribute || row.Read(attribute.value(), settings))
      continue;
    // Read stored nothing, so the settings still hold the default that Write puts into words here.
    warn(source, std::string(row.Element) + " " + row.Attribute + " " + quotedValue(attribute.value()),
         "expected " + row.Expected(), "using " + row.Write(defaults));
  }
  return settings;
}

void logWarnings(const std::vector<std::string>& warnings) {
  for (const std::string& warning : warnings)
    cvn::Logger::log(cvn::Warning) << warning;
}

} // namespace

SSettingsReading settingsReading(const std::string& text, const std::string& source) {
  // Collects without logging, so that the caller decides whether the Warnings are logged, shown or
  // added to first.
  SWarnings warnings{source, {}};
  SSettingsReading reading;
  reading.Settings = settingsOf(text, warnings);
  reading.Warnings = warnings.Texts;
  return reading;
}

SGameSettings settingsFromXml(const std::string& text, const std::string& source) {
  const SSettingsReading reading = settingsReading(text, source);
  logWarnings(reading.Warnings);
  return reading.Settings;
}

SSettingsReading readSettingsFile(const std::filesystem::path& file) {
  const std::string source = file.string();
  const SFileText read = readFileText(file, MaxSettingsFileSize);
  SSettingsReading reading;
  reading.Settings = defaultSettings();
  // At a first start there is no file, which is no reason for a Warning.
  if (read.State == SFileText::Missing)
    return reading;
  if (read.State != SFileText::Read) {
    reading.Warnings.push_back(source + ": the whole file: " + unreadableProblem(read, "settings file") +
                               "; using the default settings");
    return reading;
  }
  return settingsReading(read.Text, source);
}

SGameSettings readSettings(const std::filesystem::path& file) {
  const SSettingsReading reading = readSettingsFile(file);
  logWarnings(reading.Warnings);
  return reading.Settings;
}

SSettingsReading loadSettings(const std::filesystem::path& file, std::time_t now) {
  // Comes before the reading and tidies up after earlier runs; runStart is passed so that age is
  // judged from this run's start.
  for (const std::filesystem::path& removed : removeStaleTemporaries(file, runStart()))
    cvn::Logger::log(cvn::Notice) << "Removed " << removed.string() << ", left by a write that did not finish";
  SSettingsReading reading = readSettingsFile(file);
  // The next save replaces the file, so what could not be read would be gone without this copy.
  // Its own Warning goes into the same list, which is why logging comes last.
  if (!reading.Warnings.empty())
    keepDamagedAside(file, now, reading.Warnings);
  logWarnings(reading.Warnings);
  return reading;
}

std::string settingsToXml(const SGameSettings& settings) {
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  pugi::xml_node root = document.append_child(RootElement);
  root.append_child(pugi::node_comment)
      .set_value(" Ivromel's settings, written by the options screen's Save. Keys are named as on that"
                 " screen without \"Key \" (left, space, q, f5, ...); graphics take effect at the next start. ");

  // Every slot the record holds, in slot order; the options screen holds all of them.
  pugi::xml_node bindings = root.append_child(BindingsElement);
  // Slots without an input are written as well, so that reading the file back does not give them
  // their defaults.
  for (const CBindCollectionPlayer::TBindMap::value_type& entry : settings.Config.Bindings.getBinds()) {
    pugi::xml_node bind = bindings.append_child(BindElement);
    bind.append_attribute("action") = actionName(entry.first.first).c_str();
    bind.append_attribute("slot") = entry.first.second;
    writeInput(bind, entry.second);
  }
  // The pause inputs go into the same element under their own action name, by which readBindings
  // skips them and readPause finds them. Both slots are written even when empty, for the same
  // reason as above.
  pugi::xml_node pause = bindings.append_child(BindElement);
  pause.append_attribute("action") = PauseActionName;
  pause.append_attribute("slot") = 0;
  writeInput(pause, settings.Pause);
  pugi::xml_node padPause = bindings.append_child(BindElement);
  padPause.append_attribute("action") = PauseActionName;
  padPause.append_attribute("slot") = 1;
  writeInput(padPause, settings.PadPause);

  for (const SSettingRow& row : settingRows()) {
    // Looks for the element that an earlier row made. The graphics rows are not all neighbours,
    // and a second graphics element would be ignored on reading.
    pugi::xml_node element = root.child(row.Element);
    if (!element)
      element = root.append_child(row.Element);
    element.append_attribute(row.Attribute) = row.Write(settings).c_str();
  }
  std::ostringstream text;
  // The encoding is given explicitly so that the bytes match the declaration written above.
  document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
  return text.str();
}

bool writeSettings(const std::filesystem::path& file, const SGameSettings& settings, std::string& error) {
  // The whole text exists before the file is touched, so building it cannot leave a partly written
  // file.
  return writeFileAtomically(file, settingsToXml(settings), error);
}
