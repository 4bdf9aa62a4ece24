#ifndef IVROMEL_PARTICLES_OBJECTREGISTRY_H
#define IVROMEL_PARTICLES_OBJECTREGISTRY_H

#include "particles/Object.h"

#include <unordered_map>

namespace SPK {

//! Every live object by id. An object that nothing holds yet (and every system)
//! stays alive until destroyObject or destroyAll; a held object dies with its
//! last holder.
class ObjectRegistry {
public:
  static ObjectRegistry& get();

  SPK_ID registerObject(Object* object);
  void unregisterObject(SPK_ID id);

  Object* findObject(SPK_ID id) const;
  size_t getNbObjects() const { return _objects.size(); }

  //! A deep copy of the object with that id (shared children are referenced), or null.
  Object* copyObject(SPK_ID id);

  //! Gives up the registry's claim on one object (a system is dropped, an unheld object deleted).
  void destroyObject(SPK_ID id);
  //! The same for every registered object, systems first.
  void destroyAll();

private:
  ObjectRegistry() = default;

  SPK_ID _nextId = 1;
  std::unordered_map<SPK_ID, Object*> _objects;
};

} // namespace SPK

//! A deep copy of the object registered with id, as ClassName, or null.
#define SPK_Copy(ClassName, id) (dynamic_cast<ClassName*>(SPK::ObjectRegistry::get().copyObject(id)))

#endif
