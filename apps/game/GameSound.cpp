/*
 * Swaps the OpenAL driver in and out of the engine and ties the craft's transformation sound to
 * it. The engine's craft has to exist before the start, or the callback is not set.
 */
#include "game/GameSound.h"

#include "audio/openal/COpenALDriver.h"
#include "audio/SoundNames.h"
#include "CGameEngine.h"
#include "entities/CWalkyrieYF19.h"

bool startGameSound(CGameEngine& engine) {
  audio::COpenALDriver* driver = audio::createOpenALDriver();
  if (!driver)
    return false;
  // A missing effect is reported here, once, instead of at its first play.
  for (const char* name : audio::sounds::Effects)
    driver->preload(name);
  engine.useSoundManager(driver);

  CGameEngine* owner = &engine;
  if (CWalkyrieYF19* craft = engine.getWalkyrie())
    craft->setOnTransformationStart([owner] {
      // Looked up at each transformation, so the effect goes to the manager the engine has at that
      // time.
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
