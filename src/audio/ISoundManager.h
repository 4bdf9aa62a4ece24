#ifndef IVROMEL_AUDIO_ISOUNDMANAGER_H
#define IVROMEL_AUDIO_ISOUNDMANAGER_H

#include <vector3d.h>

#include <string>

namespace audio {

//! The engine's sound service. Sound names are paths relative to the data
//! folder ("sounds/click.ogg"). Beyond isReady, update and stopAll every
//! operation does nothing unless a driver overrides it, so callers never need
//! to know whether sound is on.
class ISoundManager {
public:
  virtual ~ISoundManager();
  virtual bool isReady() = 0;
  //! Called by the engine every running frame.
  virtual void update() = 0;
  //! Stops every sound; does nothing unless a driver overrides it.
  virtual void stopAll();

  //! Loads a sound now so that its first play costs no loading; a sound is
  //! loaded once and kept. False when it cannot be used.
  virtual bool preload(const std::string& name);
  //! Plays a sound once, flat: the same in both ears wherever the listener is.
  virtual void playEffect(const std::string& name);
  //! Plays a sound once at a point of the world, heard from the listener
  //! (setListener); only a mono sound is placed, a stereo one plays flat.
  virtual void playEffect(const std::string& name, const irr::core::vector3df& position);
  //! Loops a music, cross-fading from the one playing; asking for the music
  //! already playing changes nothing (and resumes it when paused).
  virtual void playMusic(const std::string& name);
  //! Fades the music out.
  virtual void stopMusic();
  //! Holds the music where it is, or lets it go on.
  virtual void pauseMusic(bool paused);
  //! Where the listener stands and where it looks, in world coordinates (a
  //! camera's position, its direction of view and its up vector).
  virtual void setListener(const irr::core::vector3df& position, const irr::core::vector3df& forward,
                           const irr::core::vector3df& up);

  //! Volumes from 0 (silent) to 1 (full), clamped: the master volume scales
  //! everything, the other two scale the effects and the music.
  virtual void setMasterVolume(float volume);
  virtual void setEffectsVolume(float volume);
  virtual void setMusicVolume(float volume);
  //! 1 unless a driver keeps its volumes.
  virtual float getMasterVolume() const;
  virtual float getEffectsVolume() const;
  virtual float getMusicVolume() const;
};

} // namespace audio

#endif
