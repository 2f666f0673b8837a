/*
 * Keeps the open contexts of a thread as a stack linked through `previous`, and lets copied Refs
 * join or leave the innermost one by address.
 */
#include "engine/scene/RemapContext.h"

#include "engine/scene/Ref.h"

namespace starlane {

namespace {
thread_local RemapContext* current = nullptr;
}

RemapContext::RemapContext() : previous(current) { current = this; }

RemapContext::~RemapContext() { current = previous; }

RemapContext* RemapContext::Current() { return current; }

void RemapContext::Apply() {
    for (RefBase* ref : refs) {
        auto found = copies.find(ref->target);
        // `target` keeps its address after removal, so the token check stops a dead Ref from being
        // redirected by an address match.
        if (found != copies.end() && ref->IsAlive()) ref->Reset(found->second);
    }
    refs.clear();
}

RefBase::RefBase(Object* newTarget) { Reset(newTarget); }

RefBase::RefBase(const RefBase& other) : token(other.token), target(other.target) {
    if (RemapContext* context = RemapContext::Current()) context->Track(this);
}

RefBase::~RefBase() {
    if (RemapContext* context = RemapContext::Current()) context->Forget(this);
}

void RefBase::Reset(Object* newTarget) {
    target = newTarget;
    token = newTarget ? newTarget->Token() : nullptr;
}

}  // namespace starlane
