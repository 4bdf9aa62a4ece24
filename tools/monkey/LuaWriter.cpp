/*
 * Builds random Lua source and random byte text from the draws of one generator. For Lua, a writer
 * object expands a grammar by recursion: statements ask for expressions, calls, tables and
 * functions, which ask for one another, and a growing depth narrows the rolls until only short
 * endings remain. The pieces are joined as strings and not parsed here, so a result need not
 * compile. The byte text is put together separately, piece by piece, with a small encoder for
 * whole code points. The generator is the shared state: adding, dropping or moving a draw changes
 * what follows for the same seed.
 */
#include "LuaWriter.h"

namespace monkey {

namespace {

// These names are also used as field names in table constructors. Most assignments to them are
// global, so a later part of a text can use what an earlier part stored.
const char* const Variables[] = {"a", "b", "t", "s", "x", "co", "mt", "f"};
// Several entries are expressions, chosen for the edges of a double: 0/0 is NaN, 1/0 is infinity,
// and 2^53 is where whole numbers stop being exact.
const char* const Numbers[] = {"0",    "1",         "-1",    "2",      "3.5",     "1e308",  "-1e308",
                               "2^53", "2^63",      "0/0",   "1/0",    "-0.0",    "0x10",   "255",
                               "11",   "math.huge", "-2^31", "1e-310", "math.pi", "100000", "7"};
// A doubled backslash reaches Lua as an escape, while \xc3\xa9 is already turned into raw bytes by
// C++. The long bracket string holds a real line break.
const char* const Strings[] = {
    "''",    "'x'",       "'abc'",   "'\\0'",  "'\\255\\254'", "'%d'", "'%s'",    "'caf\xc3\xa9'", "[[long\nstring]]",
    "'\\n'", "'Warning'", "'Debug'", "'None'", "'Loud'",       "'10'", "'0x1p4'", "'nan'",         "'\xe6\xbc\xa2'",
    "'%'",   "'\\xff'"};
const char* const Subjects[] = {"'hello world'", "'a,b,,c'",      "'(x(y)z)'",
                                "'  12 34  '",   "'caf\xc3\xa9'", "''",
                                "'aaaaaaaaaa'",  "'\\0a\\0b'",    "'key=value; k2=v2'"};
// Atoms are joined blindly, so an unpaired ( or [ or a last % gives a malformed pattern, which Lua
// answers with an error.
const char* const PatternAtoms[] = {".", "%a", "%d",   "%s",   "%w",     "%p", "[a-z]", "[^%s]", "a",
                                    "b", "(",  ")",    "%b()", "%f[%w]", "%1", "^",     "$",     "[",
                                    "%", "%z", "[%]]", "()",   "=",      ",",  "x"};
// Two of the six entries are empty, so a third of the draws leave the atom bare.
const char* const Quantifiers[] = {"", "", "*", "+", "-", "?"};
const char* const Binary[] = {"+", "-", "*", "/", "%", "^", "..", "==", "~=", "<", "<=", ">", ">=", "and", "or"};
const char* const Unary[] = {"-", "not ", "#"};
const char* const Metamethods[] = {"__index",  "__newindex", "__call", "__add",      "__eq",   "__lt",       "__le",
                                   "__concat", "__len",      "__unm",  "__tostring", "__mode", "__metatable"};
const char* const Known[] = {"while true do end",
                             "setmetatable({}, {__gc = function() while true do end end}) collectgarbage()",
                             "xpcall(error, function() while true do end end)",
                             "string.find(string.rep('a', 50000), '.-.-.-.-b')",
                             "debug.getupvalue(debug.sethook, 1)",
                             "load(string.dump(function() return 1 end))"};

// Keeps a reference to the generator, which must outlive the writer. The recursion ends because
// the depth rises on the way down and expression() yields only leaves past depth 3; a new case has
// to pass on a greater depth too.
class CWriter {
public:
  explicit CWriter(CRandom& random) : _random(random) {}

  std::string statement(int depth) {
    // Past depth 2 only cases 0 to 5 remain, and none of them nests a statement directly. Three
    // directly nested for loops, at depths 0, 1 and 2, therefore run the innermost body at most 19
    // * 19 * 19 = 6859 times.
    const std::uint32_t roll = _random.below(depth > 2 ? 6 : 16);
    switch (roll) {
    case 0:
      return std::string(_random.pick(Variables)) + " = " + expression(depth + 1);
    case 1:
      return "local " + std::string(_random.pick(Variables)) + " = " + expression(depth + 1);
    case 2:
    case 3:
      return call(depth + 1);
    case 4:
      // The "t or {}" makes a table when t is nil or false. If t already holds a number, the
      // assignment still raises an error, as does a nil or NaN key.
      return "t = t or {} t[" + expression(depth + 1) + "] = " + expression(depth + 1);
    case 5:
      return "print(" + expressions(depth + 1) + ")";
    case 6:
      return "for i = 1, " + std::to_string(_random.below(20)) + " do " + statement(depth + 1) + " end";
    case 7:
      return "for k, v in pairs(" + table(depth + 1) + ") do " + statement(depth + 1) + " end";
    case 8:
      return "if " + expression(depth + 1) + " then " + statement(depth + 1) + " else " + statement(depth + 1) + " end";
    case 9:
      // The counter rises before the body because the body may be a return, which Lua accepts only
      // at the end of a block. n is not among Variables, and a nested loop declares its own local
      // n, so the body cannot reset this count.
      return "local n = 0 while n < " + std::to_string(_random.below(10)) + " do n = n + 1 " + statement(depth + 1) +
             " end";
    case 10:
      return "repeat " + statement(depth + 1) + " until true";
    case 11:
      // The metatable goes on the global t, so the statement after it can set off the metamethod
      // by using t.
      return "mt = {" + std::string(_random.pick(Metamethods)) + " = " + function(depth + 1) +
             "} t = setmetatable({}, mt) " + statement(depth + 1);
    case 12:
      // Normally the first resume runs to the yield, the second runs the rest and the status is
      // then dead. An error inside comes back from resume as false and a message.
      return "co = coroutine.create(function(...) " + statement(depth + 1) + " coroutine.yield(" +
             expression(depth + 1) + ") " + statement(depth + 1) + " end) print(coroutine.resume(co, " +
             expression(depth + 1) + ")) print(coroutine.resume(co)) print(coroutine.status(co))";
    case 13:
      return "print(pcall(function() " + statement(depth + 1) + " end))";
    case 14:
      return "error(" + expression(depth + 1) + ")";
    default:
      return "return " + expressions(depth + 1);
    }
  }

  std::string expression(int depth) {
    // Cases 0 to 3 are the leaves: a number, a string, a name or a keyword.
    const std::uint32_t roll = _random.below(depth > 3 ? 4 : 12);
    switch (roll) {
    case 0:
      return _random.pick(Numbers);
    case 1:
      return _random.pick(Strings);
    case 2:
      return _random.pick(Variables);
    case 3:
      return _random.choose({"nil", "true", "false", "..."});
    case 4:
    case 5:
      // The spaces matter: 1 .. 2 joins two numbers, while 1..2 is a malformed number. The
      // parentheses keep the operands grouped as they were generated.
      return "(" + expression(depth + 1) + " " + _random.pick(Binary) + " " + expression(depth + 1) + ")";
    case 6:
      return _random.pick(Unary) + expression(depth + 1);
    case 7:
    case 8:
      return call(depth + 1);
    case 9:
      return table(depth + 1);
    case 10:
      return function(depth + 1);
    default:
      // Lua's syntax needs the parentheses to index a literal, such as ('abc')[1].
      return "(" + expression(depth + 1) + ")[" + expression(depth + 1) + "]";
    }
  }

  // Gives one to three expressions, never an empty list, so callers can put a comma in front of
  // it.
  std::string expressions(int depth) {
    std::string list = expression(depth);
    for (std::uint32_t i = _random.below(3); i > 0; --i)
      list += ", " + expression(depth);
    return list;
  }

  std::string table(int depth) {
    std::string text = "{";
    for (std::uint32_t i = _random.below(depth > 3 ? 2 : 5); i > 0; --i) {
      switch (_random.below(3)) {
      case 0:
        text += expression(depth + 1);
        break;
      case 1:
        text += std::string(_random.pick(Variables)) + " = " + expression(depth + 1);
        break;
      default:
        text += "[" + expression(depth + 1) + "] = " + expression(depth + 1);
        break;
      }
      // i counts down, so with two entries the comma follows the one at i = 2 and not the last at
      // i = 1.
      text += i > 1 ? ", " : "";
    }
    return text + "}";
  }

  std::string function(int depth) {
    // Declared with "..." because expression() may produce "...", which does not compile inside a
    // function without varargs.
    return "function(...) " + (depth > 3 ? "return " + expression(depth + 1) : statement(depth + 1)) + " end";
  }

  std::string pattern() {
    std::string text;
    unsigned quantified = 0;
    for (std::uint32_t i = 1 + _random.below(5); i > 0; --i) {
      text += _random.pick(PatternAtoms);
      // Few quantifiers on short subjects: the match's backtracking stays small.
      if (quantified < 3) {
        const std::string quantifier = _random.pick(Quantifiers);
        // An empty draw does not count towards the cap of three.
        quantified += !quantifier.empty();
        text += quantifier;
      }
    }
    std::string quoted = "'";
    // Escapes what would end or alter the quoted Lua string. The present atoms contain neither
    // character; one added later may.
    for (char c : text)
      quoted += c == '\'' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    return quoted + "'";
  }

  std::string call(int depth) {
    // Drawn before the case is chosen and even when that case ignores it, so moving it into the
    // cases would change the texts for a given seed.
    const std::string a = expression(depth + 1);
    switch (_random.below(30)) {
    case 0:
      return "engine.fps()";
    case 1:
      return "engine.state()";
    case 2:
      return "engine.toggle_debug_flag(" + (_random.chance(60) ? std::to_string(_random.between(-2, 12)) : a) + ")";
    case 3:
      return "engine.set_log_level(" + a + ")";
    case 4:
      // A message box freezes the game until its OK is clicked: now and then only.
      return _random.chance(10) ? "engine.message(" + a + ")" : "engine.state(" + a + ")";
    case 5:
      return _random.chance(10) ? "engine.screenshot()" : "engine.fps(" + a + ")";
    case 6:
      return "player.position()" + std::string(_random.chance(50) ? ".x" : "");
    case 7:
      return "player.life(" + (_random.chance(70) ? std::string() : a) + ")";
    case 8:
      return "player.mode()";
    case 9:
      return "player.respawn(" + (_random.chance(70) ? std::string() : a) + ")";
    case 10:
      return "tostring(" + a + ")";
    case 11:
      // Lua accepts bases 2 to 36, so 0, 1 and 37 to 40 raise errors.
      return "tonumber(" + a + (_random.chance(50) ? ", " + std::to_string(_random.between(0, 40)) : "") + ")";
    case 12:
      // About one call in twenty may ask for up to 999999 copies, the others for at most 99.
      return "string.rep(" + a + ", " + std::to_string(_random.below(_random.chance(5) ? 1000000 : 100)) +
             (_random.chance(20) ? ", " + expression(depth + 1) : "") + ")";
    case 13:
      return "string.format(" +
             std::string(_random.choose(
                 {"'%d'", "'%5.2f'", "'%q'", "'%s %s'", "'%x'", "'%c'", "'%99d'", "'%'", "'%-+ #0i'", "'%.3s'"})) +
             ", " + expressions(depth + 1) + ")";
    case 14:
    case 15:
    case 16:
      // The optional third argument is a replacement for gsub but a start position for find and
      // match, so '%1' suits the first and raises an error in the other two. Without it gsub
      // raises an error.
      return "string." + std::string(_random.choose({"find", "match", "gsub", "gmatch"})) + "(" +
             _random.pick(Subjects) + ", " + pattern() +
             (_random.chance(40) ? ", " + std::string(_random.choose({"'%1'", "'%0%0'", "'%2'", "{}", "string.upper",
                                                                      "function(c) return c end", "1", "-1", "'%%'"}))
                                 : "") +
             ")";
    case 17:
      return "string." + std::string(_random.choose({"sub", "byte", "upper", "lower", "len", "reverse"})) + "(" + a +
             ", " + expression(depth + 1) + ")";
    case 18:
      return "string.char(" + expressions(depth + 1) + ")";
    case 19:
      return "table." + std::string(_random.choose({"concat", "insert", "remove", "sort", "unpack"})) + "(" +
             table(depth + 1) + (_random.chance(50) ? ", " + expression(depth + 1) : "") + ")";
    case 20:
      return "select(" + std::string(_random.choose({"'#'", "1", "-1", "2", "0"})) + ", " + expressions(depth + 1) +
             ")";
    case 21:
      return "setmetatable(" + table(depth + 1) + ", {" + _random.pick(Metamethods) + " = " + expression(depth + 1) +
             "})";
    case 22:
      return "getmetatable(" + a + ")";
    case 23:
      return std::string(_random.choose({"rawget", "rawset", "rawequal", "rawlen", "next", "type", "ipairs"})) + "(" +
             expressions(depth + 1) + ")";
    case 24:
      return "pcall(" + expressions(depth + 1) + ")";
    case 25:
      // Unlike coroutine.resume, a wrapped coroutine passes its errors on to the caller.
      return "coroutine.wrap(" + function(depth + 1) + ")(" + expressions(depth + 1) + ")";
    case 26:
      return "assert(" + expressions(depth + 1) + ")";
    case 27:
      return "math." + std::string(_random.choose({"floor", "max", "min", "abs", "sqrt", "fmod", "random", "log"})) +
             "(" + expressions(depth + 1) + ")";
    case 28:
      return "load(" +
             std::string(_random.choose({"'return 1'", "'syntax error here'", "'return ...'", "''", "'x = 1'"})) + ")";
    default:
      // The guard skips the call while f is nil or false; any other value that cannot be called
      // raises an error.
      return "f and f(" + expressions(depth + 1) + ")";
    }
  }

private:
  CRandom& _random;
};

// Appends one code point as UTF-8 without checking it, so callers keep to 0x10FFFF and below. For
// 0xE9, the upper bits 0xE9 >> 6 = 3 give C3 and the lower six, 0x29, give A9.
void append(std::string& bytes, std::uint32_t code) {
  if (code < 0x80) {
    bytes += static_cast<char>(code);
  } else if (code < 0x800) {
    bytes += static_cast<char>(0xC0 | (code >> 6));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    bytes += static_cast<char>(0xE0 | (code >> 12));
    bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | (code >> 18));
    bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  }
}

} // namespace

std::string randomLua(CRandom& random, bool knownCases) {
  // Without knownCases the chance is not even drawn, so the same seed leads to different texts in
  // the two modes.
  if (knownCases && random.chance(5))
    return random.pick(Known);
  CWriter writer(random);
  return random.chance(40) ? writer.expressions(0) : writer.statement(0);
}

std::string randomUtf8(CRandom& random, std::size_t maxLength) {
  std::string bytes;
  const std::size_t length = 1 + random.below(static_cast<std::uint32_t>(maxLength));
  while (bytes.size() < length) {
    switch (random.below(12)) {
    case 0:
      // This can be a zero byte, so the result has to be handled by its size and not as a C
      // string.
      bytes += static_cast<char>(random.below(32)); // a control character
      break;
    case 1:
      bytes += static_cast<char>(0x7F);
      break;
    case 2:
      bytes += static_cast<char>(0x80 + random.below(64)); // a stray continuation byte
      break;
    case 3: { // a sequence cut short
      std::string whole;
      append(whole, 0x800 + random.below(0x10000 - 0x800));
      // A code from 0x800 to 0xFFFF takes three bytes, so one or two are kept and never the whole.
      bytes += whole.substr(0, 1 + random.below(static_cast<std::uint32_t>(whole.size() - 1)));
      break;
    }
    case 4: // an overlong form, a surrogate, beyond U+10FFFF, bytes never in UTF-8
      // ED A0 80 and ED BF BF are the first and last surrogates, and F4 90 80 80 stands for
      // 0x110000, one past the last code point.
      bytes += random.choose({"\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xed\xbf\xbf", "\xf4\x90\x80\x80",
                              "\xf8\x88\x80\x80\x80", "\xfe", "\xff", "\xc1\xbf"});
      break;
    case 5:
      append(bytes, 0x80 + random.below(0x780));
      break;
    case 6:
      // Stops at 0xD7FF, just before the surrogates. The cases on either side cover the two-byte
      // range 0x80 to 0x7FF and the four-byte range 0x10000 to 0x10FFFF.
      append(bytes, 0x800 + random.below(0xD800 - 0x800));
      break;
    case 7:
      append(bytes, 0x10000 + random.below(0x100000));
      break;
    case 8:
      append(bytes, random.choose({0xFEFFu, 0xFFFDu, 0xFFFEu, 0xFFFFu, 0x200Bu, 0x202Eu, 0x0301u, 0x1F680u}));
      break;
    default:
      // Printable ASCII, 0x20 to 0x7E, takes the three remaining rolls of twelve.
      bytes += static_cast<char>(0x20 + random.below(0x5F));
      break;
    }
  }
  return bytes;
}

} // namespace monkey
