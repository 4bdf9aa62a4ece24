/*
 * Implements the life cycle of registered objects: the constructors register, the destructor
 * unregisters, and the reference count decides when an object is destroyed. CopyContext adds the
 * lookup that lets a deep copy keep the sharing between its objects.
 */
#include "particles/Object.h"

#include "particles/ObjectRegistry.h"

namespace SPK {

Object* CopyContext::copyOf(Object* original) {
  if (!original || original->isShared())
    return original;
  auto found = _copies.find(original);
  if (found != _copies.end())
    return found->second;
  // clone is expected to call remember itself, before it copies its children, so that later
  // lookups find the copy.
  return original->clone(*this);
}

Object::Object() : _id(ObjectRegistry::get().registerObject(this)) {}

// The copy gets its own id and starts with no references, whatever the original's count; only the
// shared flag is carried over.
Object::Object(const Object& other) : _id(ObjectRegistry::get().registerObject(this)), _shared(other._shared) {}

Object::~Object() { ObjectRegistry::get().unregisterObject(_id); }

void Object::removeReference() {
  // The first test keeps the unsigned count from wrapping below 0 on an object that nobody holds.
  if (_references > 0 && --_references == 0)
    destroy();
}

void Object::releaseFromRegistry() {
  if (_references == 0)
    destroy();
}

} // namespace SPK
