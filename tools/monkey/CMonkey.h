#ifndef MONKEY_CMONKEY_H
#define MONKEY_CMONKEY_H

#include <IrrlichtDevice.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace monkey {

//! A small seeded generator (splitmix64): the same seed gives the same
//! inputs on every machine and with every standard library.
class CRandom {
public:
  explicit CRandom(std::uint64_t seed) : _state(seed) {}
  std::uint64_t next();
  //! A number in [0, bound).
  std::uint32_t below(std::uint32_t bound) { return bound ? static_cast<std::uint32_t>(next() % bound) : 0; }
  bool chance(std::uint32_t percent) { return below(100) < percent; }

private:
  std::uint64_t _state;
};

//! Plays a user at the keyboard and mouse of the game's window: every frame
//! it may move or click the mouse anywhere in the window, press, hold and
//! release keys (F1 to F12, Escape, Return, letters, arrows, ...), type text
//! beyond ASCII and commands in the console, copy, cut and paste, and put
//! text of other programs into the clipboard. Events go through the device
//! as the window system's would, and each is written to the journal first.
class CMonkey {
public:
  CMonkey(irr::IrrlichtDevice* device, std::uint64_t seed, std::FILE* journal);

  //! The input of one frame; returns the number of events sent.
  unsigned play(std::uint32_t frame);

private:
  void key(irr::EKEY_CODE key, wchar_t character, bool down, bool shift, bool control);
  void tap(irr::EKEY_CODE key, wchar_t character, bool shift = false, bool control = false);
  void type(const std::wstring& text);
  void mouse(irr::EMOUSE_INPUT_EVENT kind, irr::s32 x, irr::s32 y, irr::f32 wheel = 0);
  void releaseHeldKeys(std::uint32_t frame);
  std::wstring randomText();
  std::string randomClipboardBytes();
  void note(const char* format, ...);
  void send(const irr::SEvent& event);

  struct SHeldKey {
    irr::EKEY_CODE Key;
    wchar_t Character;
    std::uint32_t ReleaseFrame;
  };

  irr::IrrlichtDevice* _device;
  CRandom _random;
  std::FILE* _journal;
  std::uint32_t _frame = 0;
  unsigned _sent = 0;
  irr::u32 _buttons = 0;
  irr::core::position2di _pointer{400, 300};
  std::vector<SHeldKey> _held;
};

} // namespace monkey

#endif
