/*
 * Keeps the player's bindings in one ordered map and turns them into action states. Edits go
 * through setBind or the reference from getDescriptor. findId rests on findIds, and
 * addDefaultBindings uses it to spot a default key that is already taken. updateStates walks the
 * same map and relies on its order, where the slots of an action are neighbours.
 */
#include "events/CBindCollectionPlayer.h"

#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "events/NPlayerInput.h"

#include <irrTypes.h>

#include <stdexcept>

using NPlayerInput::TBindId;

CBindCollectionPlayer::CBindCollectionPlayer() : _id(0) {}

// The reference stays valid while other ids are added, as std::map does not move its elements.
CBindDescriptor& CBindCollectionPlayer::getDescriptor(const TBindId& id) { return _binds[id]; }

CBindDescriptor& CBindCollectionPlayer::setBind(const TBindId& id, const CBindDescriptor& desc) {
  CBindDescriptor& stored = _binds[id];
  stored = desc;
  return stored;
}

void CBindCollectionPlayer::refresh() {}

std::vector<TBindId> CBindCollectionPlayer::findIds(const CBindDescriptor& desc, unsigned limit) const {
  std::vector<TBindId> ids;
  for (TBindMap::const_iterator it = _binds.begin(); it != _binds.end() && ids.size() < limit; ++it)
    if (it->second == desc)
      ids.push_back(it->first);
  return ids;
}

bool CBindCollectionPlayer::findId(const CBindDescriptor& desc, TBindId& id) const {
  // A limit of 1 ends the scan at the first match, which map order makes the smallest id.
  const std::vector<TBindId> ids = findIds(desc, 1);
  if (ids.empty())
    return false;
  id = ids.front();
  return true;
}

void CBindCollectionPlayer::updateStates(irr::u32 currentTime,
                                         std::map<NPlayerInput::EId, SCachedState>& states) const {
  // The slots of one action are adjacent in the map. They are combined before a single update:
  // updating once per slot would let each slot's poll undo the other's within the same frame.
  TBindMap::const_iterator it = _binds.begin();
  while (it != _binds.end()) {
    const NPlayerInput::EId action = it->first.first;
    SCachedState& state = states[action];
    bool polled = false;
    bool anyDown = false;
    // The descriptor whose repeat interval applies: the first held slot, else the first polled one.
    const CBindDescriptor* source = 0;
    for (; it != _binds.end() && it->first.first == action; ++it) {
      bool down = false;
      if (!it->second.poll(down))
        continue;
      // With slot 0 up and slot 1 held, slot 0 is taken first because nothing was polled yet, then
      // slot 1 replaces it. A further held slot would not, since anyDown is set by then.
      if (!polled || (down && !anyDown))
        source = &it->second;
      polled = true;
      anyDown = anyDown || down;
    }
    if (polled)
      state.update(currentTime, *source, anyDown);
  }
}

void CBindCollectionPlayer::addDefaultBindings() {
  try {
    for (const NPlayerInput::SActionRow& row : NPlayerInput::Actions) {
      const TBindId target(row.Id, 0);
      TBindId found(row.Id, 0);
      CBindDescriptor desc;
      desc.setKeyName(row.DefaultKey);
      // A key found at its own target is no duplicate, so a second call simply binds it again.
      if (findId(desc, found) && found != target) {
        cvn::Logger::log(cvn::Error) << "Descriptor already registered with id " << static_cast<int>(found.first) << "/"
                                     << found.second;
        continue;
      }
      setBind(target, desc);
    }
  } catch (const std::out_of_range& e) {
    cvn::Logger::log(cvn::Error) << "Error: " << e.what();
  }
}
