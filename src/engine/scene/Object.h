// The base of everything a world owns and others may refer to: game objects and components.
//
// Each object carries a life token shared with every Ref to it. When the world removes the object
// (at the end of the frame in which it was destroyed) the token is cleared, so a Ref held by a
// routine or a listener finds nothing instead of a dangling pointer.
#pragma once

#include <memory>

namespace starlane {

class Object;

/// Shared between an object and the Refs to it; `object` is null once the object is removed.
struct LifeToken {
    Object* object;
};

class Object {
public:
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    /// The token Refs share; cleared when this object is removed.
    const std::shared_ptr<LifeToken>& Token() const { return token; }

protected:
    Object();
    /// A copy is a new object with a token of its own.
    Object(const Object&);

private:
    std::shared_ptr<LifeToken> token;
};

}  // namespace starlane
