// A mesh file as the engine loads one: checked with the textures it names,
// then, when sound, handed to the 3D library's loader and animated.
#include "corvane/data/CheckedLoad.h"
#include "support/FuzzSupport.h"

#include <ISceneManager.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::silenceLog();
  irr::scene::ISceneManager* scene = fuzz::nullDevice()->getSceneManager();
  const std::string path = fuzz::writeScratchFile("mesh.b3d", data, size);
  irr::scene::IAnimatedMesh* mesh = cvn::checkedMesh(scene, path);
  if (!mesh)
    return 0;
  // Each frame skins the vertices by the bone weights.
  const irr::u32 frames = mesh->getFrameCount();
  for (irr::s32 frame : {0, static_cast<irr::s32>(frames / 2), static_cast<irr::s32>(frames)})
    mesh->getMesh(frame);
  scene->getMeshCache()->removeMesh(mesh);
  return 0;
}
