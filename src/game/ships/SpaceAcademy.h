// The game's academy object: one per race scene, found by the track. The stepping itself is the
// engine's Academy system; this marks the scene that holds one.
#pragma once

#include "engine/agents/AcademyObject.h"

namespace starlane {

class SpaceAcademy : public AcademyObject {};

}  // namespace starlane
