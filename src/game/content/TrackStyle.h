// What a generated track is like: its length, corridor, how far and how steeply the path swings,
// how many rocks stand on the line a ship with no input would fly, and its colours.
//
// ForLevel(L) is the recipe of race level L (1..10, harder as L grows); ForTraining draws a style
// from the same family at random, so a policy trained on such tracks learns to steer, not a track.
#pragma once

#include <cstdint>
#include <string>

#include "game/content/LevelData.h"

namespace starlane {

struct TrackStyle {
    /// Race levels with a recipe: 1 .. LevelCount.
    static constexpr int LevelCount = 10;
    /// Share of training tracks drawn without a corridor.
    static constexpr float OpenTrainingShare = 0.25f;

    std::string name = "Track";
    /// Path length from the first gate to the finish (units); a gate every GateSpacing.
    float length = 6000.0f;
    /// Corridor width and height inside the walls (units).
    float width = 70.0f;
    float height = 40.0f;
    /// Largest sideways and vertical offset of the path from the start line (units).
    float swingX = 50.0f;
    float swingY = 10.0f;
    /// Steepest the path may run sideways and vertically (units per unit along z). A ship drifts
    /// 50 units/s sideways and 20 up or down at about 100 forward: keep these well inside 0.5 and 0.2.
    float maxSlopeX = 0.25f;
    float maxSlopeY = 0.08f;
    /// Rocks per 1000 units of track, and their radius range (units).
    float rocksPer1000 = 1.0f;
    float rockMin = 4.0f;
    float rockMax = 6.5f;
    /// Training rules and the training tags ("rigth" for the right wall).
    bool training = false;
    /// Whether the corridor has walls, floor and lid; an open track (training only) has the
    /// gates and rocks alone, so a policy learns to follow gates where nothing fences them.
    bool corridor = true;
    LevelData::Theme theme;

    /// The recipe of race level `level` (1 .. LevelCount; clamped).
    static TrackStyle ForLevel(int level);
    /// A style drawn from the whole family of the race levels, with the training rules.
    static TrackStyle ForTraining(std::uint64_t seed);
};

}  // namespace starlane
