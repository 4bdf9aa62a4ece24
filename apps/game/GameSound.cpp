#include "game/GameSound.h"

#include "audio/ISoundManager.h"
#include "audio/SoundNames.h"
#include "CGameEngine.h"
#include "entities/CWalkyrieYF19.h"
#include "StartGame.h"

#include <iterator>
#include <string>
#include <vector>

bool startGameSound(CGameEngine& engine, audio::COpenALOpening* opening) {
  // Decoded off the way to the first frame, the menu's sounds first; a missing
  // effect is reported once, within the first frames, instead of at its first play.
  std::vector<std::string> prefetch = {audio::sounds::Click, audio::sounds::Hover};
  prefetch.insert(prefetch.end(), std::begin(audio::sounds::Effects), std::end(audio::sounds::Effects));
  if (!ivromel::startSound(engine, prefetch, opening))
    return false;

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
