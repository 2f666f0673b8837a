// Speed lines: thin streaks that rush past the view during a burst of speed.
//
// Put it on the camera's object (or anything that moves with the view). It keeps `count` small
// emitters ahead of its object, scattered in a ring around the line of sight that leaves the
// middle of the picture clear; each one leaves a short trail as the view moves forward, so at
// speed each is a line running out toward the edge of the picture. Every emitter jumps to a new
// place now and then (its trail cleared, so no line joins the two places). Stop() lets the lines
// fade within the trail's lifetime. The places come from its own seeded generator, so a run with
// streaks draws the world's random numbers exactly as one without.
#pragma once

#include <vector>

#include "engine/render/Pcg32.h"
#include "engine/render/TrailRibbon.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace starlane {

class TrailEffect;

struct SpeedStreakSettings {
    /// Emitters at once (>= 1).
    int count = 14;
    /// Distance of an emitter from the line of sight (unit: world units, inner <= outer).
    float innerRadius = 2.0f;
    float outerRadius = 4.5f;
    /// Distance of an emitter ahead of the object (unit: world units, near <= far).
    float nearDistance = 8.0f;
    float farDistance = 18.0f;
    /// Time an emitter stays in one place, drawn in [0.5, 1] x this (unit: s, > 0).
    float moveSeconds = 0.3f;
    /// The lines: thin, short-lived and additive.
    TrailSettings trail = DefaultTrail();

    static TrailSettings DefaultTrail();
};

class SpeedStreaks : public Component {
public:
    SpeedStreaks() = default;
    explicit SpeedStreaks(const SpeedStreakSettings& initialSettings) : settings(initialSettings) {}
    SpeedStreaks(const SpeedStreaks& other) = default;

    /// How the streaks are placed and drawn; read when they are made and at each Play().
    SpeedStreakSettings settings;

    /// Starts the lines (each emitter at a new place); again while playing starts them over.
    void Play();
    /// Stops leaving lines; those left fade out.
    void Stop();
    bool IsPlaying() const { return playing; }
    /// The emitters' trails (made when the object first becomes active).
    const std::vector<Ref<TrailEffect>>& Emitters() const { return emitters; }

    void Awake() override;
    void Update() override;

private:
    void Move(std::size_t emitter);

    std::vector<Ref<TrailEffect>> emitters;
    std::vector<float> stayLeft;  // seconds each emitter stays where it is
    Pcg32 random;
    bool playing = false;
};

}  // namespace starlane
