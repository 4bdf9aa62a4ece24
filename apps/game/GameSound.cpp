#include "game/GameSound.h"

#include "audio/ISoundManager.h"
#include "audio/openal/COpenALDriver.h"
#include "audio/SoundNames.h"
#include "CGameEngine.h"
#include "entities/CWalkyrieYF19.h"
#include "StartGame.h"

#include <iterator>
#include <string>
#include <vector>

audio::SMix gameMix() {
  using namespace audio::sounds;
  // Distances: the level's camera hears the craft from about 54 units; the arena reaches
  // some 400 units ahead of it.
  const float Craft = 60.f, Arena = 90.f;
  audio::SMix mix;
  mix.MusicGainDb = -9.f;
  // GainDb, ReferenceDistance, Rolloff, DuckDb. The effects are made at their full level
  // already: the music goes under them instead.
  mix.Effects[Shot] = {0.f, Craft, 1.f, 0.f};
  mix.Effects[Hit] = {0.f, Craft, 0.8f, 0.f};
  mix.Effects[MissileLaunch] = {-1.f, Craft, 1.f, -3.f};
  mix.Effects[Explosion] = {0.f, Arena, 0.5f, -6.f};
  mix.Effects[BigExplosion] = {0.f, 3.f * Arena, 0.3f, -10.f};
  mix.Effects[PlayerHit] = {0.f, Craft, 1.f, -6.f};
  mix.Effects[Pickup] = {0.f, Craft, 1.f, -3.f};
  mix.Effects[BossAlarm] = {-2.f, Craft, 1.f, -8.f};
  mix.Effects[Transformation] = {0.f, Craft, 1.f, 0.f};
  return mix;
}

bool startGameSound(CGameEngine& engine, audio::COpenALOpening* opening) {
  // Decoded off the way to the first frame, the menu's sounds first; a missing
  // effect is reported once, within the first frames, instead of at its first play.
  std::vector<std::string> prefetch = {audio::sounds::Click, audio::sounds::Hover};
  prefetch.insert(prefetch.end(), std::begin(audio::sounds::Effects), std::end(audio::sounds::Effects));
  if (!ivromel::startSound(engine, prefetch, opening))
    return false;
  if (audio::COpenALDriver* driver = dynamic_cast<audio::COpenALDriver*>(engine.getSoundManager()))
    driver->setMix(gameMix());

  CGameEngine* owner = &engine;
  if (CWalkyrieYF19* craft = engine.getWalkyrie())
    craft->setOnTransformationStart([owner] {
      if (audio::ISoundManager* sound = owner->getSoundManager())
        sound->playEffect(audio::sounds::Transformation);
    });
  return true;
}

void stopGameSound(CGameEngine& engine) {
  if (CWalkyrieYF19* craft = engine.getWalkyrie())
    craft->setOnTransformationStart(nullptr);
  engine.useSoundManager(nullptr);
}
