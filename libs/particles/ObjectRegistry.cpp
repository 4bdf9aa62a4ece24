/*
 * Tracks live objects by id, starting at 1. Objects add themselves while they are being
 * constructed and leave either in their destructor or when destroyObject gives up the claim. A
 * held object dropped that way can no longer be found by id, but lives until its last holder
 * releases it.
 */
#include "particles/ObjectRegistry.h"

#include <algorithm>
#include <vector>

namespace SPK {

ObjectRegistry& ObjectRegistry::get() {
  // Never destroyed: objects may outlive static destruction.
  static ObjectRegistry* registry = new ObjectRegistry;
  return *registry;
}

SPK_ID ObjectRegistry::registerObject(Object* object) {
  const SPK_ID id = _nextId++;
  _objects[id] = object;
  return id;
}

void ObjectRegistry::unregisterObject(SPK_ID id) { _objects.erase(id); }

Object* ObjectRegistry::findObject(SPK_ID id) const {
  auto found = _objects.find(id);
  return found == _objects.end() ? nullptr : found->second;
}

Object* ObjectRegistry::copyObject(SPK_ID id) {
  Object* original = findObject(id);
  if (!original)
    return nullptr;
  CopyContext context;
  // Calls clone directly rather than copyOf, so the requested object is copied even when it is
  // marked shared.
  return original->clone(context);
}

void ObjectRegistry::destroyObject(SPK_ID id) {
  Object* object = findObject(id);
  if (!object)
    return;
  // Comes first because the next call may delete the object; the destructor's own unregister then
  // finds nothing to erase.
  unregisterObject(id);
  object->releaseFromRegistry();
}

void ObjectRegistry::destroyAll() {
  for (int pass = 0; pass < 2; ++pass) {
    // Ids are gathered before anything is destroyed, since destruction erases map entries and
    // would upset the loop over them. An id whose object died along with an earlier one is skipped
    // by destroyObject.
    std::vector<SPK_ID> ids;
    for (const auto& entry : _objects)
      if (pass == 1 || entry.second->isTopLevel())
        ids.push_back(entry.first);
    // Oldest first, as they were made.
    std::sort(ids.begin(), ids.end());
    for (SPK_ID id : ids)
      destroyObject(id);
  }
}

} // namespace SPK
