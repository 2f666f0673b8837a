// A reference to a game object or component that knows when its target is gone.
//
// Use Ref<T> for every reference a component keeps to another object or component:
// - Get() returns null once the target has been removed from the world, so code that runs later
//   (after a wait, in a listener) checks it instead of crashing;
// - when a template is instantiated, every Ref inside the copied components that points into the
//   template's tree is redirected to the matching object of the copy; Refs to anything outside the
//   tree keep pointing where they did.
// A raw pointer member gets neither: keep raw pointers only for the duration of one call.
#pragma once

#include <memory>

#include "engine/scene/Object.h"

namespace starlane {

class RefBase {
public:
    RefBase() = default;
    explicit RefBase(Object* target);
    RefBase(const RefBase& other);
    RefBase& operator=(const RefBase& other) = default;
    RefBase(RefBase&& other) noexcept = default;
    RefBase& operator=(RefBase&& other) noexcept = default;
    ~RefBase();

    /// Whether the target is set and still alive.
    bool IsAlive() const { return token && token->object; }
    /// Points at another object (or nothing).
    void Reset(Object* newTarget = nullptr);

protected:
    Object* Target() const { return IsAlive() ? target : nullptr; }

private:
    friend class RemapContext;
    std::shared_ptr<LifeToken> token;
    Object* target = nullptr;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* pointee) : RefBase(pointee) {}
    Ref(T& pointee) : RefBase(&pointee) {}

    /// The target, or null when unset or removed.
    T* Get() const { return static_cast<T*>(Target()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const T* other) const { return Get() == other; }
    Ref& operator=(T* newTarget) {
        Reset(newTarget);
        return *this;
    }
};

}  // namespace starlane
