/*
 * Checks seeded rocks and the pieces they break into through closedness and signed volume. Signed
 * volume is positive only when the triangles face outwards overall, so it catches a mesh turned
 * inside out as well as missing or doubled matter.
 */
#include "game/art/RockMeshes.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshChecks.h"

namespace starlane {
namespace {

using testing::IsClosed;
using testing::SignedVolume;

TEST(RockMeshes, ARockIsClosedAndStaysSoWhenMirrored) {
    testing::ExpectWellFormed("rock", RockMeshes::Rock(11, 2.0f), true);
    MeshBuilder builder;
    // A scale of -1 along x reverses the winding of each triangle; unless the builder turns them
    // back, the volume below comes out negative.
    builder.SetTransform(glm::scale(glm::mat4(1.0f), {-1.0f, 1.0f, 1.0f}));
    builder.Append(RockMeshes::Rock(2, 1.0f));
    EXPECT_GT(SignedVolume(builder.Build()), 0.0);
    EXPECT_TRUE(IsClosed(builder.Build()));
}

TEST(RockMeshes, PiecesAreClosedAndFitBackIntoTheRock) {
    const MeshData rock = RockMeshes::Rock(5, 2.0f);
    for (const int count : {1, 3, 7}) {
        const std::vector<MeshPiece> pieces = RockMeshes::Pieces(5, 2.0f, count);
        ASSERT_EQ(pieces.size(), static_cast<std::size_t>(count));
        double total = 0.0;
        for (const MeshPiece& piece : pieces) {
            EXPECT_TRUE(IsClosed(piece.mesh)) << count << " pieces";
            const double volume = SignedVolume(piece.mesh);
            EXPECT_GT(volume, 0.0) << count << " pieces";
            total += volume;
        }
        // Volumes that add up to the whole rock within a thousandth mean that the cut neither
        // loses nor duplicates matter.
        EXPECT_NEAR(total, SignedVolume(rock), 1e-3 * SignedVolume(rock)) << count << " pieces";
    }
}

TEST(RockMeshes, RocksDependOnlyOnTheirSeed) {
    const MeshData a = RockMeshes::Rock(9, 1.0f);
    const MeshData b = RockMeshes::Rock(9, 1.0f);
    const MeshData c = RockMeshes::Rock(10, 1.0f);
    // Stops the test on a mismatch, which keeps the indexing of b in range.
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    for (std::size_t i = 0; i < a.vertices.size(); ++i) EXPECT_EQ(a.vertices[i].position, b.vertices[i].position);
    EXPECT_NE(SignedVolume(a), SignedVolume(c));
}

}  // namespace
}  // namespace starlane
