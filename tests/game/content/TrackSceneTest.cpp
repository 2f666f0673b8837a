/*
 * Builds level 1 straight from its file, without registering a scene, and compares what is drawn
 * with what is solid. Each wall's mesh bounds and collider box are both carried into world space,
 * where centre and extent must agree. Along the way it gathers mesh addresses and counts walls, to
 * show that one mesh serves them all and that no wall of the level is missing.
 */
#include "game/content/TrackScene.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Bounds.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "game/content/GameScenes.h"
#include "game/sim/WallContactCounter.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

// Compares each axis on its own to within 0.01, which leaves room for rounding in the matrix
// products.
void ExpectNear(const glm::vec3& got, const glm::vec3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-2f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-2f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-2f) << what;
}

TEST(TrackScene, EachWallShowsItsCollidersBoxAndAllWallsShareOneMesh) {
    std::string error;
    std::optional<LevelData> level = LevelData::Load(GameScenes::LevelFolder() / "level1.json", error);
    ASSERT_TRUE(level) << error;
    World world(testing::QuietSettings());
    TrackScene::Build(world, *level);
    std::set<const MeshData*> meshes;
    int walls = 0;
    for (GameObject* object : world.AllObjects()) {
        const BoxCollider* box = object->GetComponent<BoxCollider>();
        if (!box || !WallContactCounter::IsWallTag(object->Tag())) continue;
        ++walls;
        const std::vector<MeshRenderer*> looks = object->GetComponentsInChildren<MeshRenderer>();
        ASSERT_EQ(looks.size(), 1u) << object->Name();
        const MeshData& mesh = *looks[0]->mesh;
        // Stores the address, not the contents: two equal copies of the mesh would count as two
        // and fail the check at the end.
        meshes.insert(&mesh);
        // The drawn box, in world space, is the collider's box.
        const Bounds drawn = Bounds::FromMinMax(mesh.BoundsMin(), mesh.BoundsMax())
                                 .Transformed(looks[0]->GetTransform().LocalToWorldMatrix());
        // The collider's size is in local units around its own centre, so a size of 4 runs from -2
        // to 2 before the object's matrix scales and places it.
        const Bounds felt = Bounds::FromMinMax(-box->Size() * 0.5f, box->Size() * 0.5f)
                                .Transformed(object->GetTransform().LocalToWorldMatrix());
        ExpectNear(drawn.centre, felt.centre, object->Name().c_str());
        ExpectNear(drawn.extent, felt.extent, object->Name().c_str());
    }
    EXPECT_EQ(walls, static_cast<int>(level->walls.size()));
    EXPECT_EQ(meshes.size(), 1u) << "slabs of every size share one mesh, so they are drawn instanced";
}

}  // namespace
}  // namespace starlane
