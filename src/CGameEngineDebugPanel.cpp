// The debug panel's live figures.
#include "CGameEngine.h"

#include "corvane/lua/CLuaVM.h"
#include "entities/CWalkyrieYF19.h"
#include "particles/IRR/IRRSystem.h"
#include "script/CScriptConsole.h"
#include "states/IGameState.h"

#include <IAnimatedMeshSceneNode.h>
#include <IGUIStaticText.h>
#include <IrrlichtDevice.h>
#include <ISceneManager.h>

#include <iomanip>
#include <sstream>

namespace {

//! How often the shown panel is rewritten.
const irr::u32 RefreshPeriodMs = 250;

// Both totals start at zero, so a top state without a scene manager shows 0 in 0.
struct SParticleCount {
  unsigned Systems = 0;
  unsigned Particles = 0;
};

// Walks the tree depth first and adds to count, which the caller starts fresh. The node passed in
// is not tested itself, only what hangs below it, and it must not be null.
void countParticles(irr::scene::ISceneNode* node, SParticleCount& count) {
  for (irr::scene::ISceneNode* child : node->getChildren()) {
    if (const SPK::IRR::IRRSystem* system = dynamic_cast<const SPK::IRR::IRRSystem*>(child)) {
      ++count.Systems;
      count.Particles += system->getNbParticles();
    }
    // Particle systems are searched too, so one nested under another still counts.
    countParticles(child, count);
  }
}

} // namespace

void CGameEngine::refreshDebugPanel() {
  const irr::u32 now = _device->getTimer()->getTime();
  // The unsigned difference stays right when the millisecond timer wraps. Filled at 1000, a call
  // at 1200 returns early (200 < 250) and one at 1250 rewrites the text. The flag lets the first
  // call through whatever the timer reads.
  if (_debugPanelFilled && now - _debugPanelRefreshed < RefreshPeriodMs)
    return;
  _debugPanelFilled = true;
  _debugPanelRefreshed = now;

  std::wostringstream text;
  // The format stays on the stream, so floating-point figures that the states append below get one
  // decimal too, unless they change it.
  text << std::fixed << std::setprecision(1);
  text << L"FPS: " << _driver->getFPS() << L"   frame: " << _elapsed << L" ms\n";
  text << L"Primitives drawn: " << _driver->getPrimitiveCountDrawn() << L"\n";
  text << L"Driver: " << _driver->getName() << L"\n";

  text << L"States, top first:\n";
  if (_states.empty())
    text << L"  (none)\n";
  for (auto state = _states.rbegin(); state != _states.rend(); ++state)
    text << L"  " << std::wstring((*state)->getName().begin(), (*state)->getName().end()) << L"\n";
  // A level covered by the pause screen still shows its figures.
  for (auto state = _states.rbegin(); state != _states.rend(); ++state)
    (*state)->appendDebugLines(text);

  // Only the top state's scene is counted, though the lines above come from the whole stack.
  if (IGameState* top = getTopState()) {
    SParticleCount particles;
    if (irr::scene::ISceneManager* scene = top->getSceneManager())
      countParticles(scene->getRootSceneNode(), particles);
    text << L"Particles: " << particles.Particles << L" in " << particles.Systems << L" explosions\n";
  }

  if (_walkyrie) {
    text << L"Craft mode: " << static_cast<int>(_walkyrie->currentMode());
    // A progress of 0.256 shows as 25.6 %.
    if (_walkyrie->isTransforming())
      text << L" -> " << static_cast<int>(_walkyrie->targetMode()) << L", "
           << _walkyrie->getTransformationProgress() * 100.0f << L" %";
    text << L"\n";
    if (irr::scene::IAnimatedMeshSceneNode* node = _walkyrie->getNode()) {
      const irr::core::vector3df at = node->getAbsolutePosition();
      text << L"Craft at: " << at.X << L", " << at.Y << L", " << at.Z << L"\n";
    }
  }

  if (_scriptConsole)
    text << L"Lua memory: " << _scriptConsole->getLimits().getMemoryInUse() / 1024 << L" KiB\n";
  _debugText->setText(text.str().c_str());
}
