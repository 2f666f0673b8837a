/*
 * Turns a level number or a random seed into a TrackStyle. Ten table rows, ordered from easiest to
 * hardest, hold the figures and colours. A race level copies one row unchanged, so it is the same
 * each time, while a training style blends the first and last rows by one random amount and then
 * varies some of the results. Whatever neither path sets keeps the defaults from the TrackStyle
 * declaration.
 */
#include "game/content/TrackStyle.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace starlane {

namespace {

// The table fills these members by position, so their order must match the order of the values in
// every row. Swapping two neighbouring floats would still compile and quietly give, say, a
// corridor 34 wide and 52 high.
struct Recipe {
    const char* name;
    float length, width, height, swingX, swingY, maxSlopeX, maxSlopeY, rocksPer1000;
    // Sky zenith, horizon, nadir; star share; walls (with alpha); floor; gates; boost; rocks.
    Vec3 zenith, horizon, nadir;
    float stars;
    Vec4 walls;
    Vec3 floor, gates, boost, rocks;
};

// Harder as the level number grows: longer, wider swings, steeper turns, more rocks. The corridor
// is as narrow as a ship flying the gates allows (it cuts corners more on steeper turns), so a ship
// that does not steer slides along the walls.
const Recipe Recipes[TrackStyle::LevelCount] = {
    {"Nebula Run",
     6000,
     52,
     34,
     48,
     12,
     0.19f,
     0.05f,
     3.0f,
     {0.01f, 0.01f, 0.05f},
     {0.06f, 0.04f, 0.16f},
     {0.0f, 0.0f, 0.02f},
     0.25f,
     {0.10f, 0.12f, 0.22f, 0.35f},
     {0.12f, 0.13f, 0.20f},
     {0.25f, 0.55f, 1.0f},
     {1.0f, 0.55f, 0.1f},
     {0.45f, 0.40f, 0.36f}},
    {"Amber Drift",
     6400,
     53,
     34,
     50,
     13,
     0.20f,
     0.06f,
     3.1f,
     {0.06f, 0.03f, 0.01f},
     {0.30f, 0.15f, 0.04f},
     {0.03f, 0.01f, 0.0f},
     0.15f,
     {0.35f, 0.20f, 0.06f, 0.35f},
     {0.28f, 0.18f, 0.08f},
     {1.0f, 0.80f, 0.30f},
     {1.0f, 0.35f, 0.1f},
     {0.50f, 0.36f, 0.24f}},
    {"Glacier Gate",
     6800,
     54,
     35,
     54,
     14,
     0.20f,
     0.07f,
     3.2f,
     {0.05f, 0.10f, 0.16f},
     {0.50f, 0.70f, 0.85f},
     {0.10f, 0.15f, 0.22f},
     0.10f,
     {0.60f, 0.80f, 0.95f, 0.30f},
     {0.70f, 0.80f, 0.90f},
     {0.20f, 0.90f, 1.0f},
     {1.0f, 0.45f, 0.2f},
     {0.75f, 0.82f, 0.90f}},
    {"Emerald Reach",
     7200,
     56,
     36,
     58,
     12,
     0.22f,
     0.07f,
     3.3f,
     {0.0f, 0.05f, 0.02f},
     {0.05f, 0.30f, 0.12f},
     {0.0f, 0.02f, 0.01f},
     0.30f,
     {0.08f, 0.45f, 0.20f, 0.35f},
     {0.06f, 0.22f, 0.10f},
     {0.40f, 1.0f, 0.50f},
     {1.0f, 0.85f, 0.1f},
     {0.30f, 0.42f, 0.30f}},
    {"Crimson Coil",
     7600,
     58,
     36,
     60,
     14,
     0.24f,
     0.08f,
     3.4f,
     {0.08f, 0.0f, 0.01f},
     {0.40f, 0.04f, 0.06f},
     {0.04f, 0.0f, 0.0f},
     0.20f,
     {0.55f, 0.06f, 0.08f, 0.35f},
     {0.25f, 0.05f, 0.06f},
     {1.0f, 0.30f, 0.30f},
     {1.0f, 0.90f, 0.2f},
     {0.40f, 0.22f, 0.20f}},
    {"Violet Veil",
     8000,
     60,
     37,
     62,
     16,
     0.26f,
     0.09f,
     3.5f,
     {0.04f, 0.0f, 0.08f},
     {0.30f, 0.08f, 0.45f},
     {0.02f, 0.0f, 0.05f},
     0.35f,
     {0.40f, 0.15f, 0.65f, 0.35f},
     {0.18f, 0.08f, 0.30f},
     {0.85f, 0.45f, 1.0f},
     {1.0f, 0.6f, 0.1f},
     {0.38f, 0.30f, 0.45f}},
    {"Solar Flare",
     8500,
     61,
     38,
     64,
     18,
     0.28f,
     0.10f,
     3.6f,
     {0.15f, 0.08f, 0.0f},
     {0.90f, 0.55f, 0.10f},
     {0.20f, 0.05f, 0.0f},
     0.05f,
     {0.95f, 0.55f, 0.10f, 0.30f},
     {0.40f, 0.20f, 0.05f},
     {1.0f, 1.0f, 0.40f},
     {0.2f, 0.6f, 1.0f},
     {0.30f, 0.18f, 0.10f}},
    {"Abyssal Trench",
     9000,
     62,
     38,
     66,
     20,
     0.30f,
     0.11f,
     3.7f,
     {0.0f, 0.02f, 0.04f},
     {0.0f, 0.12f, 0.18f},
     {0.0f, 0.0f, 0.0f},
     0.08f,
     {0.0f, 0.35f, 0.45f, 0.40f},
     {0.02f, 0.10f, 0.14f},
     {0.0f, 1.0f, 0.85f},
     {1.0f, 0.4f, 0.6f},
     {0.15f, 0.25f, 0.28f}},
    {"Ion Storm",
     9500,
     64,
     39,
     68,
     22,
     0.32f,
     0.12f,
     3.8f,
     {0.02f, 0.02f, 0.02f},
     {0.25f, 0.25f, 0.30f},
     {0.01f, 0.01f, 0.01f},
     0.45f,
     {0.80f, 0.85f, 1.0f, 0.25f},
     {0.20f, 0.20f, 0.24f},
     {0.90f, 0.95f, 1.0f},
     {1.0f, 0.2f, 0.9f},
     {0.50f, 0.50f, 0.55f}},
    {"Event Horizon",
     10000,
     66,
     40,
     70,
     24,
     0.34f,
     0.13f,
     3.9f,
     {0.0f, 0.0f, 0.0f},
     {0.20f, 0.02f, 0.25f},
     {0.08f, 0.02f, 0.0f},
     0.60f,
     {0.90f, 0.20f, 0.50f, 0.35f},
     {0.10f, 0.02f, 0.10f},
     {1.0f, 0.20f, 0.60f},
     {0.3f, 1.0f, 0.3f},
     {0.35f, 0.12f, 0.30f}},
};

// Rock radii, the training flag and the corridor flag have no column, so a race style keeps the
// defaults: radii 4 to 6.5, race rules and a walled corridor.
TrackStyle FromRecipe(const Recipe& r) {
    TrackStyle style;
    style.name = r.name;
    style.length = r.length;
    style.width = r.width;
    style.height = r.height;
    style.swingX = r.swingX;
    style.swingY = r.swingY;
    style.maxSlopeX = r.maxSlopeX;
    style.maxSlopeY = r.maxSlopeY;
    style.rocksPer1000 = r.rocksPer1000;
    style.theme.skyZenith = r.zenith;
    style.theme.skyHorizon = r.horizon;
    style.theme.skyNadir = r.nadir;
    style.theme.starDensity = r.stars;
    style.theme.wallColour = r.walls;
    style.theme.floorColour = r.floor;
    style.theme.gateColour = r.gates;
    style.theme.boostColour = r.boost;
    style.theme.rockColour = r.rocks;
    return style;
}

}  // namespace

// Level 1 reads row 0 and level 10 reads row 9. Numbers out of range take the nearest end, so 0
// gives row 0 and 25 gives row 9 instead of reading outside the table.
TrackStyle TrackStyle::ForLevel(int level) { return FromRecipe(Recipes[std::clamp(level, 1, LevelCount) - 1]); }

// The draws come from one generator in a fixed order, so a seed gives the same style again;
// adding, removing or moving a draw changes the values drawn after it. Colours are not set and
// stay at the theme's defaults.
TrackStyle TrackStyle::ForTraining(std::uint64_t seed) {
    // Any point between the easiest and the hardest recipe, and a little beyond the hardest, so
    // that every race level lies inside what training saw.
    Random random(seed);
    const Recipe& easy = Recipes[0];
    const Recipe& hard = Recipes[LevelCount - 1];
    // One shared t makes the blended values harder together. At 1.1 the blend runs past the last
    // row: swingX becomes 48 + 22 * 1.1 = 72.2, where the hardest race level has 70.
    const float t = random.Range(0.0f, 1.1f);
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    TrackStyle style;
    style.name = "Training Run";
    style.training = true;
    style.length = random.Range(4200.0f, 5200.0f);  // past both boost gates; an episode flies about 3000
    // Half way, at t = 0.5, the blend is 52 + 14 * 0.5 = 59, and the factor spreads that to
    // between about 56 and 62.
    style.width = mix(easy.width, hard.width) * random.Range(0.95f, 1.05f);
    style.height = mix(easy.height, hard.height);
    style.swingX = mix(easy.swingX, hard.swingX) * random.Range(0.8f, 1.05f);
    style.swingY = mix(easy.swingY, hard.swingY) * random.Range(0.7f, 1.05f);
    // The largest t gives 0.19 + 0.15 * 1.1 = 0.355 sideways and 0.05 + 0.08 * 1.1 = 0.138
    // vertically, so the caps do not act on the present rows; they hold the slopes down if the
    // table gets steeper.
    style.maxSlopeX = std::min(0.38f, mix(easy.maxSlopeX, hard.maxSlopeX));
    style.maxSlopeY = std::min(0.14f, mix(easy.maxSlopeY, hard.maxSlopeY));
    style.rocksPer1000 = mix(easy.rocksPer1000, hard.rocksPer1000) * random.Range(0.7f, 1.3f);
    style.corridor = random.Value() >= OpenTrainingShare;
    return style;
}

}  // namespace starlane
