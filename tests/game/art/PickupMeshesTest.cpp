/*
 * Builds the pickup meshes and checks that they are sound and that the requested size shows in
 * their bounds.
 */
#include "game/art/PickupMeshes.h"

#include <gtest/gtest.h>

#include "engine/render/MeshChecks.h"

namespace starlane {
namespace {

TEST(PickupMeshes, PickupsAreWellFormedAndHaveTheirSize) {
    const MeshData diamond = PickupMeshes::Diamond(2.0f, {0, 1, 1, 1});
    testing::ExpectWellFormed("diamond", diamond, true);
    EXPECT_NEAR(diamond.BoundsMax().y - diamond.BoundsMin().y, 2.0f, 1e-4f);
    const MeshData gift = PickupMeshes::GiftBox(2.0f, {1, 0, 0, 1}, {1, 1, 1, 1});
    testing::ExpectWellFormed("gift box", gift, false);
    // The box is narrower than its nominal size: 2 × 0.82 = 1.64 units, give or take 0.05.
    EXPECT_NEAR(gift.BoundsMax().x - gift.BoundsMin().x, 2.0f * 0.82f, 0.05f);
    testing::ExpectWellFormed("magnet", PickupMeshes::Magnet(1.0f), false);
}

}  // namespace
}  // namespace starlane
