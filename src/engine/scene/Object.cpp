/*
 * Gives each object its own life token and clears it on destruction.
 */
#include "engine/scene/Object.h"

namespace starlane {

Object::Object() : token(std::make_shared<LifeToken>(LifeToken{this})) {}

Object::Object(const Object&) : Object() {}

Object::~Object() { token->object = nullptr; }

}  // namespace starlane
