// Redirects Refs copied while a template is instantiated (used by World::Instantiate only).
//
// While a context is open on this thread, every Ref copy-constructed registers itself. When the
// copy of the tree is complete, Apply() points each registered Ref whose target was part of the
// original tree at the matching copy. One context per thread, so worlds on other threads are not
// disturbed.
#pragma once

#include <unordered_map>
#include <unordered_set>

namespace starlane {

class Object;
class RefBase;

class RemapContext {
public:
    RemapContext();
    ~RemapContext();
    RemapContext(const RemapContext&) = delete;
    RemapContext& operator=(const RemapContext&) = delete;

    /// The context open on this thread, or null.
    static RemapContext* Current();
    /// Records that `copy` is the copy of `original`.
    void Map(const Object* original, Object* copy) { copies[original] = copy; }
    /// Redirects the recorded Refs; call once, after the whole tree is copied.
    void Apply();

private:
    friend class RefBase;
    void Track(RefBase* ref) { refs.insert(ref); }
    void Forget(RefBase* ref) { refs.erase(ref); }

    std::unordered_map<const Object*, Object*> copies;
    std::unordered_set<RefBase*> refs;
    RemapContext* previous;
};

}  // namespace starlane
