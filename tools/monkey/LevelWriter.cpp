#include "LevelWriter.h"

#include <cstdio>
#include <vector>

namespace monkey {

namespace {

std::string number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

//! A number in [low, high], now and then one of the two bounds.
double within(CRandom& random, double low, double high, bool whole) {
  switch (random.below(8)) {
  case 0:
    return low;
  case 1:
    return high;
  default:
    break;
  }
  const double value = low + (high - low) * (random.below(1000001) / 1000000.0);
  return whole ? static_cast<double>(static_cast<long long>(value)) : value;
}

//! Values no field can take.
const char* const Wrong[] = {"0/0",     "1/0",    "-1/0",       "1e308",     "-1e308",  "2^63",
                             "-2^63",   "\"12\"", "true",       "{}",        "{1, 2}",  "print",
                             "-1000.5", "1e9",    "0x7fffffff", "math.huge", "\"\\0\"", "function() end"};

struct SField {
  const char* Name;
  double Low, High;
  bool Whole, Required;
};

const SField Fields[] = {{"x", -20, 20, false, true},         {"z", -200, 200, false, true},
                         {"life", 1, 1000000, true, true},    {"score", 0, 1000000, true, true},
                         {"interval", 0.05, 60, false, true}, {"range", 0.001, 1000, false, true},
                         {"damage", 0, 1000, true, false},    {"speed", 1, 500, false, false}};

const char* const Names[] = {"Monkey Bay", "caf\xc3\xa9 \xe6\xbc\xa2\xe5\xad\x97",

                             "a\\nb", "0123456789012345678901234567890123456789",
                             "\xe6\xbc\xa2\xe5\xad\x97\xe6\xbc\xa2\xe5\xad\x97\xe6\xbc\xa2\xe5\xad\x97"};
const char* const BrokenNames[] = {"''", "'\xff\xfe not UTF-8'", "'\xed\xa0\x80'",
                                   "'01234567890123456789012345678901234567890'"};
const char* const Skies[] = {"day", "dusk", "night"};

class CWriter {
public:
  CWriter(CRandom& random, bool knownCases) : _random(random), _known(knownCases) {}

  SLevelText write() {
    SLevelText level;
    // One flaw at most in most broken files, so that the loader's check of each field is reached.
    if (_random.chance(50)) {
      _flaw = 1 + _random.below(12);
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
      text += "error(" + std::string(_random.chance(50) ? "'deliberate'" : "setmetatable({}, {})") + ")\n";
      level.Broken = "an error raised";
      break;
    case 3: {
      std::string deep = "1";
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
    if (_flaw == 4) {
      text.resize(_random.below(static_cast<std::uint32_t>(text.size())));
      level.Broken = "the text cut short";
    }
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
      waves = "{}, music = 'x'";
    }
    const std::uint32_t count = _flaw == 7 ? 0 : 1 + _random.below(6);
    if (_flaw == 7)
      level.Broken = "no wave";
    double start = 0;
    std::string list;
    const std::uint32_t broken = _flaw >= 8 && _flaw <= 10 ? _random.below(count ? count : 1) : count;
    for (std::uint32_t i = 0; i < count; ++i) {
      start = _random.chance(20) ? start : within(_random, start, std::min(3600.0, start + 120), false);
      list += (list.empty() ? "" : ", ") + wave(start, i == broken, level);
    }
    if (waves.empty())
      waves = "{ " + list + " }";
    else
      waves = "{ " + list + " }, music = 'x'";
    if (_flaw == 12) {
      waves = _random.pick(Wrong);
      level.Broken = "waves not a list";
    }
    std::string fields[] = {"name = " + name, "sky = " + sky, "waves = " + waves};
    if (_flaw == 5 && _random.chance(30)) {
      fields[0] = "";
      level.Broken = "no name";
    }
    std::string table = "{ ";
    for (const std::string& field : fields)
      if (!field.empty())
        table += field + ", ";
    return table + "}";
  }

  std::string wave(double start, bool broken, SLevelText& level) {
    std::string startText = number(start);
    if (broken && _flaw == 8) {
      startText = _random.chance(50) ? std::string(_random.pick(Wrong)) : number(3600.5 + _random.below(100000));
      level.Broken = "a wrong start time";
    }
    std::string text = "{ start = " + startText;
    const std::uint32_t turrets = _random.below(6), launchers = turrets ? _random.below(3) : 1 + _random.below(2);
    const std::uint32_t brokenEnemy = broken && _flaw == 9 ? _random.below(turrets + launchers) : 1000;
    if (broken && _flaw == 9)
      level.Broken = "a wrong enemy";
    std::uint32_t index = 0;
    const struct {
      const char* Field;
      std::uint32_t Count;
    } groups[] = {{"turrets", turrets}, {"launchers", launchers}};
    for (const auto& group : groups) {
      if (!group.Count && _random.chance(70))
        continue;
      std::string enemies;
      if (_random.chance(15) && !(broken && _flaw == 9)) {
        // A list a loop builds: many of one enemy.
        const std::uint32_t many = 1 + _random.below(40);
        text += ", " + std::string(group.Field) + " = (function() local list = {} for i = 1, " + std::to_string(many) +
                " do list[#list + 1] = " + enemy(false, level) + " end return list end)()";
        index += group.Count;
        continue;
      }
      for (std::uint32_t i = 0; i < group.Count; ++i, ++index)
        enemies += (enemies.empty() ? "" : ", ") + enemy(index == brokenEnemy, level);
      text += ", " + std::string(group.Field) + " = { " + enemies + " }";
    }
    if (broken && _flaw == 10) {
      text += ", boss = true";
      level.Broken = "an unknown field in a wave";
    }
    return text + " }";
  }

  std::string enemy(bool broken, SLevelText& level) {
    const std::uint32_t wrongField = broken ? _random.below(sizeof Fields / sizeof Fields[0]) : 1000;
    const bool missing = broken && _random.chance(25);
    std::string text = "{ ";
    for (std::uint32_t i = 0; i < sizeof Fields / sizeof Fields[0]; ++i) {
      const SField& field = Fields[i];
      if (i == wrongField) {
        if (missing && field.Required) {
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

  CRandom& _random;
  bool _known;
  std::uint32_t _flaw = 0;
};

} // namespace

SLevelText randomLevel(CRandom& random, bool knownCases) { return CWriter(random, knownCases).write(); }

} // namespace monkey
