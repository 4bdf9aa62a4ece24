#include "game/GameSound.h"

#include "audio/openal/COpenALDriver.h"
#include "audio/SoundNames.h"
#include "CGameEngine.h"
#include "entities/CWalkyrieYF19.h"

bool startGameSound(CGameEngine& engine, audio::COpenALOpening* opening) {
  audio::COpenALDriver* driver = opening ? opening->take() : audio::createOpenALDriver();
  if (!driver)
    return false;
  // Decoded off the way to the first frame, the menu's sounds first; a missing
  // effect is reported once, within the first frames, instead of at its first play.
  driver->prefetch(audio::sounds::Click);
  driver->prefetch(audio::sounds::Hover);
  for (const char* name : audio::sounds::Effects)
    driver->prefetch(name);
  engine.useSoundManager(driver);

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
