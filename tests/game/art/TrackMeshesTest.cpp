/*
 * Measures the ring gate, its far version and the finish arch by their bounds and index counts, so
 * that the far gate can stand in for the near one without a visible change in size.
 */
#include "game/art/TrackMeshes.h"

#include <gtest/gtest.h>

#include "engine/render/MeshChecks.h"

namespace starlane {
namespace {

TEST(TrackMeshes, GatesAndTheArchAreWellFormedSizedAndFaceTheRace) {
    const MeshData gate = TrackMeshes::RingGate(5.0f, 0.5f, {0, 0.5f, 1, 1});
    testing::ExpectWellFormed("ring gate", gate, false);
    // The tube radius counts twice: 5 + 2 × 0.5 = 6.
    EXPECT_NEAR(gate.BoundsMax().x, 6.0f, 0.01f) << "inner radius 5 plus a 1-unit thick ring";
    EXPECT_LT(gate.BoundsMax().z, 0.6f) << "a gate faces the race direction: thin along z";
    const MeshData far = TrackMeshes::RingGateFar(5.0f, 0.5f, {0, 0.5f, 1, 1});
    testing::ExpectWellFormed("far ring gate", far, false);
    EXPECT_NEAR(far.BoundsMax().x, gate.BoundsMax().x, 0.01f) << "the same size from afar";
    EXPECT_NEAR(far.BoundsMin().z, gate.BoundsMin().z, 0.01f);
    EXPECT_LT(far.indices.size() * 3, gate.indices.size()) << "under a third of the triangles";
    const MeshData arch = TrackMeshes::FinishArch(32.0f, 20.0f);
    testing::ExpectWellFormed("finish arch", arch, false);
    EXPECT_GE(arch.BoundsMax().y, 20.0f);
    // Half the width is 32 / 2 = 16, and the pillar adds 4 beyond it, so the arch begins at x =
    // -20.
    EXPECT_NEAR(arch.BoundsMin().x, -16.0f - 4.0f, 1e-3f) << "pillars stand outside the width";
}

}  // namespace
}  // namespace starlane
