// The objects that live for the whole run of the app, made by every scene so that any scene can
// be the first: the level handler with the countdown sounds and the game music, the opponent name
// pool and the touch-drag service. Copies made by later scenes destroy themselves at creation, so
// the first ones (and the music) play on.
#pragma once

#include <string>

namespace starlane {

class LevelHandler;
class World;

struct PersistentObjects {
    /// Creates them in `world`; `namesText` is the names asset's text. Returns the handler made
    /// here (it may be the copy that destroys itself: compare with LevelHandler::Instance).
    static LevelHandler& Build(World& world, const std::string& namesText);
};

}  // namespace starlane
