#ifndef IVROMEL_LEVELS_CLEVELHUD_H
#define IVROMEL_LEVELS_CLEVELHUD_H

#include "levels/CombatTypes.h"

#include <IGUIFont.h>
#include <IVideoDriver.h>

#include <string>
#include <vector>

//! What the HUD shows, read from the level every frame.
struct SHudValues {
  irr::s32 Life = 0;
  irr::s32 MaxLife = 1;
  irr::s32 Points = 0;
  irr::s32 Kills = 0;
  irr::s32 Lives = 0;
  irr::s32 Missiles = 0;
  //! Gun heat from 0 to 100.
  irr::f32 Heat = 0.f;
  bool Overheated = false;
  std::wstring LevelName;
  irr::u32 LevelNumber = 1;
  irr::u32 Wave = 0;
  irr::u32 WaveCount = 0;
  //! A message across the middle of the screen ("" for none) and how much of it shows (0 to 1).
  std::wstring Banner;
  irr::f32 BannerAlpha = 0.f;
  //! Reddens the life bar after a hit (0 to 1).
  irr::f32 Hurt = 0.f;
  //! Blinks the life bar while the craft cannot be hurt.
  bool Shielded = false;
  irr::u32 TimeMs = 0;
  //! The enemies in the field, kind by kind (row by row of the kind table).
  std::vector<irr::u32> Enemies;
  //! The gun's level, 1 to MaxWeapon (pickups raise it).
  irr::u32 Weapon = 1;
  irr::u32 MaxWeapon = 1;
  //! What is left of the boss's life, 0 to 1, under a bar of its own at the top; below 0 while
  //! no boss is in the field.
  irr::f32 BossLife = -1.f;
};

//! The enemies of a combat counted kind by kind, for SHudValues::Enemies.
std::vector<irr::u32> enemiesByKind(const std::vector<SEnemy>& enemies);

class CLevelFlow;
//! What a level flow and its combat show as they stand: the craft's life, gun and missiles, the
//! score, the lives, the level's name and wave, the banner and the enemies. The level's number,
//! the hurt glow, the gun's level and the boss's bar are the caller's to give.
SHudValues hudValuesOf(const CLevelFlow& flow);

//! The head-up display of a level, in the game's font: the life bar (through the life-bar
//! shader on drivers that have it, a cropped image on the others), the gun heat, the lives and
//! missiles left, the gun's level, the score and the kills, the level and its wave, the enemies
//! left by kind, the boss's life and a banner.
class CLevelHud {
public:
  //! The images and the material the level loaded, and its font ("images/hud.xml", or the
  //! GUI's built-in font when that cannot be loaded).
  void setup(irr::video::IVideoDriver* driver, irr::gui::IGUIFont* font, irr::video::ITexture* lifeBar,
             irr::video::ITexture* pictogram, irr::s32 lifeBarMaterial);
  void draw(const SHudValues& values);

  //! Where the life bar is drawn on the screen.
  irr::core::recti lifeBarRect() const;

private:
  void drawLifeBar(const SHudValues& values);
  //! The part [0, fraction] of the bar's image, in colour.
  void drawBarImage(const irr::core::recti& where, irr::f32 fraction, irr::video::SColor colour);
  void drawHeat(const SHudValues& values);
  void drawBossLife(const SHudValues& values);
  void text(const std::wstring& text, irr::s32 x, irr::s32 y, irr::video::SColor colour, bool alignRight = false,
            bool centre = false);

  irr::video::IVideoDriver* _driver = nullptr;
  irr::gui::IGUIFont* _font = nullptr;
  irr::video::ITexture* _lifeBar = nullptr;
  irr::video::ITexture* _pictogram = nullptr;
  irr::s32 _lifeBarMaterial = -1;
};

#endif
