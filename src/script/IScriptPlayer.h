#ifndef IVROMEL_SCRIPT_ISCRIPTPLAYER_H
#define IVROMEL_SCRIPT_ISCRIPTPLAYER_H

//! A level whose craft something beside the engine's player flies (a game's combat): the "player"
//! table's calls that change the craft go to it, so that the level plays on from what the console did.
//! The engine's own levels do without it, and the calls act on the engine's player alone.
class IScriptPlayer {
public:
  virtual ~IScriptPlayer() = default;
  //! player.respawn(): the craft back in play as the level brings it back after a loss; throws
  //! std::runtime_error, whose text Lua shows, when the level cannot.
  virtual void respawnFromScript() = 0;
};

#endif
