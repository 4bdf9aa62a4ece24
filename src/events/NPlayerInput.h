#ifndef IVROMEL_EVENTS_NPLAYERINPUT_H
#define IVROMEL_EVENTS_NPLAYERINPUT_H

#include "events/NPlayerInputFwd.h"

#include <array>
#include <cstddef>
#include <utility>

namespace NPlayerInput {

//! The player's actions.
enum EId : int { Left = 0, Right = 1, Forward = 2, Backward = 3, Shoot = 4, Shoot2 = 5, ModeUp = 6, ModeDown = 7 };

//! One action of the player: its display name and the key (a key name of the
//! name tables) that the default configuration binds to its first slot.
struct SActionRow {
  EId Id;
  const wchar_t* DisplayName;
  const wchar_t* DefaultKey;
};

//! Every action once, in the order the default bindings are made. The action
//! count, the display names and the default bindings all come from here.
inline constexpr SActionRow Actions[] = {
    {Left, L"Left", L"left"},         {Right, L"Right", L"right"}, {Forward, L"Forward", L"up"},
    {Backward, L"Backward", L"down"}, {ModeUp, L"Mode up", L"z"},  {ModeDown, L"Mode down", L"e"},
    {Shoot, L"Shoot", L"q"},          {Shoot2, L"shoot2", L"d"},
};

//! Number of actions; the values run from 0 to ActionCount - 1.
inline constexpr int ActionCount = static_cast<int>(std::size(Actions));

namespace detail {

constexpr const SActionRow* rowOf(int action) {
  for (const SActionRow& row : Actions)
    if (row.Id == action)
      return &row;
  return nullptr;
}

constexpr bool everyActionOnce() {
  for (int action = 0; action < ActionCount; ++action) {
    int rows = 0;
    for (const SActionRow& row : Actions)
      rows += row.Id == action ? 1 : 0;
    if (rows != 1)
      return false;
  }
  return true;
}

template <std::size_t... I> constexpr std::array<const wchar_t*, sizeof...(I)> namesByValue(std::index_sequence<I...>) {
  return {{rowOf(static_cast<int>(I))->DisplayName...}};
}

} // namespace detail

static_assert(detail::everyActionOnce(), "every action value from 0 to ActionCount - 1 has exactly one row");
static_assert(ActionCount == ModeDown + 1, "the last action closes the enumeration");

//! Display names of the actions, indexed by action value.
inline constexpr std::array<const wchar_t*, ActionCount> actionNames =
    detail::namesByValue(std::make_index_sequence<ActionCount>());

} // namespace NPlayerInput

#endif
