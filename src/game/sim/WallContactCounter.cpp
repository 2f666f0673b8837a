/*
 * Adds one to `contacts` whenever a collision begins with an object whose tag marks it as track
 * boundary.
 */
#include "game/sim/WallContactCounter.h"

#include "engine/physics/Collision.h"
#include "engine/scene/GameObject.h"
#include "game/core/Tags.h"

namespace starlane {

bool WallContactCounter::IsWallTag(const std::string& tag) {
    return tag == Tags::Left || tag == Tags::Right || tag == Tags::Rigth || tag == Tags::Down || tag == Tags::Bottom;
}

void WallContactCounter::OnCollisionEnter(const Collision& collision) {
    // The object is tested before its tag is read.
    if (collision.gameObject && IsWallTag(collision.gameObject->Tag())) ++contacts;
}

}  // namespace starlane
