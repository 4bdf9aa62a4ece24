#ifndef IVROMEL_PARTICLES_OBJECT_H
#define IVROMEL_PARTICLES_OBJECT_H

#include "particles/Types.h"

#include <unordered_map>

namespace SPK {

class Object;

//! Maps the objects of one deep copy to their copies, so that an object reached
//! twice is copied once; shared objects are not copied at all.
class CopyContext {
public:
  Object* copyOf(Object* original);

  template <typename T> T* child(T* original) { return static_cast<T*>(copyOf(original)); }

  void remember(const Object* original, Object* copy) { _copies[original] = copy; }

private:
  std::unordered_map<const Object*, Object*> _copies;
};

//! Base of everything the registry knows: an id, a shared flag and a count of
//! the objects that hold it. Every object registers itself when it is made.
class Object {
public:
  Object(const Object& other);
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  SPK_ID getSPKID() const { return _id; }

  //! A shared object is referenced, not copied, when its holder is copied.
  void setShared(bool shared) { _shared = shared; }
  bool isShared() const { return _shared; }

  unsigned getNbReferences() const { return _references; }
  void addReference() { ++_references; }
  //! Deletes the object when its last holder lets go.
  void removeReference();

  //! Makes the copy of this object for a deep copy (see CopyContext).
  virtual Object* clone(CopyContext& context) const = 0;

  //! Called when the registry gives up its claim on the object.
  virtual void releaseFromRegistry();

  //! Objects that nobody else holds (systems) are destroyed first by the registry.
  virtual bool isTopLevel() const { return false; }

protected:
  Object();

  //! Ends the object's life once nothing refers to it.
  virtual void destroy() { delete this; }

private:
  SPK_ID _id;
  bool _shared = false;
  unsigned _references = 0;
};

//! Takes a reference on a child for its new holder.
template <typename T> T* hold(T* object) {
  if (object)
    object->addReference();
  return object;
}

inline void release(Object* object) {
  if (object)
    object->removeReference();
}

} // namespace SPK

#endif
