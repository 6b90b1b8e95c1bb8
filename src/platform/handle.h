#pragma once
#include <memory>
#include <utility>

// Non-owning references that know when their target is gone, and the owning
// token that cancels what it holds when it goes.
namespace platform {

// Whatever a Handle can point at carries a Lifetime; destroying it expires
// every handle at once.
class Lifetime {
 public:
  std::weak_ptr<void> watch() const { return token; }
  // Called first in the owner's destructor, so handles expire before any part of it goes.
  void end() { token.reset(); }

 private:
  std::shared_ptr<void> token = std::make_shared<char>(0);
};

// A weak reference to a display object (or anything with lifetime()).
// get() is nullptr once the target has been destroyed.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* target) : object(target) {  // NOLINT(google-explicit-constructor): handles convert like pointers
    if (target != nullptr) watched = target->lifetime().watch();
  }
  template <class U>
  Handle(const Handle<U>& other) : Handle(other.get()) {}  // NOLINT(google-explicit-constructor)

  T* get() const { return watched.expired() ? nullptr : object; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool expired() const { return get() == nullptr; }
  bool operator==(const Handle& other) const { return get() == other.get(); }

 private:
  T* object = nullptr;
  std::weak_ptr<void> watched;
};

// Owns the thing a cancelable handle refers to (a timer, a transition, a
// listener): destroying or reassigning the Scoped cancels it. A screen keeps
// its timers and listeners in Scoped fields, so removing the screen releases
// them. H needs cancel() and a default constructor.
template <class H>
class Scoped {
 public:
  Scoped() = default;
  Scoped(H held) : handle(std::move(held)) {}  // NOLINT(google-explicit-constructor)
  Scoped(Scoped&& other) noexcept : handle(std::exchange(other.handle, H{})) {}
  Scoped& operator=(Scoped&& other) noexcept {
    if (this != &other) {
      handle.cancel();
      handle = std::exchange(other.handle, H{});
    }
    return *this;
  }
  Scoped(const Scoped&) = delete;
  Scoped& operator=(const Scoped&) = delete;
  ~Scoped() { handle.cancel(); }

  H& operator*() { return handle; }
  H* operator->() { return &handle; }
  const H& get() const { return handle; }
  void reset() { *this = Scoped(); }
  // Lets the held thing run on by itself; returns its handle.
  H release() { return std::exchange(handle, H{}); }

 private:
  H handle;
};

}  // namespace platform
