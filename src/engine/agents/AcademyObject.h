// A scene component standing for the world's academy, for games that keep an academy object in
// their scenes and find it there. The stepping itself is done by the Academy system, which exists
// with or without this component.
#pragma once

#include "engine/agents/Academy.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace starlane {

class AcademyObject : public Component {
public:
    /// The world's academy.
    Academy& GetAcademy() const { return GetWorld().GetSystem<Academy>(); }
};

}  // namespace starlane
