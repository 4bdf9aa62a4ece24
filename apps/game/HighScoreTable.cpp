/*
 * Checks, cleans and ranks the entries of the high-score table. insert() admits only what
 * isValidEntry() and qualifies() both accept, which keeps the entries sorted by falling points and
 * within Capacity. cleanName() uses the same character tests as isValidEntry(), so its result
 * passes the name checks unless nothing is left of it.
 */
#include "game/HighScoreTable.h"

#include <irrTypes.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// A negative wchar_t becomes a huge number in the cast and fails the last comparison.
bool isPrintable(wchar_t c) {
  const unsigned long code = static_cast<unsigned long>(c);
  if (code < 0x20 || (code >= 0x7F && code < 0xA0))
    return false; // control characters
  if (code >= 0xD800 && code < 0xE000)
    return false; // halves of UTF-16 pairs: no character of their own
  return code <= 0x10FFFF;
}

bool isBlank(wchar_t c) { return c == L' ' || c == L'\u00A0' || c == L'\u3000'; }

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

} // namespace

bool isValidDate(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-')
    return false;
  // With digits alone in these places, std::stoi below can neither throw nor meet a sign.
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (text[i] < '0' || text[i] > '9')
      return false;
  const int year = std::stoi(text.substr(0, 4));
  const int month = std::stoi(text.substr(5, 2));
  const int day = std::stoi(text.substr(8, 2));
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1970 || month < 1 || month > 12 || day < 1)
    return false;
  // 2024-02-29 is allowed 28 + 1 = 29 days and passes; 2023-02-29 is over 28 and fails.
  return day <= days[month - 1] + (month == 2 && isLeapYear(year) ? 1 : 0);
}

bool isValidEntry(const SHighScore& entry, std::string& problem) {
  if (entry.Name.empty() || isBlank(entry.Name.front()) || isBlank(entry.Name.back()))
    problem = "the name is empty or has blanks around it";
  else if (entry.Name.size() > MaxNameLength)
    problem = "the name is longer than " + std::to_string(MaxNameLength) + " characters";
  else if (!std::all_of(entry.Name.begin(), entry.Name.end(), isPrintable))
    problem = "the name holds a control character";
  else if (entry.Points < 0)
    problem = "the points are below 0";
  else if (entry.Kills < 0)
    problem = "the kills are below 0";
  else if (entry.Level < 1 || entry.Level > MaxLevel)
    problem = "the level is not from 1 to " + std::to_string(MaxLevel);
  else if (!entry.Date.empty() && !isValidDate(entry.Date))
    problem = "the date is not a day written YYYY-MM-DD";
  else
    return true;
  return false;
}

std::wstring cleanName(const std::wstring& typed) {
  std::wstring name;
  for (wchar_t c : typed)
    if (isPrintable(c))
      name += c;
  const auto notBlank = [](wchar_t c) { return !isBlank(c); };
  name.erase(name.begin(), std::find_if(name.begin(), name.end(), notBlank));
  name.erase(std::find_if(name.rbegin(), name.rend(), notBlank).base(), name.end());
  if (name.size() > MaxNameLength) {
    name.resize(MaxNameLength);
    // The cut can leave a blank at the end: 15 letters, a space and more letters become 15
    // letters.
    name.erase(std::find_if(name.rbegin(), name.rend(), notBlank).base(), name.end());
  }
  return name;
}

std::string todaysDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

// back() is read only when the table is full, so never on an empty one.
bool CHighScoreTable::qualifies(irr::s32 points) const {
  return points >= 0 && (_entries.size() < Capacity || points > _entries.back().Points);
}

int CHighScoreTable::insert(const SHighScore& entry) {
  std::string problem;
  if (!isValidEntry(entry, problem) || !qualifies(entry.Points))
    return -1;
  // Among 500, 300, 300, 100 a new 300 stops at the 100 and gets index 3, behind its equals.
  const std::vector<SHighScore>::iterator place = std::find_if(
      _entries.begin(), _entries.end(), [&entry](const SHighScore& other) { return other.Points < entry.Points; });
  const int index = static_cast<int>(place - _entries.begin());
  _entries.insert(place, entry);
  // The entry dropped is the old last one, not the new one, since qualifies() asked for more
  // points than it had.
  if (_entries.size() > Capacity)
    _entries.resize(Capacity);
  return index;
}
