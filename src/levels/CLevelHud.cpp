/*
 * Draws the level's heads-up display with the Irrlicht driver, from a plain SHudValues.
 * hudValuesOf gathers what the flow and its combat know, and draw lays it out afresh on each call.
 * Positions on the left and the place of the boss bar follow from lifeBarRect, so a life bar
 * picture of another size moves them along. The text passes through one helper that aligns it and
 * adds a shadow, and the life bar can be drawn plainly or through a shader material.
 */
#include "levels/CLevelHud.h"

#include "corvane/text/WideText.h"
#include "levels/CLevelFlow.h"
#include "levels/EnemyKinds.h"

#include <IGUIFont.h>
#include <IVideoDriver.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

using irr::video::SColor;

const irr::s32 Margin = 12;
const irr::s32 PictogramSize = 32;
const irr::s32 HeatHeight = 8;
const SColor White(255, 255, 255, 255);
const SColor Shadow(200, 0, 0, 0);
const SColor Dim(255, 70, 70, 70);
const SColor Label(255, 180, 200, 220);
const SColor Warm(255, 255, 210, 80);
const SColor Hot(255, 255, 60, 40);
const SColor Panel(110, 0, 0, 0);
const SColor WeaponLit(255, 255, 170, 40);
const SColor BossFull(255, 230, 40, 60), BossLow(255, 255, 150, 40);

// getInterpolated gives its own colour at 1 and the other at 0, so calling it on b makes t run
// from a to b.
SColor mix(const SColor& a, const SColor& b, irr::f32 t) { return b.getInterpolated(a, std::clamp(t, 0.f, 1.f)); }

// Pads with zeros on the left: 1250 with 7 digits gives 0001250, so the score keeps its width as
// it grows.
std::wstring number(irr::s32 value, int digits) {
  wchar_t text[32];
  std::swprintf(text, 32, L"%0*d", digits, value);
  return text;
}

} // namespace

// The pointers are stored without a grab, so the caller keeps the objects alive while the HUD
// draws. A negative lifeBarMaterial chooses the plain 2D path in drawBarImage.
void CLevelHud::setup(irr::video::IVideoDriver* driver, irr::gui::IGUIFont* font, irr::video::ITexture* lifeBar,
                      irr::video::ITexture* pictogram, irr::s32 lifeBarMaterial) {
  _driver = driver;
  _font = font;
  _lifeBar = lifeBar;
  _pictogram = pictogram;
  _lifeBarMaterial = lifeBarMaterial;
}

// The default size keeps the layout standing without a texture, since the heat bar, the text and
// the boss bar are placed from this rectangle. With 256 by 32 it runs from (50, 12) to (306, 44).
irr::core::recti CLevelHud::lifeBarRect() const {
  const irr::core::dimension2du size = _lifeBar ? _lifeBar->getOriginalSize() : irr::core::dimension2du(256, 32);
  const irr::s32 x = Margin + PictogramSize + 6;
  return irr::core::recti(x, Margin, x + static_cast<irr::s32>(size.Width),
                          Margin + static_cast<irr::s32>(size.Height));
}

void CLevelHud::draw(const SHudValues& values) {
  if (!_driver)
    return;
  const irr::core::dimension2du screen = _driver->getScreenSize();
  const irr::s32 width = static_cast<irr::s32>(screen.Width);
  const irr::s32 height = static_cast<irr::s32>(screen.Height);
  const irr::core::recti bar = lifeBarRect();

  // A shade behind the left and right blocks keeps them readable over a bright sky.
  _driver->draw2DRectangle(Panel, irr::core::recti(Margin / 2, Margin / 2, bar.LowerRightCorner.X + Margin / 2,
                                                   bar.LowerRightCorner.Y + HeatHeight + 74));
  // The width of 230 is used again in drawBossLife to stay clear of this block; change both
  // together.
  _driver->draw2DRectangle(Panel, irr::core::recti(width - 230, Margin / 2, width - Margin / 2, 70));

  if (_pictogram)
    _driver->draw2DImage(_pictogram, irr::core::recti(Margin, Margin, Margin + PictogramSize, Margin + PictogramSize),
                         irr::core::recti(irr::core::position2di(0, 0), _pictogram->getOriginalSize()), nullptr,
                         nullptr, true);
  drawLifeBar(values);
  drawHeat(values);

  // The heat bar starts 4 pixels under the life bar, so 12 leaves 8 pixels between it and this
  // line. With the default bar the line is at 64.
  const irr::s32 line = bar.LowerRightCorner.Y + HeatHeight + 12;
  text(L"LIVES " + std::to_wstring(std::max(0, values.Lives)), Margin, line, White);
  text(L"MISSILES " + std::to_wstring(std::max(0, values.Missiles)), Margin + 120, line,
       values.Missiles > 0 ? White : Dim);
  // The gun's level as pips, lit up to the level: what the weapon pickups gave.
  if (values.MaxWeapon > 1) {
    text(L"WEAPON", Margin, line + 24, Label);
    for (irr::u32 pip = 0; pip < values.MaxWeapon; ++pip) {
      // Pips are 16 wide with a gap of 6, which makes the step of 22. Weapon level 2 of 4 lights
      // the first two.
      const irr::s32 x = Margin + 96 + static_cast<irr::s32>(pip) * 22;
      _driver->draw2DRectangle(pip < values.Weapon ? WeaponLit : SColor(255, 45, 45, 52),
                               irr::core::recti(x, line + 28, x + 16, line + 40));
    }
  }
  drawBossLife(values);

  text(L"SCORE " + number(values.Points, 7), width - Margin, Margin + 4, White, true);
  text(L"KILLS " + std::to_wstring(values.Kills), width - Margin, Margin + 30, Label, true);

  std::wstring level = L"LEVEL " + std::to_wstring(values.LevelNumber) + L"  " + values.LevelName;
  text(level, width / 2, height - 48, Label, false, true);
  if (values.WaveCount > 0)
    text(L"WAVE " + std::to_wstring(values.Wave) + L" / " + std::to_wstring(values.WaveCount), width / 2, height - 26,
         White, false, true);

  // "TURRETS 3  LAUNCHER 1": the kind's list name for several, its own name for one.
  std::wstring left;
  // Bounded by both sizes, because the index reads the counts and the kind table alike.
  for (std::size_t k = 0; k < values.Enemies.size() && k < enemyKindCount(); ++k) {
    if (values.Enemies[k] == 0)
      continue;
    const std::string name = values.Enemies[k] == 1 ? enemyKinds()[k].Name : enemyKinds()[k].Key;
    std::wstring label;
    // toupper is undefined for negative values other than EOF, and char may be signed, so each one
    // goes through unsigned char first.
    for (char c : name)
      label += static_cast<wchar_t>(std::toupper(static_cast<unsigned char>(c)));
    left += (left.empty() ? L"" : L"  ") + label + L" " + std::to_wstring(values.Enemies[k]);
  }
  if (!left.empty())
    text(left, width - Margin, height - 26, Label, true);

  if (!values.Banner.empty() && values.BannerAlpha > 0.f) {
    // The strip behind the text gets half the text's alpha and fades with it: at 0.5 the text has
    // 127 and the strip 63.
    const irr::u32 alpha = static_cast<irr::u32>(255.f * std::clamp(values.BannerAlpha, 0.f, 1.f));
    // In the sky, clear of the enemies on the horizon.
    const irr::s32 middle = height * 3 / 10;
    _driver->draw2DRectangle(SColor(alpha / 2, 0, 0, 0), irr::core::recti(0, middle - 24, width, middle + 24));
    text(values.Banner, width / 2, middle - 10, SColor(alpha, 255, 230, 140), false, true);
  }
}

// The result has an entry for every kind, zero where none is present, so draw can match it to the
// table by index. Enemies with a Parent are left out, so something built of several counts once,
// by its root.
std::vector<irr::u32> enemiesByKind(const std::vector<SEnemy>& enemies) {
  std::vector<irr::u32> counts(enemyKindCount(), 0);
  for (const SEnemy& enemy : enemies)
    if (enemy.Kind < counts.size() && enemy.Parent == NoId)
      ++counts[enemy.Kind];
  return counts;
}

// LevelNumber, Weapon, MaxWeapon, Hurt and BossLife are left at the defaults of SHudValues; a
// caller that wants them shown sets them on the result.
SHudValues hudValuesOf(const CLevelFlow& flow) {
  const CCombat& combat = flow.combat();
  SHudValues values;
  values.Life = std::max(0, combat.player().Life);
  values.MaxLife = CCombat::PlayerLife;
  values.Points = flow.points();
  values.Kills = flow.kills();
  values.Lives = flow.lives();
  values.Missiles = combat.player().MissilesLeft;
  values.Heat = combat.player().Heat;
  values.Overheated = combat.player().Overheated;
  values.LevelName = cvn::toWide(flow.level().Name);
  values.Wave = static_cast<irr::u32>(flow.clock().WavesStarted);
  values.WaveCount = static_cast<irr::u32>(flow.level().Waves.size());
  values.Shielded = combat.player().ShieldMs > 0;
  values.TimeMs = flow.clock().LevelTimeMs;
  values.Banner = flow.banner();
  values.BannerAlpha = flow.bannerAlpha();
  values.Enemies = enemiesByKind(combat.enemies());
  return values;
}

void CLevelHud::drawLifeBar(const SHudValues& values) {
  if (!_lifeBar)
    return;
  const irr::core::recti where = lifeBarRect();
  // The lower limit of 1 on MaxLife prevents a division by zero, and the clamp keeps the bar
  // within its picture when Life exceeds MaxLife.
  const irr::f32 fraction = std::clamp(static_cast<irr::f32>(values.Life) / std::max(1, values.MaxLife), 0.f, 1.f);
  SColor colour = mix(White, SColor(255, 255, 90, 90), values.Hurt);
  // The shield tint is on for 120 ms and off for 120 ms. It replaces the hurt colour while it is
  // on, and as it runs on level time it stands still when the level does.
  if (values.Shielded && (values.TimeMs / 120) % 2 == 0)
    colour = SColor(255, 150, 210, 255);
  // The full picture goes down dim first, and the lit part covers it from the left; what stays dim
  // is the life lost.
  drawBarImage(where, 1.f, Dim);
  drawBarImage(where, fraction, colour);
}

// The picture is cut at the fraction rather than squeezed, because source and target get the same
// width.
void CLevelHud::drawBarImage(const irr::core::recti& where, irr::f32 fraction, SColor colour) {
  if (fraction <= 0.f)
    return;
  const irr::core::dimension2du size = _lifeBar->getOriginalSize();
  // The half rounds to the nearest pixel: 256 at 0.3 is 76.8 and shows 77.
  const irr::s32 shown = static_cast<irr::s32>(static_cast<irr::f32>(size.Width) * fraction + 0.5f);
  // Without a shader material the driver's own 2D call does the work, tinted by one colour at all
  // four corners.
  if (_lifeBarMaterial < 0) {
    const SColor colours[4] = {colour, colour, colour, colour};
    _driver->draw2DImage(
        _lifeBar,
        irr::core::recti(where.UpperLeftCorner, irr::core::dimension2di(shown, static_cast<irr::s32>(size.Height))),
        irr::core::recti(0, 0, shown, static_cast<irr::s32>(size.Height)), nullptr, colours, true);
    return;
  }

  // The shader's quad, in the driver's clip space: x from -1 (left) to 1, y from 1 (top) to -1.
  const irr::core::dimension2du screen = _driver->getScreenSize();
  // On a screen of 800 by 600, x = 50 becomes -0.875 and y = 12 becomes 0.96. Y is turned over
  // because pixels count downwards and clip space upwards.
  const auto clipX = [&screen](irr::s32 x) { return 2.f * static_cast<irr::f32>(x) / screen.Width - 1.f; };
  const auto clipY = [&screen](irr::s32 y) { return 1.f - 2.f * static_cast<irr::f32>(y) / screen.Height; };
  const irr::f32 left = clipX(where.UpperLeftCorner.X), right = clipX(where.UpperLeftCorner.X + shown);
  const irr::f32 top = clipY(where.UpperLeftCorner.Y), bottom = clipY(where.UpperLeftCorner.Y + size.Height);
  // The texture is cut at the same share as the quad, here 77 / 256, so its pixels keep their
  // width.
  const irr::f32 u = static_cast<irr::f32>(shown) / static_cast<irr::f32>(size.Width);
  const irr::core::vector3df normal(0.f, 0.f, 1.f);
  const irr::video::S3DVertex vertices[4] = {{irr::core::vector3df(left, bottom, 0.f), normal, colour, {0.f, 1.f}},
                                             {irr::core::vector3df(left, top, 0.f), normal, colour, {0.f, 0.f}},
                                             {irr::core::vector3df(right, top, 0.f), normal, colour, {u, 0.f}},
                                             {irr::core::vector3df(right, bottom, 0.f), normal, colour, {u, 1.f}}};
  // Two triangles that share the diagonal from bottom left to top right.
  static const irr::u16 indices[6] = {0, 1, 2, 0, 2, 3};

  // The quad passes the depth test whatever the scene left in the buffer and writes no depth of
  // its own. With filtering off, the picture's pixels stay sharp at their original size.
  irr::video::SMaterial material;
  material.MaterialType = static_cast<irr::video::E_MATERIAL_TYPE>(_lifeBarMaterial);
  material.setTexture(0, _lifeBar);
  material.Lighting = false;
  material.ZBuffer = irr::video::ECFN_ALWAYS;
  material.ZWriteEnable = false;
  material.BackfaceCulling = false;
  material.TextureLayer[0].BilinearFilter = false;
  _driver->setMaterial(material);
  // The corners are already in clip space, so all three matrices must be identity or they would be
  // moved again. They are not restored, so 3D drawing after this sets its own.
  const irr::core::matrix4 identity;
  _driver->setTransform(irr::video::ETS_PROJECTION, identity);
  _driver->setTransform(irr::video::ETS_VIEW, identity);
  _driver->setTransform(irr::video::ETS_WORLD, identity);
  _driver->drawIndexedTriangleList(vertices, 4, indices, 2);
}

// Heat runs from 0 to 100: at 50, a bar 256 wide fills 128 pixels in a colour halfway from Warm to
// Hot. Once overheated, the fill switches between the two every 150 ms instead.
void CLevelHud::drawHeat(const SHudValues& values) {
  const irr::core::recti bar = lifeBarRect();
  const irr::s32 top = bar.LowerRightCorner.Y + 4;
  const irr::core::recti whole(bar.UpperLeftCorner.X, top, bar.LowerRightCorner.X, top + HeatHeight);
  _driver->draw2DRectangle(SColor(255, 30, 30, 36), whole);
  const irr::f32 heat = std::clamp(values.Heat / 100.f, 0.f, 1.f);
  const irr::s32 filled = static_cast<irr::s32>(static_cast<irr::f32>(whole.getWidth()) * heat);
  if (filled > 0) {
    const SColor colour = values.Overheated ? ((values.TimeMs / 150) % 2 ? Hot : Warm) : mix(Warm, Hot, heat);
    _driver->draw2DRectangle(colour,
                             irr::core::recti(whole.UpperLeftCorner, irr::core::dimension2di(filled, HeatHeight)));
  }
  text(values.Overheated ? L"HOT" : L"GUN", Margin, top - 6, values.Overheated ? Hot : Label);
}

// A negative BossLife means that there is no boss bar; 0 still draws the frame, empty.
void CLevelHud::drawBossLife(const SHudValues& values) {
  if (values.BossLife < 0.f)
    return;
  const irr::s32 width = static_cast<irr::s32>(_driver->getScreenSize().Width);
  // In the gap between the life bar's block and the score's; under them on a narrow screen.
  irr::s32 from = lifeBarRect().LowerRightCorner.X + Margin + 12, to = width - 230 - 12, top = Margin + 22;
  // With the default life bar, a screen 800 wide leaves 330 to 558, enough for the bar. At 640
  // only 68 pixels remain, so it takes the middle half, 160 to 480, and drops below the left
  // block.
  if (to - from < 160) {
    from = width / 4;
    to = width - width / 4;
    top = lifeBarRect().LowerRightCorner.Y + HeatHeight + 110;
  }
  // Wide screens stop at 440 pixels, centred in the gap: at 1280 the gap runs from 330 to 1038 and
  // the bar starts at 464.
  const irr::s32 span = std::min(to - from, 440), left = (from + to - span) / 2;
  const irr::core::recti whole(left, top, left + span, top + 14);
  _driver->draw2DRectangle(Panel, irr::core::recti(whole.UpperLeftCorner - irr::core::position2di(8, 28),
                                                   whole.LowerRightCorner + irr::core::position2di(8, 6)));
  _driver->draw2DRectangle(SColor(255, 30, 30, 36), whole);
  const irr::f32 life = std::clamp(values.BossLife, 0.f, 1.f);
  const irr::s32 filled = static_cast<irr::s32>(static_cast<irr::f32>(whole.getWidth()) * life);
  if (filled > 0)
    _driver->draw2DRectangle(mix(BossLow, BossFull, life),
                             irr::core::recti(whole.UpperLeftCorner, irr::core::dimension2di(filled, 14)));
  text(L"BOSS", left + span / 2, top - 24, SColor(255, 255, 120, 110), false, true);
}

// x is the left edge, the right edge with alignRight, or the middle with centre; alignRight wins
// if both are set. y is the top in each case.
void CLevelHud::text(const std::wstring& text, irr::s32 x, irr::s32 y, SColor colour, bool alignRight, bool centre) {
  if (!_font)
    return;
  const irr::core::dimension2du size = _font->getDimension(text.c_str());
  if (alignRight)
    x -= static_cast<irr::s32>(size.Width);
  else if (centre)
    x -= static_cast<irr::s32>(size.Width) / 2;
  const irr::core::recti at(x, y, x + static_cast<irr::s32>(size.Width), y + static_cast<irr::s32>(size.Height));
  SColor shadow = Shadow;
  // The shadow is never more opaque than the text, so a fading banner does not leave a dark copy
  // behind. It is drawn first, so that the text lies on top.
  shadow.setAlpha(std::min(Shadow.getAlpha(), colour.getAlpha()));
  _font->draw(text.c_str(), at + irr::core::position2di(2, 2), shadow);
  _font->draw(text.c_str(), at, colour);
}
