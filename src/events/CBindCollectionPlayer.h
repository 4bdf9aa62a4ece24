#ifndef IVROMEL_EVENTS_CBINDCOLLECTIONPLAYER_H
#define IVROMEL_EVENTS_CBINDCOLLECTIONPLAYER_H

#include "events/CBindDescriptor.h"
#include "events/IBindCollection.h"
#include "events/NPlayerInputFwd.h"
#include "events/SCachedState.h"

#include <irrTypes.h>

#include <map>
#include <vector>

//! The player's bindings: (action, slot) to input.
class CBindCollectionPlayer : public IBindCollection<NPlayerInput::TBindId, NPlayerInput::EId> {
public:
  typedef std::map<NPlayerInput::TBindId, CBindDescriptor> TBindMap;

  //! No bindings.
  CBindCollectionPlayer();

  CBindDescriptor& getDescriptor(const NPlayerInput::TBindId& id) override;
  CBindDescriptor& setBind(const NPlayerInput::TBindId& id, const CBindDescriptor& desc) override;
  //! Nothing to refresh.
  void refresh() override;
  bool findId(const CBindDescriptor& desc, NPlayerInput::TBindId& id) const override;

  //! Updates each bound action's state once: the action's key and joystick-button slots are polled and the action
  //! reads as held while any of them is held. Actions bound only to inputs that cannot be
  //! polled get a state that is left untouched.
  void updateStates(irr::u32 currentTime, std::map<NPlayerInput::EId, SCachedState>& states) const override;

  //! Every id bound to desc, in id order, at most limit of them.
  std::vector<NPlayerInput::TBindId> findIds(const CBindDescriptor& desc, unsigned limit) const;

  //! Adds the default key of each action in slot 0; duplicates are logged and left unbound.
  void addDefaultBindings();

  const TBindMap& getBinds() const { return _binds; }

  bool operator==(const CBindCollectionPlayer& other) const { return _id == other._id && _binds == other._binds; }
  bool operator!=(const CBindCollectionPlayer& other) const { return !(*this == other); }

private:
  irr::s32 _id;
  TBindMap _binds;
};

#endif
