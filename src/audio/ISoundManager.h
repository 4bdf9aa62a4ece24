#ifndef IVROMEL_AUDIO_ISOUNDMANAGER_H
#define IVROMEL_AUDIO_ISOUNDMANAGER_H

namespace audio {

//! The engine's sound service.
class ISoundManager {
public:
  virtual ~ISoundManager();
  virtual bool isReady() = 0;
  //! Called by the engine every running frame.
  virtual void update() = 0;
  //! Stops every sound; does nothing unless a driver overrides it.
  virtual void stopAll();
};

} // namespace audio

#endif
