#ifndef IVROMEL_CORVANE_CSINGLETON_H
#define IVROMEL_CORVANE_CSINGLETON_H

namespace cvn {

//! Supplies the one instance of T, created on the heap by the first call and
//! never destroyed. T befriends CSingleton<T> to keep its constructor private.
template <class T> class CSingleton {
public:
  static T& getInstance() {
    if (!_instance)
      _instance = new T();
    return *_instance;
  }

protected:
  CSingleton() = default;

private:
  static inline T* _instance = nullptr;
};

} // namespace cvn

#endif
