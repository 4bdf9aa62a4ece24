/*
 * Plays a reproducible stream of random input and attacks against a running Irrlicht game. For
 * each frame, play() first releases keys that are due, then runs the attacks whose flags are set,
 * and ordinary input last. Key and mouse events go through send(), which counts them and posts
 * them to the device; window resizes and clipboard changes act on the system directly. Ordinary
 * input draws from _random and the attacks from _attack, so the order and number of draws are part
 * of what a seed means. The journal records what was done under the frame's number.
 */
#include "CMonkey.h"

#include "corvane/text/WideText.h"
#include "GuiIds.h"
#include "LuaWriter.h"

#include <IGUIElement.h>
#include <IGUIEnvironment.h>
#include <IrrlichtDevice.h>

#include <cstdarg>
#include <dlfcn.h>

namespace monkey {

namespace {

using irr::EKEY_CODE;

// A key code with the character its event carries; 0 stands for keys that type nothing.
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
// Both ends of the surrogate range, the first value past Unicode, a negative value and a
// noncharacter. 0x110000 fits only because wchar_t has 32 bits on Linux.
const wchar_t Invalid[] = {static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0xDFFF), static_cast<wchar_t>(0x110000),
                           static_cast<wchar_t>(-23), static_cast<wchar_t>(0xFFFE)};

// The area ordinary input aims at while resizing is off, and the size a huge window is brought
// back to.
const irr::s32 WindowWidth = 800;
const irr::s32 WindowHeight = 600;

} // namespace

// Both generators come from the one seed, but the attacks get a stream of their own, so that their
// draws do not shift those of ordinary input.
CMonkey::CMonkey(irr::IrrlichtDevice* device, std::uint64_t seed, std::FILE* journal, unsigned attacks, bool knownCases)
    : _device(device), _random(seed), _attack(streamSeed(seed, 1)), _journal(journal), _attacks(attacks),
      _knownCases(knownCases) {}

// Writes one line led by the frame number, with printf formatting; without a journal it does
// nothing.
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

// The count goes up before posting and is what play() returns for the frame.
void CMonkey::send(const irr::SEvent& event) {
  ++_sent;
  _device->postEventFromUser(event);
}

void CMonkey::key(EKEY_CODE key, wchar_t character, bool down, bool shift, bool control) {
  // Noted before the event is posted, so the line is already written to the stream if handling the
  // event never returns.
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

// Press and release fall in the same frame; keys that stay down longer go through _held instead.
void CMonkey::tap(EKEY_CODE code, wchar_t character, bool shift, bool control) {
  key(code, character, true, shift, control);
  key(code, character, false, shift, control);
}

// Every character is sent under the key code of A, so the text is carried by the event's character
// alone and a receiver that goes by key codes sees only A.
void CMonkey::type(const std::wstring& text) {
  for (wchar_t c : text)
    tap(irr::KEY_KEY_A, c);
}

void CMonkey::mouse(irr::EMOUSE_INPUT_EVENT kind, irr::s32 x, irr::s32 y, irr::f32 wheel) {
  note("mouse %d at %d %d wheel %g", static_cast<int>(kind), x, y, static_cast<double>(wheel));
  // The button state changes before the event is built, so a press already includes its own button
  // and a release no longer does. With the right button held, a left press reports both.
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

// Joins one to four pieces, so valid words and invalid characters can stand next to each other in
// one text.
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
    // Values run from 1 to 255: the result is handed on as a C string, which a zero byte would cut
    // short.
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
      // The last entry fills the gap and i stays put, so the moved entry is checked next. Order in
      // _held does not matter, since each entry has its own release frame.
      _held[i] = _held.back();
      _held.pop_back();
    } else {
      ++i;
    }
  }
}

// Returns the number of key and mouse events sent in this frame, including the releases of held
// keys. Resizes and clipboard changes are not counted.
unsigned CMonkey::play(std::uint32_t frame) {
  _frame = frame;
  _sent = 0;
  // Runs whatever the flags are and before anything new is pressed, so a key comes up in the first
  // played frame at or after its release frame.
  releaseHeldKeys(frame);
  if (_attacks & AttackResize)
    attackWindow();
  if (_attacks & AttackConsole)
    attackConsole();
  // Damaged data shows when a level loads its models, sounds and pictures.
  if (_attacks & (AttackLevels | AttackData))
    pressPlay();
  if (_attacks & AttackInput)
    playInput();
  return _sent;
}

void CMonkey::playInput() {
  // Many frames pass without new input, though keys pressed earlier can still be held.
  if (!_random.chance(60))
    return;

  // The window's size unless it is resized: the same seed gives the same input as before resizing came in.
  const irr::s32 width = (_attacks & AttackResize) ? _windowSize.Width : WindowWidth;
  const irr::s32 height = (_attacks & AttackResize) ? _windowSize.Height : WindowHeight;
  // The roll picks the action by its share of 1000: below 250 is a move (25 %), 250 to 449 a left
  // click or drag (20 %), and 500 falls in 490 to 519, the wheel (3 %). Widening one band narrows
  // its neighbour and changes what a seed plays.
  const std::uint32_t roll = _random.below(1000);
  // Drawn even for rolls that need no position. Moving these draws into the branches would shift
  // every later draw of the same seed.
  const irr::s32 x = static_cast<irr::s32>(_random.below(width));
  const irr::s32 y = static_cast<irr::s32>(_random.below(height));
  if (roll < 250) {
    mouse(irr::EMIE_MOUSE_MOVED, x, y);
  } else if (roll < 450) {
    mouse(irr::EMIE_LMOUSE_PRESSED_DOWN, x, y);
    if (_random.chance(20)) // a drag
      mouse(irr::EMIE_MOUSE_MOVED, static_cast<irr::s32>(_random.below(width)),
            static_cast<irr::s32>(_random.below(height)));
    // Released where the pointer is now: at the drag's end, or still at x, y when there was no
    // drag.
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
      // Held for 1 to 60 frames: pressed in frame 100, the key comes up in frame 101 at the
      // earliest and 160 at the latest.
      _held.push_back({k.Key, k.Character, _frame + 1 + _random.below(60)});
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
    // Select all, then copy, so that a later paste has text from the game itself to insert.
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
    // Taken as unsigned, since a negative char would be widened and print as ffffffe9 instead of
    // e9.
    for (unsigned char c : bytes) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02x", c);
      shown += hex;
    }
    note("clipboard %s", shown.c_str());
    // Sets the clipboard without any event, so the game meets these bytes only when something
    // pastes.
    _device->getOSOperator()->copyToClipboard(bytes.c_str());
  }
}

namespace {

//! The code points a key event would carry for these bytes: each valid
//! sequence as its code point, each byte of an invalid one as itself
//! (Latin-1) or as a lone surrogate, as some window systems pass them on.
std::wstring wideOf(const std::string& bytes, CRandom& random) {
  std::wstring text;
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so two bytes; 0xE6 >> 4 is 14, so
    // three. A stray continuation byte matches nothing and gets 0, which marks it invalid.
    const std::size_t length = lead < 0x80         ? 1
                               : (lead >> 5) == 6  ? 2
                               : (lead >> 4) == 14 ? 3
                               : (lead >> 3) == 30 ? 4
                                                   : 0;
    bool valid = length > 0 && i + length <= bytes.size();
    // Keeps the lead's payload bits; each continuation byte then adds six. For C3 A9, 0xC3 & 0x1F
    // is 3, and (3 << 6) | 0x29 makes 0xE9.
    std::uint32_t code = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
    for (std::size_t k = 1; valid && k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    if (valid) {
      text += static_cast<wchar_t>(code);
      i += length;
    } else {
      // Only this one byte is consumed, so decoding picks up again at the next. 0xFF becomes
      // either 0xFF or 0xDCFF.
      text += static_cast<wchar_t>(random.chance(50) ? lead : 0xDC00 | lead);
      ++i;
    }
  }
  return text;
}

// An element's own flag is not enough, as a visible button may sit in a hidden menu, so every
// ancestor is asked as well. A null element counts as shown; callers test for null first.
bool shown(irr::gui::IGUIElement* element) {
  for (; element; element = element->getParent())
    if (!element->isVisible())
      return false;
  return true;
}

using XResizeWindowFunction = int (*)(void*, unsigned long, unsigned, unsigned);

} // namespace

void CMonkey::resize(irr::u32 width, irr::u32 height) {
  const irr::video::SExposedVideoData& video = _device->getVideoDriver()->getExposedVideoData();
  // The library's own X client: its event loop sees the ConfigureNotify and
  // resizes the driver (IVideoDriver::OnResize) as for a user's resize.
  static const auto resizeWindow = reinterpret_cast<XResizeWindowFunction>(dlsym(RTLD_DEFAULT, "XResizeWindow"));
  if (!resizeWindow || !video.OpenGLLinux.X11Display || !video.OpenGLLinux.X11Window) {
    note("resize %u %u: no X window", width, height);
    return;
  }
  note("resize %u %u", width, height);
  resizeWindow(video.OpenGLLinux.X11Display, static_cast<unsigned long>(video.OpenGLLinux.X11Window), width, height);
  // The size asked for, not one confirmed by the window system. playInput() spreads its positions
  // over it from now on.
  _windowSize = irr::core::dimension2di(static_cast<irr::s32>(width), static_cast<irr::s32>(height));
}

void CMonkey::attackWindow() {
  // A resize reaches the driver only later, through its event loop, so the size it really took is
  // noted in the frame where it first shows.
  const irr::core::dimension2du screen = _device->getVideoDriver()->getScreenSize();
  if (screen != _driverSize) {
    note("driver's screen %u %u", screen.Width, screen.Height);
    _driverSize = screen;
  }
  // 0 means that no restore is pending. After a huge size it lies 5 to 44 frames ahead, and
  // another resize in between does not cancel it.
  if (_restoreFrame && _frame >= _restoreFrame) {
    _restoreFrame = 0;
    resize(WindowWidth, WindowHeight);
    return;
  }
  // Both draws must succeed, which makes resizes rarer than one draw alone would. The second is
  // made only after the first has succeeded.
  if (!_attack.chance(1) || !_attack.chance(40))
    return;
  irr::u32 width = 0, height = 0;
  // The first six cases have one chance in eight each; the default covers 6 and 7, so arbitrary
  // sizes come up twice as often as any special one.
  switch (_attack.below(8)) {
  case 0:
    width = height = 1;
    break;
  case 1:
    width = 1;
    height = 1 + _attack.below(4096);
    break;
  case 2:
    width = 1 + _attack.below(4096);
    height = 1;
    break;
  case 3:
    width = height = 4096;
    break;
  case 4:
    // Tiny but not degenerate: each side is 2 to 16 pixels.
    width = 2 + _attack.below(15);
    height = 2 + _attack.below(15);
    break;
  case 5:
    width = WindowWidth;
    height = WindowHeight;
    break;
  default:
    width = 1 + _attack.below(4096);
    height = 1 + _attack.below(4096);
    break;
  }
  resize(width, height);
  // A huge window makes every frame slow on a software renderer: not for long.
  if (static_cast<std::uint64_t>(width) * height > 1024u * 1024u)
    _restoreFrame = _frame + 5 + _attack.below(40);
}

namespace {

//! The bytes in hexadecimal, two digits each, for the journal.
std::string hexOf(const std::string& bytes) {
  std::string shown;
  for (unsigned char c : bytes) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02x", c);
    shown += hex;
  }
  return shown;
}

} // namespace

void CMonkey::typeBytes(const std::string& bytes) {
  // The original bytes are noted because the key lines that follow show only the characters they
  // were turned into.
  note("console types %s", hexOf(bytes).c_str());
  for (wchar_t c : wideOf(bytes, _attack))
    tap(irr::KEY_KEY_A, c);
}

// Replaces the clipboard and sends Ctrl+V, so a text of any length arrives at once with two key
// events, where typing sends two per character.
void CMonkey::paste(const std::string& bytes) {
  note("console pastes %s", hexOf(bytes).c_str());
  _device->getOSOperator()->copyToClipboard(bytes.c_str());
  tap(irr::KEY_KEY_V, L'v', false, true);
}

void CMonkey::attackConsole() {
  if (!_attack.chance(3))
    return;
  irr::gui::IGUIElement* root = _device->getGUIEnvironment()->getRootGUIElement();
  irr::gui::IGUIElement* console = root->getElementFromId(NGuiId::Console, true);
  // There is nothing to attack while the GUI holds no console element.
  if (!console)
    return;
  if (!shown(console)) {
    // F1 is handled while it is being posted, so the check after it already sees whether the
    // console opened.
    tap(irr::KEY_F1, 0);
    if (!shown(console))
      return; // a modal window, say, keeps the key
  }
  // What the entry line holds goes, as a user selects it all and types over it.
  if (_attack.chance(90))
    tap(irr::KEY_KEY_A, L'a', false, true);
  // Typed Lua takes four of ten draws and pasting two; single bytes of text, long lines, editing
  // keys and broken Lua take one each.
  switch (_attack.below(10)) {
  case 0:
  case 1:
  case 2:
  case 3:
    typeBytes(randomLua(_attack, _knownCases));
    break;
  case 4:
    typeBytes(randomUtf8(_attack, 80));
    break;
  case 5: { // a very long line
    std::string line = _attack.chance(50) ? randomLua(_attack, _knownCases) : randomUtf8(_attack, 200);
    // The limit is drawn anew on each pass, between 2000 and 7999, so the line has at least 2000
    // bytes when the loop ends and cannot grow further once it has 7999.
    while (line.size() < 2000 + _attack.below(6000))
      line += _attack.chance(50) ? " " + randomLua(_attack, _knownCases) : randomUtf8(_attack, 200);
    if (_attack.chance(50))
      typeBytes(line);
    else
      paste(line);
    break;
  }
  case 6:
  case 7:
    paste(_attack.chance(50) ? randomLua(_attack, _knownCases) : randomUtf8(_attack, 300));
    break;
  case 8: { // the entry line's keys: history, scrolling, editing
    const EKEY_CODE keys[] = {irr::KEY_UP,  irr::KEY_DOWN, irr::KEY_PRIOR,  irr::KEY_NEXT, irr::KEY_HOME,
                              irr::KEY_END, irr::KEY_BACK, irr::KEY_DELETE, irr::KEY_LEFT, irr::KEY_RIGHT};
    for (std::uint32_t i = 1 + _attack.below(20); i > 0; --i) {
      const EKEY_CODE code = _attack.pick(keys);
      // Backspace and Delete carry the same characters as in Keys; the other keys here type
      // nothing.
      tap(code, code == irr::KEY_BACK ? 8 : code == irr::KEY_DELETE ? 0x7f : 0, _attack.chance(20), _attack.chance(20));
    }
    break;
  }
  default: // Lua with an invalid sequence inside
    typeBytes(randomLua(_attack, _knownCases) + randomUtf8(_attack, 8) + randomLua(_attack, _knownCases));
    break;
  }
  // When Return is left out, the text stays in the entry line and may be there for a later attack
  // to add to.
  if (_attack.chance(90))
    tap(irr::KEY_RETURN, L'\r');
  // Asked again because F1 toggles: if the console has closed meanwhile, the key would open it.
  if (_attack.chance(30) && shown(console))
    tap(irr::KEY_F1, 0);
}

void CMonkey::pressPlay() {
  if (!_attack.chance(2))
    return;
  irr::gui::IGUIElement* root = _device->getGUIEnvironment()->getRootGUIElement();
  irr::gui::IGUIElement* play = root->getElementFromId(NGuiId::MenuPlay, true);
  // The null test has to come first, as shown() returns true for null and isEnabled() needs an
  // element.
  if (!play || !shown(play) || !play->isEnabled())
    return;
  note("press Play");
  const irr::core::position2di at = play->getAbsolutePosition().getCenter();
  // Real mouse events at the button's centre, so the click takes the same path through the GUI as
  // a user's, with the pointer arriving before the press.
  mouse(irr::EMIE_MOUSE_MOVED, at.X, at.Y);
  mouse(irr::EMIE_LMOUSE_PRESSED_DOWN, at.X, at.Y);
  mouse(irr::EMIE_LMOUSE_LEFT_UP, at.X, at.Y);
}

} // namespace monkey
