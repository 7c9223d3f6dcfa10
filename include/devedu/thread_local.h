// The framework's thread-local objects: state a class keeps once per
// thread, made on first use and destroyed when the thread ends.
//
// Built on the language's thread_local storage, so it needs no slot table:
// CThreadLocal<T> keeps one object per thread and per type T, in storage
// of the thread's own, and every CThreadLocal<T> of the same T reaches the
// same object. Declare one state class per use.
#ifndef DEVEDU_THREAD_LOCAL_H_
#define DEVEDU_THREAD_LOCAL_H_

#include <new>

// The base of per-thread state classes. The object is value-initialised, so
// members without an initialiser of their own start at zero.
class CNoTrackObject {
 public:
  virtual ~CNoTrackObject() = default;
};

template <class T>
class CThreadLocal {
 public:
  // GetData() gives the calling thread's object, made on first use. It is
  // destroyed when the thread ends, after the thread-local objects made
  // after it. Asked for again later in the thread's end (by a destructor
  // that runs after that point), it is made afresh and then left as it is:
  // never a destroyed object, and nothing on the heap to leak.
  T* GetData() {
    if (!object_) {
      object_ = ::new (static_cast<void*>(storage_)) T();
      if (!ended_) ender_.Arm();
    }
    return object_;
  }
  T* operator->() { return GetData(); }

 private:
  // Destroys the thread's object at the thread's end. Its destructor is
  // registered on its first use, which is when the object is made.
  struct Ender {
    void Arm() {}
    ~Ender() {
      if (object_) object_->~T();
      object_ = nullptr;
      ended_ = true;
    }
  };

  // Plain storage and values: they stay usable throughout the thread's end.
  alignas(T) static inline thread_local unsigned char storage_[sizeof(T)];
  static inline thread_local T* object_ = nullptr;
  static inline thread_local bool ended_ = false;
  static inline thread_local Ender ender_;
};

#endif  // DEVEDU_THREAD_LOCAL_H_
