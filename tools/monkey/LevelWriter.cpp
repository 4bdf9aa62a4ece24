/*
 * Writes Lua level files at random, about half of them with a flaw, and says which flaw it put in.
 * One number drawn at the start of CWriter::write() selects the flaw; the methods below it build
 * the text from the outside in, level, wave, then enemies and bosses, and each checks that number
 * to see whether the flaw is its own. The bounds of the numeric fields sit in tables, so one
 * routine can write a good value or one just outside. The SLevelText is handed down so that the
 * place that writes a flaw can also describe it.
 */
#include "LevelWriter.h"

#include <cstdio>
#include <vector>

namespace monkey {

namespace {

// 17 significant digits bring a double back unchanged when Lua reads it, so a bound stays exactly
// on the bound; 0.1 is written as 0.10000000000000001.
std::string number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

//! A number in [low, high], now and then one of the two bounds.
double within(CRandom& random, double low, double high, bool whole) {
  // Two draws in eight give a bound exactly, where an off-by-one in a range check would show. The
  // others fall on a grid of a million steps.
  switch (random.below(8)) {
  case 0:
    return low;
  case 1:
    return high;
  default:
    break;
  }
  // With low 1, high 20 and a draw of 500000 this gives 10.5, and a whole field gets 10, since the
  // cast drops the fraction. That cannot leave the range as long as the bounds of whole fields are
  // whole themselves.
  const double value = low + (high - low) * (random.below(1000001) / 1000000.0);
  return whole ? static_cast<double>(static_cast<long long>(value)) : value;
}

//! Values no field can take.
const char* const Wrong[] = {"0/0",     "1/0",    "-1/0",       "1e308",     "-1e308",  "2^63",
                             "-2^63",   "\"12\"", "true",       "{}",        "{1, 2}",  "print",
                             "-1000.5", "1e9",    "0x7fffffff", "math.huge", "\"\\0\"", "function() end"};

// A numeric field and the bounds, both included, that a good value keeps to. Whole asks for a
// value without fraction; a field that is not Required is left out at random.
struct SField {
  const char* Name;
  double Low, High;
  bool Whole, Required;
};

// The fields of one turret or launcher, both written by enemy().
const SField Fields[] = {{"x", -20, 20, false, true},         {"z", -200, 200, false, true},
                         {"life", 1, 1000000, true, true},    {"score", 0, 1000000, true, true},
                         {"interval", 0.05, 60, false, true}, {"range", 0.001, 1000, false, true},
                         {"damage", 0, 1000, true, false},    {"speed", 1, 500, false, false}};

// Put between single quotes by levelTable(), so an entry must not hold a bare quote. The doubled
// backslash leaves an escape in the file that Lua turns into a line break. The entry of digits is
// 40 characters long, one fewer than the shortest name written as too long.
const char* const Names[] = {"Monkey Bay", "caf\xc3\xa9 \xe6\xbc\xa2\xe5\xad\x97",

                             "a\\nb", "0123456789012345678901234567890123456789",
                             "\xe6\xbc\xa2\xe5\xad\x97\xe6\xbc\xa2\xe5\xad\x97\xe6\xbc\xa2\xe5\xad\x97"};
// Unlike Names, these carry their own quotes and go into the file as they are. The digits in the
// last one number 41.
const char* const BrokenNames[] = {"''", "'\xff\xfe not UTF-8'", "'\xed\xa0\x80'",
                                   "'01234567890123456789012345678901234567890'"};
// The names written as flaws, 'noon' here, 'spiral' for a shape and 'wedge' for a formation, must
// stay out of these lists, or a file marked broken would be good.
const char* const Skies[] = {"day", "dusk", "night"};
const char* const Shapes[] = {"sweep", "dive", "snake", "loop", "flank"};
const char* const Formations[] = {"line", "column", "vee", "echelon"};
const char* const Patterns[] = {"aimed", "spread", "burst", "ring"};

//! Numbers of one kind or of a part of one (a flight, a gun, a phase) that may be given, within bounds.
const SField FlightFields[] = {{"side", -1, 1, false, false},    {"count", 1, 20, true, false},
                               {"spacing", 0, 20, false, false}, {"delay", 0, 60, false, false},
                               {"pace", 1, 200, false, false},   {"drop", 0, 1, false, false}};
// newKinds() picks the field to break by its index here: 2 to 6 are hold to strafe, 7 is drop.
// Moving or adding a row means changing those numbers too.
const SField GunboatFields[] = {{"x", -20, 20, false, true},       {"z", -200, 200, false, true},
                                {"hold", 20, 300, false, false},   {"amplitude", 0, 20, false, false},
                                {"period", 0.5, 30, false, false}, {"pace", 1, 60, false, false},
                                {"strafe", 0, 1, false, false},    {"drop", 0, 1, false, false}};
// Also broken by index: 2 and 3 are pace and turn, 5 is drop.
const SField DroneFields[] = {{"x", -20, 20, false, true},       {"z", -200, 200, false, true},
                              {"pace", 1, 60, false, false},     {"turn", 5, 720, false, false},
                              {"life", 1, 1000000, true, false}, {"drop", 0, 1, false, false}};
const SField GunFields[] = {{"x", -12, 12, false, false},
                            {"z", -12, 12, false, false},
                            {"life", 1, 1000000, true, true},
                            {"score", 0, 1000000, true, false},
                            {"interval", 0.05, 60, false, false}};
// The field below is missing here because bossTable() writes it itself, each value depending on
// the one before.
const SField PhaseFields[] = {{"rate", 0.1, 10, false, false},
                              {"pace", 0, 60, false, false},
                              {"hold", 20, 300, false, false},
                              {"interval", 0, 60, false, false}};
const SField PatternFields[] = {
    {"shots", 1, 36, true, false}, {"angle", 0, 360, false, false}, {"gap", 0.02, 5, false, false}};

// Builds one level. write() draws the flaw and handles those that replace or cut the whole text;
// levelTable() and the methods it calls handle the rest. Throughout, an index of 1000 means that
// nothing is broken, as it lies past the end of every list built here.
class CWriter {
public:
  CWriter(CRandom& random, bool knownCases) : _random(random), _known(knownCases) {}

  SLevelText write() {
    SLevelText level;
    // One flaw at most in most broken files, so that the loader's check of each field is reached.
    if (_random.chance(50)) {
      // 1 to 3 replace the table, 4 cuts the text, 5 to 7, 11 and 12 concern the level's own
      // fields, 8 to 10 a wave, 13 a flight, 14 a boss, 15 a drop out of bounds and 16 a gunboat
      // or drone. 0 means no flaw. A new flaw needs a wider range here and a branch that writes
      // it.
      _flaw = 1 + _random.below(16);
      // Set before the flaw is written; the branch that writes it fills in Broken.
      level.Valid = false;
    }
    std::string text = "-- written by ivromel-monkey\n";
    if (_random.chance(30))
      text += "local function enemy(x, z, life) return { x = x, z = z, life = life, score = 100, interval = 1, "
              "range = 100 } end\n";
    switch (_flaw) {
    case 1:
      text += std::string("return ") + _random.pick(Wrong) + "\n";
      level.Broken = "no table returned";
      break;
    case 2:
      // The second form raises a table instead of a string, an error value without a message of
      // its own.
      text += "error(" + std::string(_random.chance(50) ? "'deliberate'" : "setmetatable({}, {})") + ")\n";
      level.Broken = "an error raised";
      break;
    case 3: {
      std::string deep = "1";
      // From 50 to 449 levels; a depth of 2 would give {{1}}.
      const std::uint32_t depth = 50 + _random.below(400);
      for (std::uint32_t i = 0; i < depth; ++i)
        deep = "{" + deep + "}";
      text += "return { name = 'Deep', sky = 'day', waves = " + deep + " }\n";
      level.Broken = "waves nested " + std::to_string(depth) + " deep";
      break;
    }
    default:
      text += "return " + levelTable(level) + "\n";
      break;
    }
    // Flaw 4 takes the default branch above, so there is a full table to cut. The length kept is
    // drawn below the full size, so at least one character goes.
    if (_flaw == 4) {
      text.resize(_random.below(static_cast<std::uint32_t>(text.size())));
      level.Broken = "the text cut short";
    }
    // _known is tested first, so without known cases no number is drawn. The loop goes in front of
    // the text and therefore runs before any other flaw is met, which is why it takes over the
    // description.
    if (_known && _random.chance(5)) {
      text = "while true do end\n" + text;
      level.Broken = "a loop that never ends";
      level.Valid = false;
    }
    level.Text = text;
    return level;
  }

private:
  std::string levelTable(SLevelText& level) {
    std::string name = "'" + std::string(_random.pick(Names)) + "'";
    std::string sky = "'" + std::string(_random.pick(Skies)) + "'";
    std::string waves;
    if (_flaw == 5) {
      switch (_random.below(3)) {
      case 0:
        // From 41 to 100040 characters, built by Lua so that the file itself stays short.
        name = "string.rep('x', " + std::to_string(41 + _random.below(100000)) + ")";
        break;
      case 1:
        name = _random.pick(BrokenNames);
        break;
      default:
        name = _random.pick(Wrong);
        break;
      }
      level.Broken = "a wrong name";
    } else if (_flaw == 6) {
      sky = _random.chance(50) ? "'noon'" : std::string(_random.pick(Wrong));
      level.Broken = "a wrong sky";
    } else if (_flaw == 11) {
      level.Broken = "an unknown field";
      // Serves only as a mark that the extra field is wanted; the text is replaced once the list
      // of waves is built.
      waves = "{}, music = 'x'";
    }
    const std::uint32_t count = _flaw == 7 ? 0 : 1 + _random.below(6);
    if (_flaw == 7)
      level.Broken = "no wave";
    double start = 0;
    std::string list;
    // Flaws 8 to 10 and 13 to 16 sit inside a single wave, and this picks which. For the others it
    // is count, an index the loop does not reach. With 4 waves and a draw of 2 the third wave is
    // the broken one.
    const std::uint32_t broken = _flaw >= 8 && _flaw != 11 && _flaw != 12 ? _random.below(count ? count : 1) : count;
    for (std::uint32_t i = 0; i < count; ++i) {
      // Start times never go back: a wave shares the start of the one before or comes up to 120
      // later. Six waves thus reach 720 at most, far below the 3600.5 from which a wrong start is
      // drawn.
      start = _random.chance(20) ? start : within(_random, start, std::min(3600.0, start + 120), false);
      list += (list.empty() ? "" : ", ") + wave(start, i == broken, level);
    }
    if (waves.empty())
      waves = "{ " + list + " }";
    else
      waves = "{ " + list + " }, music = 'x'";
    // Replaces the finished list, so the waves above were built for their draws alone.
    if (_flaw == 12) {
      waves = _random.pick(Wrong);
      level.Broken = "waves not a list";
    }
    std::string fields[] = {"name = " + name, "sky = " + sky, "waves = " + waves};
    // Drops the field altogether, whichever wrong name was chosen above, and so renews the
    // description.
    if (_flaw == 5 && _random.chance(30)) {
      fields[0] = "";
      level.Broken = "no name";
    }
    std::string table = "{ ";
    for (const std::string& field : fields)
      if (!field.empty())
        table += field + ", ";
    // The comma left after the last field is legal in a Lua table; the other tables here rely on
    // that too.
    return table + "}";
  }

  // Text of one wave. broken says that the flaw belongs somewhere in this wave, and _flaw then
  // tells where.
  std::string wave(double start, bool broken, SLevelText& level) {
    std::string startText = number(start);
    if (broken && _flaw == 8) {
      startText = _random.chance(50) ? std::string(_random.pick(Wrong)) : number(3600.5 + _random.below(100000));
      level.Broken = "a wrong start time";
    }
    std::string text = "{ start = " + startText;
    // At least one of the two is above 0, so a wave has an enemy to break and the draw on the next
    // line is not made from an empty range.
    const std::uint32_t turrets = _random.below(6), launchers = turrets ? _random.below(3) : 1 + _random.below(2);
    // Counts through both groups, turrets first: with 3 turrets and 2 launchers, 4 means the
    // second launcher.
    const std::uint32_t brokenEnemy = broken && _flaw == 9 ? _random.below(turrets + launchers) : 1000;
    if (broken && _flaw == 9)
      level.Broken = "a wrong enemy";
    std::uint32_t index = 0;
    const struct {
      const char* Field;
      std::uint32_t Count;
    } groups[] = {{"turrets", turrets}, {"launchers", launchers}};
    for (const auto& group : groups) {
      // An empty group is mostly left out, but now and then written as an empty list or filled by
      // the loop form.
      if (!group.Count && _random.chance(70))
        continue;
      std::string enemies;
      // A list built by a loop repeats one good enemy, so it is ruled out where a certain enemy
      // has to be the wrong one.
      if (_random.chance(15) && !(broken && _flaw == 9)) {
        // A list a loop builds: many of one enemy.
        const std::uint32_t many = 1 + _random.below(40);
        text += ", " + std::string(group.Field) + " = (function() local list = {} for i = 1, " + std::to_string(many) +
                " do list[#list + 1] = " + enemy(false, level) + " end return list end)()";
        index += group.Count;
        continue;
      }
      // index runs on from one group to the next, as brokenEnemy expects.
      for (std::uint32_t i = 0; i < group.Count; ++i, ++index)
        enemies += (enemies.empty() ? "" : ", ") + enemy(index == brokenEnemy, level);
      text += ", " + std::string(group.Field) + " = { " + enemies + " }";
    }
    text += newKinds(broken && _flaw >= 13, level);
    if (broken && _flaw == 10) {
      text += ", boss = true";
      level.Broken = "an unknown field in a wave";
    }
    return text + " }";
  }

  //! Fields of table at random from fields, in their bounds; the one of index wrong (if any) out of them.
  std::string numbers(const SField* fields, std::size_t count, std::size_t wrong, SLevelText& level,
                      const std::string& what) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
      const SField& field = fields[i];
      // The chosen field is written even if it is optional, since leaving it out would leave no
      // flaw.
      if (i == wrong) {
        // Either a Lua expression from Wrong or a number at least 0.5 past a bound: for count, 1
        // to 20, that is 0.5 down to -98.5 or 20.5 up to 119.5.
        const std::string value = _random.chance(40)
                                      ? std::string(_random.pick(Wrong))
                                      : number(_random.chance(50) ? field.Low - 0.5 - _random.below(100)
                                                                  : field.High + 0.5 + _random.below(100));
        text += std::string(field.Name) + " = " + value + ", ";
        level.Broken = what + ": " + field.Name + " = " + value;
        continue;
      }
      if (!field.Required && _random.chance(40))
        continue;
      text += std::string(field.Name) + " = " + number(within(_random, field.Low, field.High, field.Whole)) + ", ";
    }
    return text;
  }

  //! A fire pattern now and then: fire, shots, angle, gap and lead.
  std::string pattern() {
    if (_random.chance(40))
      return "";
    std::string text = "fire = '" + std::string(_random.pick(Patterns)) + "', ";
    // 1000 is past the three fields, so nothing is broken and _dummy stays untouched.
    text += numbers(PatternFields, 3, 1000, _dummy, "");
    if (_random.chance(50))
      text += std::string("lead = ") + (_random.chance(50) ? "true" : "false") + ", ";
    return text;
  }

  //! A path for a flight: a shape's name, or a list of points (now and then the player's place).
  std::string path() {
    if (_random.chance(60))
      return "'" + std::string(_random.pick(Shapes)) + "'";
    std::string points;
    // Two to nine points; a path of a single point is one of the flaws written by newKinds().
    const std::uint32_t count = 2 + _random.below(8);
    for (std::uint32_t i = 0; i < count; ++i) {
      if (_random.chance(20))
        points += "{ player = true, x = " + number(within(_random, -40, 40, false)) +
                  ", z = " + number(within(_random, -100, 100, false)) + " }, ";
      else
        points += "{ x = " + number(within(_random, -20, 20, false)) +
                  ", z = " + number(within(_random, -260, 260, false)) + " }, ";
    }
    return "{ " + points + "}";
  }

  //! Fighters in flights, gunboats, drones and now and then a boss with guns and phases; one of them
  //! broken by the flaw when broken.
  std::string newKinds(bool broken, SLevelText& level) {
    std::string text;
    // target, drawn below, is 0 for flights, 1 for gunboats and 2 for drones. Flaw 13 goes to
    // flights, 16 to one of the other two and 15 to any of the three.
    const std::uint32_t flights = _random.below(3), gunboats = _random.below(3), drones = _random.below(4);
    const bool boss = _random.chance(15) || (broken && _flaw == 14);
    // Which list the flaw goes into when it is a flight's, a gunboat's or a drone's.
    const std::uint32_t target = _flaw == 13 ? 0 : _flaw == 16 ? 1 + _random.below(2) : _random.below(3);
    std::string list;
    // The second half of the condition forces a first flight when none was drawn but the flaw
    // belongs here. With flights 0, flaw 15 and target 0 the loop runs once. The gunboats and
    // drones below do the same.
    for (std::uint32_t i = 0; i < flights || (broken && (_flaw == 13 || _flaw == 15) && target == 0 && i == 0); ++i) {
      const bool bad = broken && (_flaw == 13 || _flaw == 15) && target == 0 && i == 0;
      std::string flight = "{ path = " + path() + ", ";
      bool formation = _random.chance(50);
      // Each case starts the flight's text afresh and drops the good path already in it.
      if (bad && _flaw == 13)
        switch (_random.below(6)) {
        case 0:
          flight = "{ path = 'spiral', ";
          level.Broken = "a flight: an unknown path";
          break;
        case 1:
          flight = "{ path = { { x = 0, z = 0 } }, ";
          level.Broken = "a flight: a path of one point";
          break;
        case 2:
          flight = "{ path = { { x = 21, z = 0 }, { x = 0, z = 0 } }, ";
          level.Broken = "a flight: a point outside the arena";
          break;
        case 3:
          flight = "{ path = { { player = 'yes' }, { x = 0, z = 0 } }, ";
          level.Broken = "a flight: player not a boolean";
          break;
        case 4:
          flight = "{ formation = 'wedge', path = " + path() + ", ";
          // Keeps a good formation from being added after the wrong one, where the later key would
          // win in Lua.
          formation = false;
          level.Broken = "a flight: an unknown formation";
          break;
        default:
          flight = "{ ";
          level.Broken = "a flight: no path";
          break;
        }
      if (formation)
        flight += "formation = '" + std::string(_random.pick(Formations)) + "', ";
      // Flaw 15 always hits index 5, drop. Flaw 13 may add a wrong number to the wrong path or
      // formation; numbers() then overwrites the description, which names the number alone.
      const std::size_t wrong = bad && _flaw == 15                         ? 5
                                : bad && _flaw == 13 && _random.chance(50) ? _random.below(5)
                                                                           : 1000;
      flight += numbers(FlightFields, 6, wrong, level, "a flight") + pattern() + "}";
      list += flight + ", ";
    }
    if (!list.empty())
      text += ", fighters = { " + list + "}";
    list.clear();
    for (std::uint32_t i = 0; i < gunboats || (broken && (_flaw == 15 || _flaw == 16) && target == 1 && i == 0); ++i) {
      const bool bad = broken && (_flaw == 15 || _flaw == 16) && target == 1 && i == 0;
      // Flaw 15 breaks drop, flaw 16 one of hold, amplitude, period, pace and strafe; x and z stay
      // good.
      const std::size_t wrong = !bad ? 1000 : _flaw == 15 ? 7 : 2 + _random.below(5);
      list += "{ " + numbers(GunboatFields, 8, wrong, level, "a gunboat") + pattern() + "}, ";
    }
    if (!list.empty())
      text += ", gunboats = { " + list + "}";
    list.clear();
    for (std::uint32_t i = 0; i < drones || (broken && (_flaw == 15 || _flaw == 16) && target == 2 && i == 0); ++i) {
      const bool bad = broken && (_flaw == 15 || _flaw == 16) && target == 2 && i == 0;
      const std::size_t wrong = !bad ? 1000 : _flaw == 15 ? 5 : 2 + _random.below(2);
      list += "{ " + numbers(DroneFields, 6, wrong, level, "a drone") + "}, ";
    }
    if (!list.empty())
      text += ", drones = { " + list + "}";
    if (boss)
      text += ", bosses = { " + bossTable(broken && _flaw == 14, level) + " }";
    return text;
  }

  std::string bossTable(bool broken, SLevelText& level) {
    // 0 writes nine guns, 1 a wrong number in a gun, 2 a phase out of order, 3 a wrong number in a
    // phase and 4 nine phases.
    const std::uint32_t flaw = broken ? _random.below(5) : 1000;
    std::string text = "{ ";
    if (_random.chance(70))
      text += "x = " + number(within(_random, -20, 20, false)) + ", ";
    if (_random.chance(70))
      text += "life = " + number(within(_random, 1, 1000000, true)) + ", ";
    if (_random.chance(30))
      text += "drop = " + number(within(_random, 0, 1, false)) + ", ";
    text += pattern();
    // A good boss has 0 to 8 guns, so nine is one too many. Phases follow the same limit.
    const std::uint32_t guns = flaw == 0 ? 9 : _random.below(9);
    if (flaw == 0)
      level.Broken = "a boss: 9 guns";
    std::string list;
    // With no guns drawn this gives 0, and the loop below then makes one gun to carry the flaw.
    const std::uint32_t badGun = flaw == 1 ? _random.below(guns ? guns : 1) : 1000;
    for (std::uint32_t g = 0; g < guns || (flaw == 1 && g == 0); ++g)
      list += "{ " + numbers(GunFields, 5, g == badGun ? _random.below(5) : 1000, level, "a boss's gun") + pattern() +
              "}, ";
    if (!list.empty() || _random.chance(30))
      text += "guns = { " + list + "}, ";
    const std::uint32_t phases = flaw == 4 ? 9 : _random.below(9);
    if (flaw == 4)
      level.Broken = "a boss: 9 phases";
    list.clear();
    double below = 1;
    const std::uint32_t badPhase = flaw == 2 || flaw == 3 ? _random.below(phases ? phases : 1) : 1000;
    for (std::uint32_t p = 0; p < phases || ((flaw == 2 || flaw == 3) && p == 0); ++p) {
      std::string phase = "{ below = " + number(below) + ", ";
      if (p == badPhase && flaw == 2) {
        // The first phase must start at 1; any later one below the phase before it.
        phase = "{ below = " + number(p == 0 ? 0.5 : 1.0) + ", ";
        level.Broken = "a boss: a phase out of order";
      }
      phase += numbers(PhaseFields, 4, p == badPhase && flaw == 3 ? _random.below(4) : 1000, level, "a boss's phase");
      list += phase + pattern() + "}, ";
      // The factor lies between 0.3 and 0.9, so each phase starts below the one before: two draws
      // of 500 give 1, 0.6 and 0.36.
      below *= 0.3 + 0.6 * (_random.below(1001) / 1000.0);
      if (below <= 1e-6)
        below = 1e-6;
    }
    if (!list.empty())
      text += "phases = { " + list + "}, ";
    return text + "}";
  }

  std::string enemy(bool broken, SLevelText& level) {
    const std::uint32_t wrongField = broken ? _random.below(sizeof Fields / sizeof Fields[0]) : 1000;
    // Leaving a field out is a flaw only if it is required; for an optional one a wrong value is
    // written instead.
    const bool missing = broken && _random.chance(25);
    std::string text = "{ ";
    for (std::uint32_t i = 0; i < sizeof Fields / sizeof Fields[0]; ++i) {
      const SField& field = Fields[i];
      if (i == wrongField) {
        if (missing && field.Required) {
          // Appended, not assigned: wave() has already written "a wrong enemy", so this ends up as
          // "a wrong enemy: no life", for example.
          level.Broken += std::string(": no ") + field.Name;
          continue;
        }
        std::string value = _random.chance(60) ? std::string(_random.pick(Wrong))
                                               : number(_random.chance(50) ? field.Low - 1 - _random.below(1000)
                                                                           : field.High + 0.5 + _random.below(1000));
        text += std::string(field.Name) + " = " + value + ", ";
        level.Broken += std::string(": ") + field.Name + " = " + value;
        continue;
      }
      if (!field.Required && _random.chance(50))
        continue;
      text += std::string(field.Name) + " = " + number(within(_random, field.Low, field.High, field.Whole)) + ", ";
    }
    return text + "}";
  }

  // The caller's generator, not a copy: what is drawn here moves it on, and it must outlive the
  // writer.
  CRandom& _random;
  bool _known;
  // Set once in write() and only read after that.
  std::uint32_t _flaw = 0;
  //! What pattern() would say were it broken: it never is.
  SLevelText _dummy;
};

} // namespace

// A new writer for each level, so the flaw of one cannot carry over to the next.
SLevelText randomLevel(CRandom& random, bool knownCases) { return CWriter(random, knownCases).write(); }

} // namespace monkey
