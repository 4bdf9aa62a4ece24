#ifndef IVROMEL_EVENTS_IBINDCOLLECTION_H
#define IVROMEL_EVENTS_IBINDCOLLECTION_H

#include "events/CBindDescriptor.h"
#include "events/SCachedState.h"

#include <irrTypes.h>

#include <map>

//! Bindings from ids (TId) to inputs, turned into per-action (TAction) cached states once per frame.
template <class TId, class TAction> class IBindCollection {
public:
  //! The descriptor bound to id; a missing id is first bound to an Unknown descriptor.
  virtual CBindDescriptor& getDescriptor(const TId& id) = 0;
  //! Binds desc to id, replacing any previous binding; returns the stored descriptor.
  virtual CBindDescriptor& setBind(const TId& id, const CBindDescriptor& desc) = 0;
  //! Hook for collections that derive something from their bindings, called after bindings were edited.
  virtual void refresh() = 0;
  //! The smallest id bound to desc, written to id; false (id untouched) when desc is not bound.
  virtual bool findId(const CBindDescriptor& desc, TId& id) const = 0;
  //! Polls the bound inputs and updates the state of each bound action.
  virtual void updateStates(irr::u32 currentTime, std::map<TAction, SCachedState>& states) const = 0;

protected:
  // Not virtual: collections are destroyed through their concrete type.
  ~IBindCollection() {}
};

#endif
