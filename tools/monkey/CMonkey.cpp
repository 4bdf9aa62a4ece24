#include "CMonkey.h"

#include "corvane/text/WideText.h"

#include <IrrlichtDevice.h>

#include <cstdarg>

namespace monkey {

namespace {

using irr::EKEY_CODE;

struct SKey {
  EKEY_CODE Key;
  wchar_t Character;
};

//! The keys a player and a developer press: the debug keys, the menus' keys,
//! the default bindings' keys and some to type with.
const SKey Keys[] = {
    {irr::KEY_F1, 0},         {irr::KEY_F2, 0},       {irr::KEY_F3, 0},         {irr::KEY_F4, 0},
    {irr::KEY_F5, 0},         {irr::KEY_F6, 0},       {irr::KEY_F7, 0},         {irr::KEY_F8, 0},
    {irr::KEY_F9, 0},         {irr::KEY_F10, 0},      {irr::KEY_F11, 0},        {irr::KEY_ESCAPE, 0x1b},
    {irr::KEY_RETURN, L'\r'}, {irr::KEY_TAB, L'\t'},  {irr::KEY_SPACE, L' '},   {irr::KEY_BACK, 8},
    {irr::KEY_DELETE, 0x7f},  {irr::KEY_HOME, 0},     {irr::KEY_END, 0},        {irr::KEY_LEFT, 0},
    {irr::KEY_RIGHT, 0},      {irr::KEY_UP, 0},       {irr::KEY_DOWN, 0},       {irr::KEY_PRIOR, 0},
    {irr::KEY_NEXT, 0},       {irr::KEY_INSERT, 0},   {irr::KEY_LSHIFT, 0},     {irr::KEY_LCONTROL, 0},
    {irr::KEY_KEY_A, L'a'},   {irr::KEY_KEY_D, L'd'}, {irr::KEY_KEY_E, L'e'},   {irr::KEY_KEY_M, L'm'},
    {irr::KEY_KEY_Q, L'q'},   {irr::KEY_KEY_S, L's'}, {irr::KEY_KEY_W, L'w'},   {irr::KEY_KEY_Z, L'z'},
    {irr::KEY_KEY_X, L'x'},   {irr::KEY_KEY_C, L'c'}, {irr::KEY_KEY_V, L'v'},   {irr::KEY_KEY_1, L'1'},
    {irr::KEY_KEY_2, L'2'},   {irr::KEY_KEY_3, L'3'}, {irr::KEY_NUMPAD0, L'0'}, {irr::KEY_PLUS, L'+'},
    {irr::KEY_MINUS, L'-'},   {irr::KEY_COMMA, L','}, {irr::KEY_PERIOD, L'.'},  {irr::KEY_PAUSE, 0},
};

//! Lines a developer types into the console.
const char* const Commands[] = {
    "print('monkey')",
    "1+1",
    "x = (x or 0) + 1",
    "print(x)",
    "error('deliberate')",
    "print(string.rep('\xc3\xa9', 3))",
    "local t = {} for i = 1, 100 do t[i] = i end print(#t)",
    "a.b.c = 1",
    "return nil",
    "print(debug.traceback())",
    "print(1/0, -1/0, 0/0)",
    "for",
    "\xe6\xbc\xa2\xe5\xad\x97 = 1",
};

//! Pieces of text to type: ASCII, accents, other scripts, symbols beyond
//! the basic plane, and wide characters that are no character at all.
const wchar_t* const Words[] = {L"hello",
                                L"caf\u00e9",
                                L"na\u00efve \u00fcber",
                                L"\u6f22\u5b57",
                                L"\u0416\u0438\u0437\u043d\u044c",
                                L"\U0001F680",
                                L"<>&\"'",
                                L"\t",
                                L"  ",
                                L"0123456789"};
const wchar_t Invalid[] = {static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0xDFFF), static_cast<wchar_t>(0x110000),
                           static_cast<wchar_t>(-23), static_cast<wchar_t>(0xFFFE)};

const irr::s32 WindowWidth = 800;
const irr::s32 WindowHeight = 600;

} // namespace

std::uint64_t CRandom::next() {
  std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

CMonkey::CMonkey(irr::IrrlichtDevice* device, std::uint64_t seed, std::FILE* journal)
    : _device(device), _random(seed), _journal(journal) {}

void CMonkey::note(const char* format, ...) {
  if (!_journal)
    return;
  std::fprintf(_journal, "%u ", _frame);
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(_journal, format, arguments);
  va_end(arguments);
  std::fputc('\n', _journal);
}

void CMonkey::send(const irr::SEvent& event) {
  ++_sent;
  _device->postEventFromUser(event);
}

void CMonkey::key(EKEY_CODE key, wchar_t character, bool down, bool shift, bool control) {
  note("key %d char %#x %s%s%s", static_cast<int>(key), static_cast<unsigned>(character), down ? "down" : "up",
       shift ? " shift" : "", control ? " control" : "");
  irr::SEvent event;
  event.EventType = irr::EET_KEY_INPUT_EVENT;
  event.KeyInput.Key = key;
  event.KeyInput.Char = character;
  event.KeyInput.PressedDown = down;
  event.KeyInput.Shift = shift;
  event.KeyInput.Control = control;
  send(event);
}

void CMonkey::tap(EKEY_CODE code, wchar_t character, bool shift, bool control) {
  key(code, character, true, shift, control);
  key(code, character, false, shift, control);
}

void CMonkey::type(const std::wstring& text) {
  for (wchar_t c : text)
    tap(irr::KEY_KEY_A, c);
}

void CMonkey::mouse(irr::EMOUSE_INPUT_EVENT kind, irr::s32 x, irr::s32 y, irr::f32 wheel) {
  note("mouse %d at %d %d wheel %g", static_cast<int>(kind), x, y, static_cast<double>(wheel));
  switch (kind) {
  case irr::EMIE_LMOUSE_PRESSED_DOWN:
    _buttons |= irr::EMBSM_LEFT;
    break;
  case irr::EMIE_RMOUSE_PRESSED_DOWN:
    _buttons |= irr::EMBSM_RIGHT;
    break;
  case irr::EMIE_MMOUSE_PRESSED_DOWN:
    _buttons |= irr::EMBSM_MIDDLE;
    break;
  case irr::EMIE_LMOUSE_LEFT_UP:
    _buttons &= ~irr::EMBSM_LEFT;
    break;
  case irr::EMIE_RMOUSE_LEFT_UP:
    _buttons &= ~irr::EMBSM_RIGHT;
    break;
  case irr::EMIE_MMOUSE_LEFT_UP:
    _buttons &= ~irr::EMBSM_MIDDLE;
    break;
  default:
    break;
  }
  // The pointer goes there too, so that what asks the cursor sees it.
  _pointer = irr::core::position2di(x, y);
  _device->getCursorControl()->setPosition(x, y);
  irr::SEvent event;
  event.EventType = irr::EET_MOUSE_INPUT_EVENT;
  event.MouseInput.Event = kind;
  event.MouseInput.X = x;
  event.MouseInput.Y = y;
  event.MouseInput.Wheel = wheel;
  event.MouseInput.Shift = false;
  event.MouseInput.Control = false;
  event.MouseInput.ButtonStates = _buttons;
  send(event);
}

std::wstring CMonkey::randomText() {
  std::wstring text;
  const std::uint32_t pieces = 1 + _random.below(4);
  for (std::uint32_t i = 0; i < pieces; ++i) {
    if (_random.chance(10))
      text += Invalid[_random.below(sizeof Invalid / sizeof Invalid[0])];
    else
      text += Words[_random.below(sizeof Words / sizeof Words[0])];
  }
  return text;
}

std::string CMonkey::randomClipboardBytes() {
  switch (_random.below(4)) {
  case 0:
    return "copied elsewhere";
  case 1:
    return "caf\xc3\xa9 \xe6\xbc\xa2\xe5\xad\x97"; // UTF-8
  case 2:
    return "caf\xe9"; // Latin-1, as the X selection's STRING is
  default: {
    std::string bytes;
    const std::uint32_t length = 1 + _random.below(24);
    for (std::uint32_t i = 0; i < length; ++i)
      bytes += static_cast<char>(1 + _random.below(255));
    return bytes;
  }
  }
}

void CMonkey::releaseHeldKeys(std::uint32_t frame) {
  for (std::size_t i = 0; i < _held.size();) {
    if (_held[i].ReleaseFrame <= frame) {
      key(_held[i].Key, _held[i].Character, false, false, false);
      _held[i] = _held.back();
      _held.pop_back();
    } else {
      ++i;
    }
  }
}

unsigned CMonkey::play(std::uint32_t frame) {
  _frame = frame;
  _sent = 0;
  releaseHeldKeys(frame);
  if (!_random.chance(60))
    return _sent;

  const std::uint32_t roll = _random.below(1000);
  const irr::s32 x = static_cast<irr::s32>(_random.below(WindowWidth));
  const irr::s32 y = static_cast<irr::s32>(_random.below(WindowHeight));
  if (roll < 250) {
    mouse(irr::EMIE_MOUSE_MOVED, x, y);
  } else if (roll < 450) {
    mouse(irr::EMIE_LMOUSE_PRESSED_DOWN, x, y);
    if (_random.chance(20)) // a drag
      mouse(irr::EMIE_MOUSE_MOVED, static_cast<irr::s32>(_random.below(WindowWidth)),
            static_cast<irr::s32>(_random.below(WindowHeight)));
    mouse(irr::EMIE_LMOUSE_LEFT_UP, _pointer.X, _pointer.Y);
  } else if (roll < 480) {
    mouse(irr::EMIE_RMOUSE_PRESSED_DOWN, x, y);
    mouse(irr::EMIE_RMOUSE_LEFT_UP, x, y);
  } else if (roll < 490) {
    mouse(irr::EMIE_MMOUSE_PRESSED_DOWN, x, y);
    mouse(irr::EMIE_MMOUSE_LEFT_UP, x, y);
  } else if (roll < 520) {
    mouse(irr::EMIE_MOUSE_WHEEL, _pointer.X, _pointer.Y, _random.chance(50) ? 1.0f : -1.0f);
  } else if (roll < 720) {
    const SKey& k = Keys[_random.below(sizeof Keys / sizeof Keys[0])];
    if (_random.chance(30)) { // held for a while: flying, turning, shooting
      key(k.Key, k.Character, true, false, false);
      _held.push_back({k.Key, k.Character, frame + 1 + _random.below(60)});
    } else {
      tap(k.Key, k.Character, _random.chance(10), _random.chance(5));
    }
  } else if (roll < 730) {
    tap(irr::KEY_F12, 0); // a screenshot
  } else if (roll < 810) {
    type(randomText());
  } else if (roll < 860) {
    // A command in the console: open or close it, type, run.
    tap(irr::KEY_F1, 0);
    type(cvn::toWide(Commands[_random.below(sizeof Commands / sizeof Commands[0])]));
    tap(irr::KEY_RETURN, L'\r');
  } else if (roll < 900) {
    tap(irr::KEY_KEY_A, L'a', false, true);
    tap(irr::KEY_KEY_C, L'c', false, true);
  } else if (roll < 940) {
    tap(irr::KEY_KEY_V, L'v', false, true);
  } else if (roll < 960) {
    tap(irr::KEY_KEY_X, L'x', false, true);
  } else {
    // Another program copies something.
    const std::string bytes = randomClipboardBytes();
    std::string shown;
    for (unsigned char c : bytes) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02x", c);
      shown += hex;
    }
    note("clipboard %s", shown.c_str());
    _device->getOSOperator()->copyToClipboard(bytes.c_str());
  }
  return _sent;
}

} // namespace monkey
