// string.find, match, gmatch and gsub with Lua 5.2's pattern language, by a
// matcher that counts its steps. The library's own matcher runs inside one C
// call, where no hook ever fires: a backtracking pattern over a long subject
// would run for hours. This one looks at the state's time budget every few
// thousand steps and gives up past a fixed number of steps in any case.
//
// Errors leave these functions by Lua's long jump: every frame below holds
// trivially destructible values only.
#include "corvane/lua/LuaSandbox.h"

#include "corvane/lua/CLuaLimits.h"

#include <cctype>
#include <cstddef>
#include <cstring>
#include <string.h>

namespace cvn {

namespace {

//! As the library allows (LUA_MAXCAPTURES, in its private configuration).
const int MaxCaptures = 32;
const char Escape = '%';
const char* const Specials = "^$*+?.([%-";
// Both marks are negative, so SCapture::Length can tell them from a real byte count, which is zero
// or more.
const std::ptrdiff_t CaptureUnfinished = -1;
const std::ptrdiff_t CapturePosition = -2;
//! Nested pattern items (captures, quantifiers) one match may go through.
const int MaxDepth = 200;
//! Steps between two looks at the time budget.
const long long StepsBetweenChecks = 1 << 12;

// A piece of the subject. Init points into the subject itself, and Length is its byte count or one
// of the two negative marks above.
struct SCapture {
  const char* Init;
  std::ptrdiff_t Length;
};

// Working state of one library call. Steps is not reset between start positions, so the step limit
// covers the whole search. Only the first Level entries of Capture hold anything.
struct SMatch {
  const char* SubjectStart;
  const char* SubjectEnd;
  const char* PatternEnd;
  lua_State* State;
  int Level;
  int Depth;
  long long Steps;
  long long NextCheck;
  SCapture Capture[MaxCaptures];
};

// Counts one step, and at most steps costs just a comparison. With 4096 steps between checks the
// slow part runs at step 4096, then 8192 and so on. The fixed limit is tested only there, so a
// match may overrun it by less than one interval.
void step(SMatch& ms) {
  if (++ms.Steps < ms.NextCheck)
    return;
  ms.NextCheck = ms.Steps + StepsBetweenChecks;
  CLuaLimits::stopIfOverBudget(ms.State);
  if (ms.Steps > MaxPatternSteps)
    luaL_error(ms.State, "pattern too complex: given up after %d steps", static_cast<int>(MaxPatternSteps));
}

void initMatch(SMatch& ms, lua_State* state, const char* subject, std::size_t subjectLength, const char* pattern,
               std::size_t patternLength) {
  ms.State = state;
  ms.SubjectStart = subject;
  ms.SubjectEnd = subject + subjectLength;
  ms.PatternEnd = pattern + patternLength;
  ms.Level = 0;
  ms.Depth = 0;
  ms.Steps = 0;
  ms.NextCheck = StepsBetweenChecks;
}

// Returns the position just past one single-character item (a plain character, an escape pair or a
// bracket set), which is where a quantifier would stand. Reading at PatternEnd is allowed because
// Lua ends its strings with a zero byte.
const char* classEnd(SMatch& ms, const char* p) {
  switch (*p++) {
  case Escape:
    if (p == ms.PatternEnd)
      luaL_error(ms.State, "malformed pattern (ends with '%%')");
    return p + 1;
  case '[':
    if (*p == '^')
      ++p;
    // The first character of the set is consumed before the test for ']', so "[]a]" is a set
    // holding ']' and 'a'. An escaped character is stepped over, so "[%]]" does not end at its
    // first ']'.
    do {
      if (p == ms.PatternEnd)
        luaL_error(ms.State, "malformed pattern (missing ']')");
      if (*(p++) == Escape && p < ms.PatternEnd)
        ++p;
    } while (*p != ']');
    return p + 1;
  default:
    return p;
  }
}

// c must lie in 0 to 255, as the ctype functions require, so callers convert through unsigned
// char. An upper-case letter negates its class: for 'D' and the character '7', isdigit is true and
// the result false. Anything that is no class letter stands for itself, so "%." matches a dot.
bool matchClass(int c, int cl) {
  bool result;
  switch (std::tolower(cl)) {
  case 'a':
    result = std::isalpha(c);
    break;
  case 'c':
    result = std::iscntrl(c);
    break;
  case 'd':
    result = std::isdigit(c);
    break;
  case 'g':
    result = std::isgraph(c);
    break;
  case 'l':
    result = std::islower(c);
    break;
  case 'p':
    result = std::ispunct(c);
    break;
  case 's':
    result = std::isspace(c);
    break;
  case 'u':
    result = std::isupper(c);
    break;
  case 'w':
    result = std::isalnum(c);
    break;
  case 'x':
    result = std::isxdigit(c);
    break;
  case 'z':
    result = c == 0;
    break;
  default:
    return cl == c;
  }
  return std::islower(cl) ? result : !result;
}

//! p is at the '[', classEnd at its ']'.
bool matchBracketClass(int c, const char* p, const char* classLast) {
  // The value to return on a hit; a leading '^' turns it round, and running out of members returns
  // the opposite.
  bool found = true;
  if (*(p + 1) == '^') {
    found = false;
    ++p;
  }
  while (++p < classLast) {
    if (*p == Escape) {
      ++p;
      if (matchClass(c, static_cast<unsigned char>(*p)))
        return found;
    } else if (*(p + 1) == '-' && p + 2 < classLast) {
      // Now p is at the upper bound and p - 2 at the lower one. In "[a-]" the '-' has only the
      // closing bracket behind it, fails the test above and counts as a plain member.
      p += 2;
      if (static_cast<unsigned char>(*(p - 2)) <= c && c <= static_cast<unsigned char>(*p))
        return found;
    } else if (static_cast<unsigned char>(*p) == c) {
      return found;
    }
  }
  return !found;
}

// Tests one subject character against the item from p to ep. At the end of the subject nothing
// matches, which is also what stops the quantifier loops.
bool singleMatch(SMatch& ms, const char* s, const char* p, const char* ep) {
  if (s >= ms.SubjectEnd)
    return false;
  const int c = static_cast<unsigned char>(*s);
  switch (*p) {
  case '.':
    return true;
  case Escape:
    return matchClass(c, static_cast<unsigned char>(*(p + 1)));
  case '[':
    return matchBracketClass(c, p, ep - 1);
  default:
    return static_cast<unsigned char>(*p) == c;
  }
}

const char* match(SMatch& ms, const char* s, const char* p);

// p is at the two delimiters after "%b". On "(a(b))" with "()" the depth goes 1, 2, 1, 0, and the
// result is the position after the last ')'. The closing character is tested first, so with two
// equal delimiters the next occurrence ends the match.
const char* matchBalance(SMatch& ms, const char* s, const char* p) {
  if (p >= ms.PatternEnd - 1)
    luaL_error(ms.State, "malformed pattern (missing arguments to '%%b')");
  if (s >= ms.SubjectEnd || *s != *p)
    return nullptr;
  const char open = *p, close = *(p + 1);
  int depth = 1;
  while (++s < ms.SubjectEnd) {
    step(ms);
    if (*s == close) {
      if (--depth == 0)
        return s + 1;
    } else if (*s == open) {
      ++depth;
    }
  }
  return nullptr;
}

// Takes as many repetitions as it can, then gives them back one by one until the rest of the
// pattern fits. For "a*ab" on "aaab" it counts 3, fails on "ab" there, and succeeds with 2.
const char* maxExpand(SMatch& ms, const char* s, const char* p, const char* ep) {
  std::ptrdiff_t i = 0;
  while (singleMatch(ms, s + i, p, ep)) {
    step(ms);
    ++i;
  }
  for (; i >= 0; --i)
    if (const char* result = match(ms, s + i, ep + 1))
      return result;
  return nullptr;
}

// Tries the rest of the pattern first and takes one more character only when that fails. It needs
// no step of its own: a failing match has counted at least one in matchItems.
const char* minExpand(SMatch& ms, const char* s, const char* p, const char* ep) {
  for (;;) {
    if (const char* result = match(ms, s, ep + 1))
      return result;
    if (!singleMatch(ms, s, p, ep))
      return nullptr;
    ++s;
  }
}

// Opens a capture and matches the rest of the pattern inside this call, so that a failure can drop
// the capture again before the caller tries another alternative.
const char* startCapture(SMatch& ms, const char* s, const char* p, std::ptrdiff_t what) {
  if (ms.Level >= MaxCaptures)
    luaL_error(ms.State, "too many captures");
  ms.Capture[ms.Level].Init = s;
  ms.Capture[ms.Level].Length = what;
  ++ms.Level;
  const char* result = match(ms, s, p);
  if (!result)
    --ms.Level;
  return result;
}

// Closes the innermost open capture: in "(a(b)c)" the first ')' finds index 1, the second skips it
// as finished and finds index 0. On failure the capture is marked open again for the next attempt.
const char* endCapture(SMatch& ms, const char* s, const char* p) {
  int open = ms.Level - 1;
  while (open >= 0 && ms.Capture[open].Length != CaptureUnfinished)
    --open;
  if (open < 0)
    luaL_error(ms.State, "invalid pattern capture");
  ms.Capture[open].Length = s - ms.Capture[open].Init;
  const char* result = match(ms, s, p);
  if (!result)
    ms.Capture[open].Length = CaptureUnfinished;
  return result;
}

// Matches the text of an earlier capture again; '1' means index 0, and '0' gives -1 and raises the
// error. A position capture holds -2, which as an unsigned length exceeds what is left of the
// subject, so a reference to it does not match.
const char* matchCapture(SMatch& ms, const char* s, int digit) {
  const int index = digit - '1';
  if (index < 0 || index >= ms.Level || ms.Capture[index].Length == CaptureUnfinished)
    luaL_error(ms.State, "invalid capture index %%%d", index + 1);
  const std::size_t length = static_cast<std::size_t>(ms.Capture[index].Length);
  if (static_cast<std::size_t>(ms.SubjectEnd - s) >= length && std::memcmp(ms.Capture[index].Init, s, length) == 0)
    return s + length;
  return nullptr;
}

// Returns the end of the match, or null. Items with one way to match are handled by looping;
// captures and quantifiers with a choice recurse through match, so a long run of plain characters
// uses no depth.
const char* matchItems(SMatch& ms, const char* s, const char* p) {
  for (;;) {
    if (p == ms.PatternEnd)
      return s;
    step(ms);
    switch (*p) {
    case '(':
      if (*(p + 1) == ')')
        return startCapture(ms, s, p + 2, CapturePosition);
      return startCapture(ms, s, p + 1, CaptureUnfinished);
    case ')':
      return endCapture(ms, s, p + 1);
    // An anchor only as the last pattern character; elsewhere it falls through to the
    // single-character code and matches a literal '$'.
    case '$':
      if (p + 1 == ms.PatternEnd)
        return s == ms.SubjectEnd ? s : nullptr;
      break;
    case Escape:
      switch (*(p + 1)) {
      case 'b':
        s = matchBalance(ms, s, p + 2);
        if (!s)
          return nullptr;
        // Past '%', 'b' and the two delimiters.
        p += 4;
        continue;
      case 'f': {
        p += 2;
        if (*p != '[')
          luaL_error(ms.State, "missing '[' after '%%f' in pattern");
        const char* ep = classEnd(ms, p);
        // Both ends of the subject count as a zero byte, so "%f[%w]" matches at the start of
        // "cat". The frontier consumes no subject text; only p moves on.
        const int previous = s == ms.SubjectStart ? 0 : static_cast<unsigned char>(*(s - 1));
        const int current = s < ms.SubjectEnd ? static_cast<unsigned char>(*s) : 0;
        if (matchBracketClass(previous, p, ep - 1) || !matchBracketClass(current, p, ep - 1))
          return nullptr;
        p = ep;
        continue;
      }
      default:
        if (std::isdigit(static_cast<unsigned char>(*(p + 1)))) {
          s = matchCapture(ms, s, static_cast<unsigned char>(*(p + 1)));
          if (!s)
            return nullptr;
          p += 2;
          continue;
        }
        break;
      }
      break;
    default:
      break;
    }
    // A single character class, perhaps with a quantifier.
    const char* ep = classEnd(ms, p);
    // '*', '?' and '-' accept zero repetitions, so the item is skipped and matching goes on at the
    // same s. '+' is not among them and fails here.
    if (!singleMatch(ms, s, p, ep)) {
      if (*ep == '*' || *ep == '?' || *ep == '-') {
        p = ep + 1;
        continue;
      }
      return nullptr;
    }
    switch (*ep) {
    case '?':
      if (const char* result = match(ms, s + 1, ep + 1))
        return result;
      p = ep + 1;
      continue;
    // One repetition has already matched above, so the greedy count starts behind it and may fall
    // to zero.
    case '+':
      return maxExpand(ms, s + 1, p, ep);
    case '*':
      return maxExpand(ms, s, p, ep);
    case '-':
      return minExpand(ms, s, p, ep);
    default:
      ++s;
      p = ep;
      continue;
    }
  }
}

// Limits the recursion, and with it the use of the C stack. Depth goes down again on each normal
// return; after an error the whole SMatch is abandoned.
const char* match(SMatch& ms, const char* s, const char* p) {
  if (++ms.Depth > MaxDepth)
    luaL_error(ms.State, "pattern too complex");
  const char* result = matchItems(ms, s, p);
  --ms.Depth;
  return result;
}

// Without captures, index 0 stands for the whole match s to e, so "%1" in a gsub replacement then
// means the same as "%0". Position captures are pushed as 1-based numbers.
void pushCapture(SMatch& ms, int i, const char* s, const char* e) {
  if (i >= ms.Level) {
    if (i != 0)
      luaL_error(ms.State, "invalid capture index");
    lua_pushlstring(ms.State, s, e - s);
    return;
  }
  const std::ptrdiff_t length = ms.Capture[i].Length;
  if (length == CaptureUnfinished)
    luaL_error(ms.State, "unfinished capture");
  if (length == CapturePosition)
    lua_pushinteger(ms.State, ms.Capture[i].Init - ms.SubjectStart + 1);
  else
    lua_pushlstring(ms.State, ms.Capture[i].Init, length);
}

//! Pushes the captures, or the whole match (s to e) without any; none when s is null.
int pushCaptures(SMatch& ms, const char* s, const char* e) {
  const int count = ms.Level == 0 && s ? 1 : ms.Level;
  // Lua guarantees a C function 20 free slots, fewer than the 32 captures a pattern may have.
  luaL_checkstack(ms.State, count, "too many captures");
  for (int i = 0; i < count; ++i)
    pushCapture(ms, i, s, e);
  return count;
}

// Turns a negative position into one counted from the start: with length 5, -1 gives 5, -5 gives 1
// and -6 gives 0. The unsigned subtraction yields the magnitude without overflowing on the
// smallest integer.
std::size_t relativePosition(lua_Integer position, std::size_t length) {
  if (position >= 0)
    return static_cast<std::size_t>(position);
  if (0u - static_cast<std::size_t>(position) > length)
    return 0;
  return length - (0u - static_cast<std::size_t>(position)) + 1;
}

// strpbrk stops at a zero byte, so a pattern with embedded zeros is searched piece by piece. An
// empty pattern has no specials and takes the plain search.
bool hasSpecials(const char* p, std::size_t length) {
  for (std::size_t at = 0; at < length; at += std::strlen(p + at) + 1)
    if (std::strpbrk(p + at, Specials))
      return true;
  return false;
}

int findOrMatch(lua_State* state, bool find) {
  std::size_t subjectLength = 0, patternLength = 0;
  const char* subject = luaL_checklstring(state, 1, &subjectLength);
  const char* pattern = luaL_checklstring(state, 2, &patternLength);
  std::size_t init = relativePosition(luaL_optinteger(state, 3, 1), subjectLength);
  // Zero means the start. A position one past the end stays valid, since an empty match is
  // possible there.
  if (init < 1)
    init = 1;
  else if (init > subjectLength + 1) {
    lua_pushnil(state);
    return 1;
  }
  if (find && (lua_toboolean(state, 4) || !hasSpecials(pattern, patternLength))) {
    // glibc's memmem takes linear time, whatever the texts.
    const void* found = memmem(subject + init - 1, subjectLength - init + 1, pattern, patternLength);
    if (!found) {
      lua_pushnil(state);
      return 1;
    }
    const char* at = static_cast<const char*>(found);
    lua_pushinteger(state, at - subject + 1);
    // The last position is inclusive: "lo" in "hello" lies at offset 3 and gives 4 and 5.
    lua_pushinteger(state, at - subject + patternLength);
    return 2;
  }
  const bool anchored = *pattern == '^';
  if (anchored) {
    ++pattern;
    --patternLength;
  }
  SMatch ms;
  initMatch(ms, state, subject, subjectLength, pattern, patternLength);
  const char* s = subject + init - 1;
  // The start position may reach SubjectEnd itself, where patterns such as "a*" or "$" still
  // match. An anchored pattern gets a single attempt.
  do {
    ms.Level = 0;
    if (const char* end = match(ms, s, pattern)) {
      if (!find)
        return pushCaptures(ms, s, end);
      lua_pushinteger(state, s - subject + 1);
      lua_pushinteger(state, end - subject);
      // The null s keeps pushCaptures from adding the whole match, as find has already pushed its
      // positions.
      return pushCaptures(ms, nullptr, nullptr) + 2;
    }
  } while (s++ < ms.SubjectEnd && !anchored);
  lua_pushnil(state);
  return 1;
}

int find(lua_State* state) { return findOrMatch(state, true); }

int matchFunction(lua_State* state) { return findOrMatch(state, false); }

// One iteration of gmatch. The closure's upvalues are the subject, the pattern and the offset to
// resume at; the step count starts anew on each call. A leading '^' is not stripped here and so
// matches a literal '^'.
int gmatchStep(lua_State* state) {
  std::size_t subjectLength = 0, patternLength = 0;
  const char* subject = lua_tolstring(state, lua_upvalueindex(1), &subjectLength);
  const char* pattern = lua_tolstring(state, lua_upvalueindex(2), &patternLength);
  SMatch ms;
  initMatch(ms, state, subject, subjectLength, pattern, patternLength);
  for (const char* s = subject + static_cast<std::size_t>(lua_tointeger(state, lua_upvalueindex(3)));
       s <= ms.SubjectEnd; ++s) {
    ms.Level = 0;
    if (const char* end = match(ms, s, pattern)) {
      // After an empty match at the very end this becomes the length plus one, so the next call
      // skips its loop and returns nothing, which ends the iteration.
      std::size_t next = end - subject;
      if (end == s)
        ++next; // an empty match: on by one character at least
      lua_pushinteger(state, static_cast<lua_Integer>(next));
      lua_replace(state, lua_upvalueindex(3));
      return pushCaptures(ms, s, end);
    }
  }
  return 0;
}

int gmatch(lua_State* state) {
  // The checks also turn number arguments into strings in place, so gmatchStep finds real strings
  // in its upvalues. Cutting the stack to two values puts the right three under the closure.
  luaL_checkstring(state, 1);
  luaL_checkstring(state, 2);
  lua_settop(state, 2);
  lua_pushinteger(state, 0);
  lua_pushcclosure(state, &gmatchStep, 3);
  return 1;
}

void addReplacementText(SMatch& ms, luaL_Buffer& buffer, const char* s, const char* e) {
  std::size_t length = 0;
  const char* replacement = lua_tolstring(ms.State, 3, &length);
  for (std::size_t i = 0; i < length; ++i) {
    if (replacement[i] != Escape) {
      luaL_addchar(&buffer, replacement[i]);
      continue;
    }
    ++i;
    // After a trailing '%' this reads the terminating zero byte, which is neither a digit nor '%',
    // and so raises the error.
    const unsigned char c = static_cast<unsigned char>(replacement[i]);
    if (!std::isdigit(c)) {
      if (c != Escape)
        luaL_error(ms.State, "invalid use of '%c' in replacement string", Escape);
      luaL_addchar(&buffer, Escape);
    } else if (c == '0') {
      luaL_addlstring(&buffer, s, e - s);
    } else {
      pushCapture(ms, c - '1', s, e);
      luaL_addvalue(&buffer);
    }
  }
}

// Appends the replacement for the match s to e. A function receives the captures, a table is
// indexed with the first one, and a nil or false result keeps the matched text. The stack ends as
// it began, which the buffer needs because it may keep its own data there.
void addReplacement(SMatch& ms, luaL_Buffer& buffer, const char* s, const char* e, int kind) {
  lua_State* state = ms.State;
  switch (kind) {
  case LUA_TFUNCTION: {
    lua_pushvalue(state, 3);
    const int count = pushCaptures(ms, s, e);
    lua_call(state, count, 1);
    break;
  }
  case LUA_TTABLE:
    pushCapture(ms, 0, s, e);
    lua_gettable(state, 3);
    break;
  default:
    addReplacementText(ms, buffer, s, e);
    return;
  }
  if (!lua_toboolean(state, -1)) {
    lua_pop(state, 1);
    lua_pushlstring(state, s, e - s);
  } else if (!lua_isstring(state, -1)) {
    luaL_error(state, "invalid replacement value (a %s)", luaL_typename(state, -1));
  }
  luaL_addvalue(&buffer);
}

int gsub(lua_State* state) {
  std::size_t subjectLength = 0, patternLength = 0;
  const char* subject = luaL_checklstring(state, 1, &subjectLength);
  const char* pattern = luaL_checklstring(state, 2, &patternLength);
  const int kind = lua_type(state, 3);
  // By default there is room for an empty match at each position including the end: "abc" allows
  // 4.
  const std::size_t most = static_cast<std::size_t>(luaL_optinteger(state, 4, subjectLength + 1));
  luaL_argcheck(state, kind == LUA_TNUMBER || kind == LUA_TSTRING || kind == LUA_TFUNCTION || kind == LUA_TTABLE, 3,
                "string/function/table expected");
  const bool anchored = *pattern == '^';
  if (anchored) {
    ++pattern;
    --patternLength;
  }
  luaL_Buffer buffer;
  luaL_buffinit(state, &buffer);
  SMatch ms;
  initMatch(ms, state, subject, subjectLength, pattern, patternLength);
  const char* s = subject;
  std::size_t replaced = 0;
  while (replaced < most) {
    // A successful match leaves its captures counted for addReplacement, so they must be cleared
    // before the next attempt.
    ms.Level = 0;
    const char* end = match(ms, s, pattern);
    if (end) {
      ++replaced;
      addReplacement(ms, buffer, s, end, kind);
    }
    // An empty match copies one character to make progress. For "abc" with "b*" and "-" the passes
    // add "-a", "-", "-c" and "-", giving "-a--c-" and a count of 4.
    if (end && end > s)
      s = end;
    else if (s < ms.SubjectEnd)
      luaL_addchar(&buffer, *s++);
    else
      break;
    if (anchored)
      break;
  }
  // The text not looked at because of the replacement limit or the anchor; empty when the loop
  // reached the end.
  luaL_addlstring(&buffer, s, ms.SubjectEnd - s);
  luaL_pushresult(&buffer);
  lua_pushinteger(state, static_cast<lua_Integer>(replaced));
  return 2;
}

} // namespace

void installBoundedPatterns(lua_State* state, int stringTable) {
  // Pushing a function shifts relative indices, so an index such as -1 would then name the
  // function instead of the table.
  stringTable = lua_absindex(state, stringTable);
  static const luaL_Reg functions[] = {
      {"find", &find}, {"match", &matchFunction}, {"gmatch", &gmatch}, {"gsub", &gsub}, {nullptr, nullptr}};
  for (const luaL_Reg* function = functions; function->name; ++function) {
    lua_pushcfunction(state, function->func);
    lua_setfield(state, stringTable, function->name);
  }
}

} // namespace cvn
