// The sky switch: when enabled, the scene's sky becomes `skybox` (a menu or a level with its own
// sky enables it).
#pragma once

#include "engine/render/SkyMaterial.h"
#include "engine/scene/Component.h"

namespace starlane {

class Skybox final : public Component {
public:
    /// The sky shown from the enabling on.
    SkyMaterial skybox;

    void OnEnable() override;
};

}  // namespace starlane
