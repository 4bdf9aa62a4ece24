#ifndef IVROMEL_GAME_FEEL_CWHITEFLASH_H
#define IVROMEL_GAME_FEEL_CWHITEFLASH_H

#include <irrTypes.h>
#include <ISceneNode.h>

#include <vector>

//! Enemies that flash white for a moment when a shot hits them. The meshes are drawn unlit,
//! coloured through their vertices; while it flashes a node is drawn lit with a white glow of
//! its own (its materials' emissive colour) and no light, so that it shows plain white, then
//! its materials are given back as they were. A node is held (grabbed) while it flashes, so
//! that one removed from the scene meanwhile is only let go afterwards.
class CWhiteFlash {
public:
  static constexpr irr::u32 DurationMs = 90;

  CWhiteFlash() = default;
  ~CWhiteFlash();
  CWhiteFlash(const CWhiteFlash&) = delete;
  CWhiteFlash& operator=(const CWhiteFlash&) = delete;

  //! Starts (or starts again) the flash of node; null does nothing.
  void flash(irr::scene::ISceneNode* node);
  void update(irr::u32 elapsedMs);
  bool isFlashing(const irr::scene::ISceneNode* node) const;
  std::size_t flashing() const { return _nodes.size(); }
  //! Every node back as it was, at once.
  void clear();

private:
  struct SMaterial {
    bool Lighting;
    irr::video::SColor Emissive;
  };
  struct SFlash {
    irr::scene::ISceneNode* Node;
    irr::u32 LeftMs;
    std::vector<SMaterial> Kept;
  };
  static void restore(SFlash& flash);

  std::vector<SFlash> _nodes;
};

#endif
