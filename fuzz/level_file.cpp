// A level file: any bytes read as the Lua chunk of a level, evaluated in its
// sandbox and budgets as the child process does (here in this process, so
// that the fuzzer sees what the evaluation covers), and its reply read by the
// loader. The same bytes are also read as a reply of a child gone wrong. Each
// either gives a level whose waves start in order, or fails with a message
// that starts with the file's name; the interpreter's stack is left as it
// was, and the next input reads on the same interpreter. What a loaded level holds is within
// what the format allows: known kinds and patterns, finite places, drop chances from 0 to 1,
// fliers with a path of points at a pace, bosses with at most 8 guns on their hull and 1 to 8
// phases falling from 1.
#include "corvane/lua/CLuaVM.h"
#include "levels/EnemyKinds.h"
#include "levels/LevelChild.h"
#include "levels/LevelLoader.h"
#include "support/FuzzSupport.h"

#include <lua.hpp>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

const char* const FileName = "levels/fuzzed.lua";

void* allocate(void*, void* block, size_t, size_t size) {
  if (size == 0) {
    std::free(block);
    return nullptr;
  }
  return std::realloc(block, size);
}

bool patternAllowed(const SFirePattern& pattern) {
  return pattern.Kind >= SFirePattern::Aimed && pattern.Kind <= SFirePattern::Ring && pattern.Shots >= 1 &&
         pattern.Shots <= 36 && pattern.Angle >= 0.f && pattern.Angle <= 360.f && pattern.GapMs >= 20 &&
         pattern.GapMs <= 5000;
}

bool bossAllowed(const SBossSpec& boss) {
  if (boss.Guns.size() > 8 || boss.Phases.empty() || boss.Phases.size() > 8 || boss.Phases.front().Below != 1.f)
    return false;
  for (const SBossGun& gun : boss.Guns)
    if (!(std::fabs(gun.Offset.X) <= 12.f && std::fabs(gun.Offset.Z) <= 12.f) || gun.Life < 1 ||
        !patternAllowed(gun.Pattern))
      return false;
  for (std::size_t p = 0; p < boss.Phases.size(); ++p) {
    const SBossPhase& phase = boss.Phases[p];
    if (!(phase.Below > 0.f) || (p > 0 && !(phase.Below < boss.Phases[p - 1].Below)) ||
        !patternAllowed(phase.HullPattern) || !std::isfinite(phase.FireRate) || !std::isfinite(phase.Speed) ||
        !std::isfinite(phase.Hold))
      return false;
  }
  return true;
}

bool enemyAllowed(const SEnemySpec& enemy) {
  const SEnemyKind* kind = enemy.Kind < enemyKindCount() ? enemyKind(enemy.Kind) : nullptr;
  if (!kind || (kind->Traits & EKT_PART) || !std::isfinite(enemy.X) || !std::isfinite(enemy.Z) || enemy.Life < 1 ||
      !(enemy.DropChance >= 0.f && enemy.DropChance <= 1.f) || !patternAllowed(enemy.Pattern))
    return false;
  for (std::size_t p = 0; p < MaxKindParams; ++p)
    if (!std::isfinite(enemy.Params[p]))
      return false;
  if ((kind->Traits & EKT_FLIES) &&
      (!enemy.Path || enemy.Path->Points.size() < 2 || !(enemy.Path->Speed >= 1.f && enemy.Path->Speed <= 200.f)))
    return false;
  if ((kind->Traits & EKT_BOSS) && (!enemy.Boss || !bossAllowed(*enemy.Boss)))
    return false;
  return true;
}

void checkReply(cvn::CLuaVM& vm, const std::string& reply) {
  lua_State* state = vm.getState();
  const int top = lua_gettop(state);
  SLevel level;
  std::string error;
  const bool loaded = levelFromReply(vm, reply, FileName, level, error);
  if (lua_gettop(state) != top)
    std::abort();
  if (!loaded) {
    if (error.compare(0, std::string(FileName).size(), FileName) != 0)
      std::abort();
    return;
  }
  if (level.File != FileName || level.Name.empty() || level.Waves.empty())
    std::abort();
  std::size_t enemies = 0;
  for (std::size_t i = 0; i < level.Waves.size(); ++i) {
    if (i > 0 && level.Waves[i].StartMs < level.Waves[i - 1].StartMs)
      std::abort();
    if (level.Waves[i].Enemies.size() > MaxEnemiesPerWave)
      std::abort();
    for (const SEnemySpec& enemy : level.Waves[i].Enemies)
      if (!enemyAllowed(enemy))
        std::abort();
    enemies += level.Waves[i].Enemies.size();
  }
  if (enemies > MaxEnemiesPerLevel)
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::silenceLog();
  static cvn::CLuaVM vm;
  const std::string text(reinterpret_cast<const char*>(data), size);

  lua_State* child = lua_newstate(&allocate, nullptr);
  const std::string reply = evaluateLevel(child, text, FileName, SLevelChildLimits().MemoryBytes);
  lua_close(child);
  if (reply.empty() || (reply[0] != 'V' && reply[0] != 'E'))
    std::abort();
  checkReply(vm, reply);
  checkReply(vm, text);
  return 0;
}
