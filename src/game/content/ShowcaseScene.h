// A race-sized scene made only of render parts: ships with trails and exhaust along a walled
// track, hundreds of pickups, rock obstacles, ring gates, a finish arch and running effects.
//
// It needs no scene system, so the render benchmark and the sample picture can show what the
// renderer does with the game's art and what it costs. Deterministic: the same settings and
// frame times give the same frames.
//
// Trap: it owns meshes of the Renderer passed in; destroy it before that renderer.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/CameraView.h"
#include "engine/render/Environment.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshHandle.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Screenshot.h"
#include "engine/render/TrailRibbon.h"

namespace starlane {

class Log;
class Renderer;

struct ShowcaseSettings {
    int ships = 6;
    /// Diamonds, gift boxes and magnets along the track.
    int pickups = 400;
    int obstacles = 60;
    int gates = 12;
    /// Length of the track along +z (unit: world units); ships wrap around at its end.
    float trackLength = 3000.0f;
    std::uint32_t seed = 1;
};

class ShowcaseScene {
public:
    ShowcaseScene(Renderer& renderer, const ShowcaseSettings& settings = {});
    ~ShowcaseScene();
    ShowcaseScene(const ShowcaseScene&) = delete;
    ShowcaseScene& operator=(const ShowcaseScene&) = delete;

    /// Moves the ships and runs the effects by one frame (unit: s, >= 0).
    void Update(float deltaSeconds);
    /// Queues everything for drawing.
    void Fill(RenderQueue& queue) const;
    /// The chase camera behind the first ship.
    const CameraView& View() const { return view; }
    const Environment& GetEnvironment() const { return environment; }
    /// Items Fill() queues besides particles and trails.
    std::size_t ItemCount() const { return items.size() + ships.size(); }

private:
    struct Ship {
        MeshHandle mesh;
        glm::vec3 position{0.0f};
        float speed = 100.0f;
        float weavePhase = 0.0f;
        TrailRibbon trail;
        ParticleEmitter exhaust;
    };
    struct Item {
        MeshHandle mesh;
        Material material;
        glm::vec3 position{0.0f};
        glm::vec3 scale{1.0f};
        float spinDegreesPerSecond = 0.0f;
        float spinOffsetDegrees = 0.0f;
    };
    struct Effect {
        ParticleEmitter emitter;
        glm::vec3 offsetFromCamera{0.0f};
        float periodSeconds = 1.0f;
        float timerSeconds = 0.0f;
        glm::mat4 placed{1.0f};
    };

    MeshHandle Upload(const MeshData& mesh);
    glm::mat4 ShipMatrix(const Ship& ship) const;

    Renderer& renderer;
    ShowcaseSettings settings;
    std::vector<MeshHandle> meshes;
    std::vector<Ship> ships;
    std::vector<Item> items;
    std::vector<Effect> effects;
    CameraView view;
    Environment environment;
    float timeSeconds = 0.0f;
};

/// Writes a screenshot of the showcase scene (with the options' seed); false, with the reason on
/// the log, as RenderScreenshot.
bool RenderShowcaseScreenshot(const ScreenshotOptions& options, Log& log);

}  // namespace starlane
