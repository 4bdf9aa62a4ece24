#ifndef IVROMEL_TOOLS_MONKEY_CMONKEY_H
#define IVROMEL_TOOLS_MONKEY_CMONKEY_H

#include <IrrlichtDevice.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Attacks.h"
#include "Random.h"

namespace monkey {

//! Plays a user at the keyboard and mouse of the game's window: every frame
//! it may move or click the mouse anywhere in the window, press, hold and
//! release keys (F1 to F12, Escape, Return, letters, arrows, ...), type text
//! beyond ASCII and commands in the console, copy, cut and paste, and put
//! text of other programs into the clipboard. Events go through the device
//! as the window system's would, and each is written to the journal first.
//!
//! The attacks beyond that (EAttack) draw from a generator of their own: the
//! window resized through its X window, Lua and UTF-8 typed and pasted into
//! the console, the menu's "Play" pressed for a level file written at
//! random or for the damaged data to load. Without them a seed plays as it
//! always did.
class CMonkey {
public:
  CMonkey(irr::IrrlichtDevice* device, std::uint64_t seed, std::FILE* journal, unsigned attacks = AttackInput,
          bool knownCases = false);

  //! The input of one frame; returns the number of events sent.
  unsigned play(std::uint32_t frame);

private:
  void key(irr::EKEY_CODE key, wchar_t character, bool down, bool shift, bool control);
  void tap(irr::EKEY_CODE key, wchar_t character, bool shift = false, bool control = false);
  void type(const std::wstring& text);
  void mouse(irr::EMOUSE_INPUT_EVENT kind, irr::s32 x, irr::s32 y, irr::f32 wheel = 0);
  void releaseHeldKeys(std::uint32_t frame);
  void playInput();
  void attackWindow();
  void attackConsole();
  void pressPlay();
  void resize(irr::u32 width, irr::u32 height);
  void typeBytes(const std::string& bytes);
  void paste(const std::string& bytes);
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
  CRandom _attack;
  std::FILE* _journal;
  unsigned _attacks;
  bool _knownCases;
  irr::core::dimension2di _windowSize{800, 600};
  std::uint32_t _restoreFrame = 0;
  irr::core::dimension2du _driverSize{800, 600};
  std::uint32_t _frame = 0;
  unsigned _sent = 0;
  irr::u32 _buttons = 0;
  irr::core::position2di _pointer{400, 300};
  std::vector<SHeldKey> _held;
};

} // namespace monkey

#endif
