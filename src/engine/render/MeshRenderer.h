// Draws a mesh at its object's transform with a material, while enabled and active.
//
// The mesh is shared CPU-side data: objects showing the same MeshData (copies of one template,
// say) are drawn in one instanced call, and a world with no renderer (headless runs) never
// touches GL. The render system uploads a mesh the first time it is drawn and frees it once no
// one holds it any more.
#pragma once

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/scene/Component.h"

namespace starlane {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const MeshData> meshData, const Material& surface)
        : mesh(std::move(meshData)), material(surface) {}
    MeshRenderer(const MeshRenderer& other) = default;

    /// What to draw; null draws nothing. Share one pointer among objects that look alike.
    std::shared_ptr<const MeshData> mesh;
    /// How it looks; change colour or tint at any time.
    Material material;
    /// A lighter mesh drawn instead of `mesh` when the object lies farther than `farDistance`
    /// from the camera; null always draws `mesh`. Share it as `mesh` is shared.
    std::shared_ptr<const MeshData> farMesh;
    /// From this distance between the camera and the object's origin on, `farMesh` is drawn
    /// (unit: world units, >= 0).
    float farDistance = 0.0f;

    void OnEnable() override;
    void OnDisable() override;
};

/// Wraps mesh data for sharing among MeshRenderers.
inline std::shared_ptr<const MeshData> ShareMesh(MeshData data) {
    return std::make_shared<const MeshData>(std::move(data));
}

}  // namespace starlane
