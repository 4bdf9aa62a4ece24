/*
 * Turns a level file into a checked SLevel. loadLevel reads the text up to a size limit,
 * loadLevelText has a child process evaluate it, levelFromReply rebuilds the returned table on the
 * game's Lua state, and CLevelReader walks that table wave by wave and enemy by enemy. The first
 * problem ends the reading: fail writes the error text and its false is handed up through the
 * callers. A reader that fails may leave values on the Lua stack, which readLevelTable drops. The
 * caller's level is written only once the whole table has been read.
 */
#include "levels/LevelLoader.h"

#include "corvane/lua/CLuaVM.h"
#include "entities/Arena.h"
#include "levels/EnemyKinds.h"
#include "levels/PlainData.h"

#include <irrTypes.h>
#include <lua.hpp>
#include <utf8.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

namespace {

//! A level file is a page of text; anything much longer is not one.
const std::size_t MaxFileSize = 1 << 20;

// The error text in read spells these names out by hand, so a new sky has to be added there too.
const char* const Skies[] = {"day", "dusk", "night"};
//! A name the HUD can show on one line.
const std::size_t MaxNameLength = 40;
//! A child's error is cut well before this; one that is not stays one line of the log.
const std::size_t MaxReplyError = 2000;

// Rounds to six significant digits, so 1234567 reads 1.23457e+06; its results go into error texts
// only, not into the level.
std::string numberText(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

//! Reads the level's table with raw accesses only: no metamethod, and so no Lua error, can
//! run while it reads.
class CLevelReader {
public:
  // Keeps references to the file's name and the error text, so both must outlive the reader.
  CLevelReader(lua_State* state, const std::string& file, std::string& error)
      : _state(state), _file(file), _error(error) {}

  // The table must be an absolute stack index: the helpers push values while they still use it,
  // and a relative index would then point at something else.
  bool read(int table, SLevel& level) {
    if (!lua_istable(_state, table))
      return fail("", std::string("the file must return a table, not a ") + luaL_typename(_state, table));
    // Checked before the fields are read, so that a misspelt "skyy" is reported as an unknown
    // field and not as a missing "sky".
    if (!onlyFields(table, "", {"name", "sky", "waves"}))
      return false;
    if (!string(table, "", "name", level.Name))
      return false;
    if (level.Name.empty())
      return fail("name", "must not be empty");
    // Must come before the count below, because utf8::distance throws on malformed text. The limit
    // is in characters, so 40 of them may take up to 160 bytes.
    if (!utf8::is_valid(level.Name.begin(), level.Name.end()))
      return fail("name", "is not UTF-8 text");
    if (utf8::distance(level.Name.begin(), level.Name.end()) > static_cast<std::ptrdiff_t>(MaxNameLength))
      return fail("name", "is longer than " + std::to_string(MaxNameLength) + " characters");
    if (!string(table, "", "sky", level.Sky))
      return false;
    if (std::find(std::begin(Skies), std::end(Skies), level.Sky) == std::end(Skies))
      return fail("sky", "\"" + level.Sky + "\" is not one of day, dusk, night");

    int count = 0;
    // On success the list stays on the stack until the pop after the loop; its entries are pushed
    // above it.
    if (!array(table, "", "waves", true, count))
      return false;
    const int waves = lua_gettop(_state);
    if (count == 0)
      return fail("waves", "must hold at least one wave");
    // Lua lists count from 1, and the paths in errors do too, as in waves[2].turrets[1].x.
    for (int i = 1; i <= count; ++i) {
      lua_rawgeti(_state, waves, i);
      SWaveSpec wave;
      const bool ok = readWave(lua_gettop(_state), "waves[" + std::to_string(i) + "]", wave);
      lua_pop(_state, 1);
      if (!ok)
        return false;
      level.Waves.push_back(wave);
    }
    lua_pop(_state, 1);
    // The file may list its waves in any order. Sorting after the reading keeps the numbers in
    // errors those of the file, and the stable sort leaves waves with the same start in the file's
    // order.
    std::stable_sort(level.Waves.begin(), level.Waves.end(),
                     [](const SWaveSpec& a, const SWaveSpec& b) { return a.StartMs < b.StartMs; });
    return true;
  }

private:
  // Reads one wave and adds its enemies to the level's total; a wave without a single enemy is an
  // error.
  bool readWave(int table, const std::string& path, SWaveSpec& wave) {
    if (!lua_istable(_state, table))
      return fail(path, std::string("a table expected, got a ") + luaL_typename(_state, table));
    // The allowed lists come from the table of kinds, so a new row there is accepted without a
    // change here. A list "boss guns" is an unknown field, because that row is a part.
    std::vector<const char*> fields{"start"};
    for (std::size_t k = 0; k < enemyKindCount(); ++k)
      if (isListed(enemyKinds()[k]))
        fields.push_back(enemyKinds()[k].Key);
    if (!onlyFields(table, path, fields))
      return false;
    double start = 0;
    if (!number(table, path, "start", true, start))
      return false;
    // Written as a negated range, here and in the checks below, so that a NaN is refused as well:
    // it fails both comparisons, while start < 0 || start > 3600 would let it through.
    if (!(start >= 0 && start <= 3600))
      return fail(path + ".start", numberText(start) + " is not between 0 and 3600 seconds");
    // Rounded, not cut off: 1.005 * 1000 comes out just below 1005 in binary and would lose a
    // millisecond. The largest start, 3600000 ms, fits easily.
    wave.StartMs = static_cast<irr::u32>(std::lround(start * 1000));
    for (std::size_t k = 0; k < enemyKindCount(); ++k) {
      const SEnemyKind& kind = enemyKinds()[k];
      if (!isListed(kind))
        continue;
      int count = 0;
      if (!array(table, path, kind.Key, false, count))
        return false;
      // A count of -1 means the wave has no such list; array pushed nothing then, so there is
      // nothing to pop.
      if (count < 0)
        continue;
      const std::string where = path + "." + kind.Key;
      // Refuses an overlong list before any of its entries is read. A flight still counts as one
      // here, which is why both limits are tested again after each entry. _enemies covers the
      // earlier waves and inWave this one.
      const std::size_t inWave = wave.Enemies.size() + static_cast<std::size_t>(count);
      if (inWave > MaxEnemiesPerWave || _enemies + inWave > MaxEnemiesPerLevel) {
        lua_pop(_state, 1);
        return inWave > MaxEnemiesPerWave
                   ? fail(where, "more than " + std::to_string(MaxEnemiesPerWave) + " enemies in one wave")
                   : fail(where, "more than " + std::to_string(MaxEnemiesPerLevel) + " enemies in the level");
      }
      const int enemies = lua_gettop(_state);
      for (int i = 1; i <= count; ++i) {
        lua_rawgeti(_state, enemies, i);
        // Fields the entry leaves out keep the row's defaults, because the readers below change a
        // value only when the file gives one.
        SEnemySpec enemy = kind.Defaults;
        // The row's number ties the enemy back to its kind, so that enemyKind can find the row
        // again later.
        enemy.Kind = static_cast<irr::u32>(k);
        const std::string at = where + "[" + std::to_string(i) + "]";
        std::vector<SEnemySpec> made;
        const bool ok = readEnemy(lua_gettop(_state), at, kind, enemy, made);
        lua_pop(_state, 1);
        if (!ok)
          return false;
        wave.Enemies.insert(wave.Enemies.end(), made.begin(), made.end());
        // A flight is several enemies.
        if (wave.Enemies.size() > MaxEnemiesPerWave)
          return fail(at, "more than " + std::to_string(MaxEnemiesPerWave) + " enemies in one wave");
        if (_enemies + wave.Enemies.size() > MaxEnemiesPerLevel)
          return fail(at, "more than " + std::to_string(MaxEnemiesPerLevel) + " enemies in the level");
      }
      lua_pop(_state, 1);
    }
    // An empty list passes array with a count of 0, so a wave with nothing but turrets = {} ends
    // up here.
    if (wave.Enemies.empty())
      return fail(path, "holds " + noEnemyText());
    // Added only when the wave is complete: the limits above test _enemies plus this wave's size,
    // and adding earlier would count its enemies twice.
    _enemies += wave.Enemies.size();
    return true;
  }

  //! A kind a wave lists (a part comes with its whole).
  static bool isListed(const SEnemyKind& kind) { return (kind.Traits & EKT_PART) == 0; }

  //! "no turret, no launcher, ... and no boss", from the table.
  static std::string noEnemyText() {
    std::vector<const char*> names;
    for (std::size_t k = 0; k < enemyKindCount(); ++k)
      if (isListed(enemyKinds()[k]))
        names.push_back(enemyKinds()[k].Name);
    std::string text;
    // With the present rows this gives "no turret, no launcher, no fighter, no gunboat, no drone
    // and no boss": a comma between names, "and" before the last.
    for (std::size_t k = 0; k < names.size(); ++k) {
      if (k > 0)
        text += k + 1 == names.size() ? " and " : ", ";
      text += std::string("no ") + names[k];
    }
    return text;
  }

  //! One entry of a wave's list of that kind: one enemy, or a flight of several.
  bool readEnemy(int table, const std::string& path, const SEnemyKind& kind, SEnemySpec& enemy,
                 std::vector<SEnemySpec>& made) {
    if (!lua_istable(_state, table))
      return fail(path, std::string("a table expected, got a ") + luaL_typename(_state, table));
    // These two traits decide how an entry is placed: a flight by its path, a boss by its lane x
    // alone, and the other kinds by x and z.
    const bool flies = (kind.Traits & EKT_FLIES) != 0, isBoss = (kind.Traits & EKT_BOSS) != 0;
    std::vector<const char*> fields{"life", "score", "interval", "range", "damage", "speed", "drop"};
    if (flies)
      fields.insert(fields.end(), {"path", "side", "formation", "count", "spacing", "delay", "pace"});
    else if (isBoss)
      fields.insert(fields.end(), {"x", "guns", "phases"});
    else
      fields.insert(fields.end(), {"x", "z"});
    // A kind without a Fire function, such as a drone, takes no pattern fields, so a "fire" in its
    // entry is reported as unknown.
    if (kind.Fire)
      fields.insert(fields.end(), {"fire", "shots", "angle", "gap", "lead"});
    for (const SKindParam& param : kind.Params)
      if (param.Name)
        fields.push_back(param.Name);
    if (!onlyFields(table, path, fields))
      return false;
    double x = 0, z = 0;
    // The row's defaults go in as starting values, since number leaves its output alone when an
    // optional field is missing. The interval is in seconds in the file and in milliseconds in the
    // spec: 2000 becomes 2.
    double life = enemy.Life, score = enemy.Score, interval = enemy.FireIntervalMs / 1000.0, range = enemy.Range;
    double damage = enemy.Damage, speed = enemy.ShotSpeed;
    // For a turret, whose row has Placing, a missing life is an error; for a fighter, whose row
    // requires nothing, it means 100.
    const auto required = [&kind](irr::u32 field) { return (kind.Required & field) != 0; };
    // A boss comes in from beyond the far end in the lane it is given; a flight from where its path begins.
    if (isBoss)
      z = boss::EntryZ;
    // A flight reads neither coordinate: both stay 0 here, and readFlight replaces them with the
    // start of its path. A boss may leave out x, which then stays 0.
    if (!flies && (!number(table, path, "x", !isBoss, x) || (!isBoss && !number(table, path, "z", true, z))))
      return false;
    if (!number(table, path, "life", required(EEF_LIFE), life) ||
        !number(table, path, "score", required(EEF_SCORE), score) ||
        !number(table, path, "interval", required(EEF_INTERVAL), interval) ||
        !number(table, path, "range", required(EEF_RANGE), range) ||
        !number(table, path, "damage", required(EEF_DAMAGE), damage) ||
        !number(table, path, "speed", required(EEF_SPEED), speed))
      return false;
    if (!(x >= ArenaLowerBound && x <= ArenaBound))
      return fail(path + ".x", numberText(x) + " is outside the arena (" + numberText(ArenaLowerBound) + " to " +
                                   numberText(ArenaBound) + ")");
    if (!isBoss && !(z >= -ArenaDepth && z <= ArenaDepth))
      return fail(path + ".z", numberText(z) + " is outside the arena (" + numberText(-ArenaDepth) + " to " +
                                   numberText(ArenaDepth) + ")");
    // The ranges are tested before the casts further down, because converting a double that does
    // not fit the integer type is undefined. The checks cover defaults too, so a new row's own
    // numbers must lie within them or each entry relying on them fails.
    if (!whole(path + ".life", life, 1, 1000000) || !whole(path + ".score", score, 0, 1000000) ||
        !whole(path + ".damage", damage, 0, 1000))
      return false;
    if (!(interval >= 0.05 && interval <= 60))
      return fail(path + ".interval", numberText(interval) + " is not between 0.05 and 60 seconds");
    if (!(range > 0 && range <= 1000))
      return fail(path + ".range", numberText(range) + " is not above 0 and at most 1000");
    // A drone fires nothing, but its default speed of 1 still has to pass this test and sits right
    // on the lower bound.
    if (!(speed >= 1 && speed <= 500))
      return fail(path + ".speed", numberText(speed) + " is not between 1 and 500 units per second");
    // The first null name ends the list. Values are stored by position, not by name: a gunboat's
    // "hold" goes to Params[0] and its "period" to Params[2], so reordering a row's parameters
    // changes which slot each one lands in.
    for (std::size_t p = 0; p < MaxKindParams && kind.Params[p].Name; ++p) {
      const SKindParam& param = kind.Params[p];
      double value = param.Default;
      if (!number(table, path, param.Name, false, value))
        return false;
      if (!(value >= param.Low && value <= param.High))
        return fail(path + "." + param.Name,
                    numberText(value) + " is not between " + numberText(param.Low) + " and " + numberText(param.High));
      enemy.Params[p] = static_cast<irr::f32>(value);
    }
    enemy.X = static_cast<irr::f32>(x);
    enemy.Z = static_cast<irr::f32>(z);
    enemy.Life = static_cast<irr::s32>(life);
    enemy.Score = static_cast<irr::s32>(score);
    enemy.FireIntervalMs = static_cast<irr::u32>(std::lround(interval * 1000));
    enemy.Range = static_cast<irr::f32>(range);
    enemy.Damage = static_cast<irr::s32>(damage);
    enemy.ShotSpeed = static_cast<irr::f32>(speed);
    double drop = enemy.DropChance;
    if (!number(table, path, "drop", false, drop))
      return false;
    if (!(drop >= 0 && drop <= 1))
      return fail(path + ".drop", numberText(drop) + " is not between 0 and 1");
    enemy.DropChance = static_cast<irr::f32>(drop);
    // The pattern starts as the kind's own, so a gunboat that gives only shots = 5 keeps its
    // spread of 30 degrees.
    if (kind.Fire && !readPattern(table, path, enemy.Pattern))
      return false;
    if (isBoss) {
      // Held by a shared pointer, so copies of the spec refer to one plan. It is attached only
      // after both its guns and its phases have been read without an error.
      auto plan = std::make_shared<SBossSpec>();
      if (!readGuns(table, path, *plan) || !readPhases(table, path, *plan))
        return false;
      enemy.Boss = plan;
    }
    if (!flies) {
      made.push_back(enemy);
      return true;
    }
    return readFlight(table, path, enemy, made);
  }

  //! A number field that is optional, within low and high.
  bool within(int table, const std::string& path, const char* name, double low, double high, double& out,
              const char* unit = "") {
    // A missing field leaves the caller's starting value in out, and that value is tested against
    // the range as well, so a default must lie within it.
    if (!number(table, path, name, false, out))
      return false;
    if (!(out >= low && out <= high))
      return fail(join(path, name),
                  numberText(out) + " is not between " + numberText(low) + " and " + numberText(high) + unit);
    return true;
  }

  //! fire (the pattern's name), shots, angle (degrees) and gap (seconds), each optional.
  bool readPattern(int table, const std::string& path, SFirePattern& pattern) {
    // Looks first whether the field is there, because string treats a missing one as an error
    // while the pattern's name is optional.
    const int type = field(table, "fire");
    lua_pop(_state, 1);
    if (type != LUA_TNIL) {
      std::string name;
      if (!string(table, path, "fire", name))
        return false;
      const std::optional<SFirePattern::EKind> kind = firePatternNamed(name);
      if (!kind)
        return fail(join(path, "fire"), "\"" + name + "\" is not one of aimed, spread, burst, ring");
      pattern.Kind = *kind;
    }
    // The pattern passed in supplies the values for fields left out, whether it comes from a
    // kind's row, a new gun or a new phase.
    double shots = pattern.Shots, angle = pattern.Angle, gap = pattern.GapMs / 1000.0;
    if (!number(table, path, "shots", false, shots) || !whole(join(path, "shots"), shots, 1, 36) ||
        !within(table, path, "angle", 0, 360, angle, " degrees") ||
        !within(table, path, "gap", 0.02, 5, gap, " seconds"))
      return false;
    // The value has to be read before the pop, whereas the type is kept in a variable and can
    // still be tested and named after it.
    const int lead = field(table, "lead");
    if (lead == LUA_TBOOLEAN)
      pattern.Lead = lua_toboolean(_state, -1) != 0;
    lua_pop(_state, 1);
    if (lead != LUA_TNIL && lead != LUA_TBOOLEAN)
      return fail(join(path, "lead"), std::string("true or false expected, got a ") + lua_typename(_state, lead));
    pattern.Shots = static_cast<irr::u32>(shots);
    pattern.Angle = static_cast<irr::f32>(angle);
    pattern.GapMs = static_cast<irr::u32>(std::lround(gap * 1000));
    return true;
  }

  //! A flight: its path (a shape's name or a list of points), the side it comes from, its
  //! formation, and how many fly in it.
  bool readFlight(int table, const std::string& path, const SEnemySpec& enemy, std::vector<SEnemySpec>& made) {
    // The starting values make a lone enemy in a line without delay. The pace here is a
    // placeholder: the path's own speed replaces it before the field is read.
    double side = 0, count = 1, spacing = 5, delay = 0, pace = -1;
    std::string formation = "line";
    if (!within(table, path, "side", -1, 1, side) || !number(table, path, "count", false, count) ||
        !whole(join(path, "count"), count, 1, 20) || !within(table, path, "spacing", 0, 20, spacing) ||
        !within(table, path, "delay", 0, 60, delay, " seconds"))
      return false;
    // Optional like the pattern's name, so it is looked up before string, which would report it as
    // missing.
    const int formationType = field(table, "formation");
    lua_pop(_state, 1);
    if (formationType != LUA_TNIL && !string(table, path, "formation", formation))
      return false;
    // One path object serves the whole flight; the members differ in their offset and delay only.
    auto flight = std::make_shared<SPath>();
    const int type = field(table, "path");
    if (type == LUA_TSTRING) {
      // Copied before the pop, after which Lua may free the string. The side acts on a named shape
      // only: a list of points is taken as it stands.
      const std::string shape = stringAt(-1);
      lua_pop(_state, 1);
      const std::optional<SPath> named = pathOfShape(shape, static_cast<irr::f32>(side));
      if (!named)
        return fail(join(path, "path"), "\"" + shape + "\" is not one of sweep, dive, snake, loop, flank");
      *flight = *named;
    } else {
      // readPoints fetches the list again by itself, so the value is dropped here whatever its
      // type.
      lua_pop(_state, 1);
      if (type != LUA_TTABLE)
        return fail(join(path, "path"), type == LUA_TNIL ? "missing"
                                                         : std::string("a shape's name or a list of points expected, "
                                                                       "got a ") +
                                                               lua_typename(_state, type));
      if (!readPoints(table, path, *flight))
        return false;
    }
    // The speed that came with the path is the default for "pace", so a file that gives none keeps
    // it.
    pace = flight->Speed;
    if (!within(table, path, "pace", 1, 200, pace, " units per second"))
      return false;
    flight->Speed = static_cast<irr::f32>(pace);
    // The path's speed must be final by now, as the slots are worked out from it.
    const std::optional<std::vector<SFormationSlot>> slots =
        formationSlots(formation, static_cast<std::size_t>(count), static_cast<irr::f32>(spacing), flight->Speed);
    if (!slots)
      return fail(join(path, "formation"), "\"" + formation + "\" is not one of line, column, vee, echelon");
    const irr::u32 delayMs = static_cast<irr::u32>(std::lround(delay * 1000));
    for (const SFormationSlot& slot : *slots) {
      SEnemySpec member = enemy;
      member.Path = flight;
      member.SlotOffset = slot.Offset;
      // The entry's delay shifts the flight as a whole: with delay = 2, a slot of 500 ms gets 2500
      // ms.
      member.SlotDelayMs = delayMs + slot.DelayMs;
      // Needs a path with at least one point; a list from the file has at least two, as readPoints
      // checks.
      const irr::core::vector3df start = flight->Points.front().At + slot.Offset;
      // X is held within the arena although the path may begin beside it with the slot's offset; Z
      // is not, so a flight can start beyond the far end. The points of the path itself stay as
      // they are.
      member.X = std::clamp(start.X, ArenaLowerBound, ArenaBound);
      member.Z = start.Z;
      made.push_back(member);
    }
    return true;
  }

  //! A path's own points: each {x =, z =}, beyond the ends of the arena as well (to come in and
  //! leave), or {player = true, x =, z =}: the player's place with that offset.
  bool readPoints(int table, const std::string& enemyPath, SPath& flight) {
    const std::string path = join(enemyPath, "path");
    int count = 0;
    if (!array(table, enemyPath, "path", true, count))
      return false;
    const int list = lua_gettop(_state);
    if (count < 2 || count > 64) {
      lua_pop(_state, 1);
      return fail(path, "must hold from 2 to 64 points, not " + std::to_string(count));
    }
    for (int i = 1; i <= count; ++i) {
      const std::string at = path + "[" + std::to_string(i) + "]";
      // Leaves the point's table on the stack until the pop at the end of the loop.
      if (!tableEntry(list, i, at))
        return false;
      const int point = lua_gettop(_state);
      if (!onlyFields(point, at, {"x", "z", "player"}))
        return false;
      SPathPoint next;
      const int type = field(point, "player");
      // Taken before the type is tested; a value that is neither true, false nor missing is
      // refused right below, so its conversion here has no effect.
      next.AtPlayer = lua_toboolean(_state, -1) != 0;
      lua_pop(_state, 1);
      if (type != LUA_TNIL && type != LUA_TBOOLEAN)
        return fail(at + ".player", std::string("true or false expected, got a ") + lua_typename(_state, type));
      double x = 0, z = 0;
      // For a point at the player, x and z are offsets with tighter limits of 40 and 100, and both
      // may be left out: {player = true} is the player's own place. Other points need both and may
      // lie up to 60 units beyond either end of the arena.
      const double side = next.AtPlayer ? 40 : ArenaBound, depth = next.AtPlayer ? 100 : ArenaDepth + 60;
      if (!number(point, at, "x", !next.AtPlayer, x) || !number(point, at, "z", !next.AtPlayer, z))
        return false;
      if (!(x >= -side && x <= side))
        return fail(at + ".x", numberText(x) + " is not between " + numberText(-side) + " and " + numberText(side));
      if (!(z >= -depth && z <= depth))
        return fail(at + ".z", numberText(z) + " is not between " + numberText(-depth) + " and " + numberText(depth));
      next.At = irr::core::vector3df(static_cast<irr::f32>(x), 0.f, static_cast<irr::f32>(z));
      flight.Points.push_back(next);
      lua_pop(_state, 1);
    }
    lua_pop(_state, 1);
    return true;
  }

  //! A boss's guns: each at x and z from the hull's centre, with its life, score, interval and pattern.
  bool readGuns(int table, const std::string& path, SBossSpec& plan) {
    int count = 0;
    if (!array(table, path, "guns", false, count))
      return false;
    // Without a list the plan keeps the guns that SBossSpec starts with.
    if (count < 0)
      return true;
    const int list = lua_gettop(_state);
    if (count > 8) {
      lua_pop(_state, 1);
      return fail(path + ".guns", "more than 8 guns");
    }
    for (int i = 1; i <= count; ++i) {
      const std::string at = path + ".guns[" + std::to_string(i) + "]";
      if (!tableEntry(list, i, at))
        return false;
      const int entry = lua_gettop(_state);
      if (!onlyFields(entry, at, {"x", "z", "life", "score", "interval", "fire", "shots", "angle", "gap", "lead"}))
        return false;
      SBossGun gun;
      // A new SBossGun supplies the score and interval when the entry gives none; life has to be
      // given, so its starting value is not used.
      double x = 0, z = 0, life = gun.Life, score = gun.Score, interval = gun.IntervalMs / 1000.0;
      // The conditions run from left to right and stop at the first failure, so a value is read
      // before it is tested and the first error text is the one that stays.
      if (!within(entry, at, "x", -12, 12, x) || !within(entry, at, "z", -12, 12, z) ||
          !number(entry, at, "life", true, life) || !whole(at + ".life", life, 1, 1000000) ||
          !number(entry, at, "score", false, score) || !whole(at + ".score", score, 0, 1000000) ||
          !within(entry, at, "interval", 0.05, 60, interval, " seconds") || !readPattern(entry, at, gun.Pattern))
        return false;
      gun.Offset = irr::core::vector3df(static_cast<irr::f32>(x), 0.f, static_cast<irr::f32>(z));
      gun.Life = static_cast<irr::s32>(life);
      gun.Score = static_cast<irr::s32>(score);
      gun.IntervalMs = static_cast<irr::u32>(std::lround(interval * 1000));
      plan.Guns.push_back(gun);
      lua_pop(_state, 1);
    }
    lua_pop(_state, 1);
    return true;
  }

  //! A boss's phases after its first: each from the part of its life left it gives (below),
  //! with its guns' fire rate, its speed, how far ahead it keeps, and its hull's own gun.
  bool readPhases(int table, const std::string& path, SBossSpec& plan) {
    int count = 0;
    if (!array(table, path, "phases", false, count))
      return false;
    if (count < 0)
      return true;
    const int list = lua_gettop(_state);
    if (count > 8) {
      lua_pop(_state, 1);
      return fail(path + ".phases", "more than 8 phases");
    }
    // The file's list replaces the phases the plan starts with. It also makes back() below refer
    // to the phase read just before.
    plan.Phases.clear();
    for (int i = 1; i <= count; ++i) {
      const std::string at = path + ".phases[" + std::to_string(i) + "]";
      if (!tableEntry(list, i, at))
        return false;
      const int entry = lua_gettop(_state);
      if (!onlyFields(entry, at,
                      {"below", "rate", "pace", "hold", "interval", "fire", "shots", "angle", "gap", "lead"}))
        return false;
      SBossPhase phase;
      double below = 1, rate = phase.FireRate, pace = phase.Speed, hold = phase.Hold, interval = 0;
      if (!number(entry, at, "below", true, below))
        return false;
      if (!(below > 0 && below <= 1))
        return fail(at + ".below", numberText(below) + " is not above 0 and at most 1");
      // The phases must begin at 1 and go down, so that the whole of the boss's life is covered in
      // order: 1, 0.5, 0.25 is accepted, while 1, 0.5, 0.75 fails at phases[3].
      if (i == 1 && below != 1)
        return fail(at + ".below", "the first phase starts at 1 (the boss's whole life), not " + numberText(below));
      if (i > 1 && !(below < plan.Phases.back().Below))
        return fail(at + ".below", numberText(below) + " is not below the phase before (" +
                                       numberText(plan.Phases.back().Below) + ")");
      // The hull's interval may be 0, unlike a gun's, which starts at 0.05; 0 is also what a phase
      // gets when it gives none.
      if (!within(entry, at, "rate", 0.1, 10, rate) || !within(entry, at, "pace", 0, 60, pace, " units per second") ||
          !within(entry, at, "hold", 20, 300, hold) || !within(entry, at, "interval", 0, 60, interval, " seconds") ||
          !readPattern(entry, at, phase.HullPattern))
        return false;
      phase.Below = static_cast<irr::f32>(below);
      phase.FireRate = static_cast<irr::f32>(rate);
      phase.Speed = static_cast<irr::f32>(pace);
      phase.Hold = static_cast<irr::f32>(hold);
      phase.HullIntervalMs = static_cast<irr::u32>(std::lround(interval * 1000));
      plan.Phases.push_back(phase);
      lua_pop(_state, 1);
    }
    lua_pop(_state, 1);
    // An empty list leaves one default phase, so a plan does not come out of it without any.
    if (plan.Phases.empty())
      plan.Phases.emplace_back();
    return true;
  }

  // Returns false so that a check can report and leave in one statement. The text reads like
  // "level.lua: waves[1].start: missing"; an empty path, for the table itself, is left out with
  // its colon.
  bool fail(const std::string& path, const std::string& message) {
    _error = _file + ": " + (path.empty() ? "" : path + ": ") + message;
    return false;
  }

  static std::string join(const std::string& path, const char* field) {
    // A field of the level's own table gets no leading dot: "sky", but "waves[1].start".
    return path.empty() ? field : path + "." + field;
  }

  //! Every key of the table is one of the fields.
  bool onlyFields(int table, const std::string& path, std::initializer_list<const char*> fields) {
    // The explicit vector picks the other overload; passing the braced list on as it is would call
    // this one again without end.
    return onlyFields(table, path, std::vector<const char*>(fields));
  }

  // Walks the keys with lua_next, whose order is not defined, so with several unknown fields it is
  // not fixed which one gets reported.
  bool onlyFields(int table, const std::string& path, const std::vector<const char*>& fields) {
    lua_pushnil(_state);
    while (lua_next(_state, table) != 0) {
      // Drops the value and keeps the key, which lua_next needs to find the next entry.
      lua_pop(_state, 1);
      // The type is tested before the key is read as a string: lua_tolstring would turn a number
      // key into a string in place and confuse lua_next.
      if (lua_type(_state, -1) != LUA_TSTRING) {
        const std::string key =
            lua_type(_state, -1) == LUA_TNUMBER ? numberText(lua_tonumber(_state, -1)) : luaL_typename(_state, -1);
        lua_pop(_state, 1);
        return fail(path, "unexpected entry [" + key + "]");
      }
      const std::string key = stringAt(-1);
      if (std::none_of(fields.begin(), fields.end(), [&key](const char* field) { return key == field; })) {
        lua_pop(_state, 1);
        return fail(join(path, key.c_str()), "unknown field");
      }
    }
    return true;
  }

  //! Pushes the field's value.
  int field(int table, const char* name) {
    // Exactly one value is left on the stack, nil for a missing field, so the caller owes one pop
    // either way.
    lua_pushstring(_state, name);
    lua_rawget(_state, table);
    return lua_type(_state, -1);
  }

  bool string(int table, const std::string& path, const char* name, std::string& out) {
    // Goes by the exact type: Lua would convert a number to a string on request, but here it is
    // refused.
    const int type = field(table, name);
    if (type == LUA_TSTRING)
      out = stringAt(-1);
    lua_pop(_state, 1);
    if (type == LUA_TNIL)
      return fail(join(path, name), "missing");
    if (type != LUA_TSTRING)
      return fail(join(path, name), std::string("a string expected, got a ") + lua_typename(_state, type));
    if (out.find('\0') != std::string::npos)
      return fail(join(path, name), "holds a zero byte");
    return true;
  }

  //! The whole string at index, zero bytes and all.
  std::string stringAt(int index) {
    // The length comes from Lua because a zero byte would end a plain C string early; string can
    // then find that byte and refuse it.
    std::size_t length = 0;
    const char* text = lua_tolstring(_state, index, &length);
    return std::string(text, length);
  }

  //! An optional field that is missing leaves out as it is.
  bool number(int table, const std::string& path, const char* name, bool required, double& out) {
    const int type = field(table, name);
    // A string such as "5" is not converted, and is reported as the wrong type below.
    if (type == LUA_TNUMBER)
      out = lua_tonumber(_state, -1);
    lua_pop(_state, 1);
    if (type == LUA_TNIL)
      return required ? fail(join(path, name), "missing") : true;
    if (type != LUA_TNUMBER)
      return fail(join(path, name), std::string("a number expected, got a ") + lua_typename(_state, type));
    return true;
  }

  bool whole(const std::string& path, double value, double low, double high) {
    // A NaN or an infinity fails the range, 2.5 fails the comparison with its floor, and 3.0
    // passes as 3, so the callers can cast the value without losing anything.
    if (!(value >= low && value <= high) || value != std::floor(value))
      return fail(path,
                  numberText(value) + " is not a whole number from " + numberText(low) + " to " + numberText(high));
    return true;
  }

  //! A list (keys 1 to n): pushes it and gives n; a missing optional one pushes nothing and
  //! gives -1.
  //! Pushes entry i of the list at index list, which must be a table; at names it.
  bool tableEntry(int list, int i, const std::string& at) {
    // The entry stays on the stack even when it is no table; after a failure the reset in
    // readLevelTable removes it.
    lua_rawgeti(_state, list, i);
    if (!lua_istable(_state, -1))
      return fail(at, std::string("a table expected, got a ") + luaL_typename(_state, -1));
    return true;
  }

  // Takes the raw length as n and then requires each key to be a whole number from 1 to n. A gap
  // within the length gets past this, and is caught when the missing entry is read and turns out
  // to be nil, not a table.
  bool array(int table, const std::string& path, const char* name, bool required, int& count) {
    const int type = field(table, name);
    const std::string where = join(path, name);
    if (type == LUA_TNIL) {
      lua_pop(_state, 1);
      count = -1;
      return required ? fail(where, "missing") : true;
    }
    if (type != LUA_TTABLE) {
      lua_pop(_state, 1);
      return fail(where, std::string("a list expected, got a ") + lua_typename(_state, type));
    }
    const int list = lua_gettop(_state);
    count = static_cast<int>(lua_rawlen(_state, list));
    lua_pushnil(_state);
    while (lua_next(_state, list) != 0) {
      lua_pop(_state, 1);
      const bool index = lua_type(_state, -1) == LUA_TNUMBER && lua_tonumber(_state, -1) >= 1 &&
                         lua_tonumber(_state, -1) <= count &&
                         lua_tonumber(_state, -1) == std::floor(lua_tonumber(_state, -1));
      if (!index) {
        // Only a key that is already a string is read as one; others are named by their type. For
        // turrets = {x = 1} the message names the entry x.
        const std::string key =
            lua_type(_state, -1) == LUA_TSTRING ? lua_tostring(_state, -1) : std::string(luaL_typename(_state, -1));
        // The key and the list itself, so a list that is refused leaves nothing behind.
        lua_pop(_state, 2);
        return fail(where, "a list expected, but it has the entry " + key);
      }
    }
    return true;
  }

  lua_State* _state;
  const std::string& _file;
  std::string& _error;
  //! In the waves read so far.
  std::size_t _enemies = 0;
};

} // namespace

// Reads into a level of its own and copies it to out on success, so after a failure out still
// holds what it held before. The stack ends as high as it began in both cases.
bool readLevelTable(lua_State* state, int index, const std::string& fileName, SLevel& out, std::string& error) {
  const int top = lua_gettop(state);
  SLevel level;
  level.File = fileName;
  // The index may be relative, as levelFromReply's -1 is; it is made absolute before the reader
  // pushes anything.
  const bool read = CLevelReader(state, fileName, error).read(lua_absindex(state, index), level);
  lua_settop(state, top);
  if (read)
    out = level;
  return read;
}

// Takes the reply apart by its first byte: 'E' carries an error text, 'V' the plain data of a
// level, and anything else is refused. The data goes through the same checks as the table would,
// since the child only evaluates the file.
bool levelFromReply(cvn::CLuaVM& vm, const std::string& reply, const std::string& fileName, SLevel& out,
                    std::string& error) {
  const std::string notALevel = fileName + ": the process reading it returned something that is not a level table";
  if (reply.empty()) {
    error = notALevel + " (nothing)";
    return false;
  }
  if (reply[0] == 'E') {
    error = reply.substr(1, MaxReplyError);
    // Lua's own messages begin with the file's name and line; others, such as the one about too
    // much memory, do not and get the name put in front. A bare "E" gives an empty text and ends
    // up as the name alone.
    if (error.compare(0, fileName.size(), fileName) != 0)
      error = fileName + ": " + error;
    return false;
  }
  if (reply[0] != 'V') {
    error = notALevel + " (an unknown reply)";
    return false;
  }
  lua_State* state = vm.getState();
  const int top = lua_gettop(state);
  // The stack as it was, and the level's table collected at once: it may have been a lot.
  struct SRestore {
    lua_State* State;
    int Top;
    // Runs on each return below. The stack is cut first, since a table still on it would be in use
    // and survive the collection.
    ~SRestore() {
      lua_settop(State, Top);
      lua_gc(State, LUA_GCCOLLECT, 0);
    }
  } restore{state, top};
  std::string problem;
  // Skips the 'V' in front of the data. The rebuilt value is then on top of the stack, where
  // readLevelTable is told to find it.
  if (!plain::push(state, reply.data() + 1, reply.size() - 1, problem)) {
    error = notALevel + " (" + problem + ")";
    return false;
  }
  return readLevelTable(state, -1, fileName, out, error);
}

bool loadLevelText(cvn::CLuaVM& vm, const std::string& text, const std::string& fileName, SLevel& out,
                   std::string& error, const SLevelChildLimits& limits) {
  std::string reply;
  // The second step runs only if the child gave a reply; whichever step fails has already written
  // the error.
  return runLevelChild(text, fileName, limits, reply, error) && levelFromReply(vm, reply, fileName, out, error);
}

bool loadLevel(cvn::CLuaVM& vm, const std::string& path, SLevel& out, std::string& error,
               const SLevelChildLimits& limits) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": cannot be read";
    return false;
  }
  std::string text;
  // Asks for one byte more than allowed, which shows a file that is too long without reading all
  // of it: 1048576 bytes pass, 1048577 do not.
  text.resize(MaxFileSize + 1);
  file.read(&text[0], static_cast<std::streamsize>(text.size()));
  // A shorter file ends the read early and sets the stream's fail state, which is expected here;
  // the count of bytes read still holds and cuts the text to its real length.
  text.resize(static_cast<std::size_t>(file.gcount()));
  if (text.size() > MaxFileSize) {
    error = path + ": longer than a level file can be (" + std::to_string(MaxFileSize) + " bytes)";
    return false;
  }
  // The path also serves as the file's name, in the error texts and in the level itself.
  return loadLevelText(vm, text, path, out, error, limits);
}
