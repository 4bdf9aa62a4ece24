#ifndef IVROMEL_STATES_ILOADABLE_H
#define IVROMEL_STATES_ILOADABLE_H

//! Something that is loaded into a context of type T and unloaded again.
template <class T> class ILoadable {
public:
  virtual bool load(T context) = 0;
  virtual void unload() = 0;

protected:
  ~ILoadable() = default;
};

#endif
