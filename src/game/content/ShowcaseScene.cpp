/*
 * Lays out a race track from plain item records, then animates it from a single running clock. The
 * constructor uploads the meshes, fills the item, ship and effect lists and runs one update of
 * zero seconds, so the camera and effects are placed before the first frame. Update advances the
 * clock, then the ships, then the camera, then the effects, because the last two follow the first
 * ship. Fill changes nothing: it works out spins and ship poses from that same clock and queues
 * them. The screenshot source at the end runs these steps once per frame.
 */
#include "game/content/ShowcaseScene.h"

#include <cmath>
#include <memory>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Pcg32.h"
#include "engine/render/Renderer.h"
#include "game/art/ParticlePresets.h"
#include "game/art/PickupMeshes.h"
#include "game/art/RockMeshes.h"
#include "game/art/ShipMeshes.h"
#include "game/art/TrackMeshes.h"

namespace starlane {

namespace {

// The walls stand at x = -30 and 30 and reach from y = -15 up to y = 30.
constexpr float TrackHalfWidth = 30.0f;
constexpr float FloorY = -15.0f;
constexpr float WallHeight = 45.0f;
// Where the chase camera sits relative to the first ship.
const glm::vec3 ChaseOffset{0.0f, 4.5f, -15.0f};

}  // namespace

// Meshes are created through here so that the destructor finds their handles in one list. Items
// may share a handle, as the track slabs do, and it is still released once.
MeshHandle ShowcaseScene::Upload(const MeshData& mesh) {
    const MeshHandle handle = renderer.CreateMesh(mesh);
    meshes.push_back(handle);
    return handle;
}

ShowcaseScene::ShowcaseScene(Renderer& owner, const ShowcaseSettings& showcaseSettings)
    : renderer(owner), settings(showcaseSettings) {
    Pcg32 random(settings.seed);
    const float length = settings.trackLength;

    // Track: a floor, two see-through side walls, gates, boost gates and the finish arch.
    const MeshHandle slab = Upload(MeshBuilder::Box(glm::vec3(1.0f)));
    // A unit box scaled to size. Its centre lies half a unit below FloorY, so the top surface is
    // exactly at FloorY, and the extra 200 units carry the floor 100 past both ends.
    items.push_back({slab,
                     Material::LitColour({0.12f, 0.14f, 0.22f, 1.0f}),
                     {0.0f, FloorY - 0.5f, length * 0.5f},
                     {TrackHalfWidth * 2.0f, 1.0f, length + 200.0f}});
    for (const float side : {-1.0f, 1.0f}) {
        // The half unit added to the wall's x puts its inner face, not its centre, on the track
        // edge.
        items.push_back({slab,
                         Material::Glass({0.3f, 0.5f, 1.0f, 0.25f}),
                         {side * (TrackHalfWidth + 0.5f), FloorY + WallHeight * 0.5f, length * 0.5f},
                         {1.0f, WallHeight, length + 200.0f}});
        // Strips 40 long start every 100 units from z = 0; a 3000 unit track gets 30 on each side,
        // the last at 2900.
        for (int light = 0; static_cast<float>(light) * 100.0f < length; ++light) {
            items.push_back({slab,
                             Material::Glow({0.3f, 0.8f, 1.0f, 1.0f}, 1.2f),
                             {side * TrackHalfWidth, FloorY + 0.3f, static_cast<float>(light) * 100.0f},
                             {0.6f, 0.6f, 40.0f}});
        }
    }
    const MeshHandle gate = Upload(TrackMeshes::RingGate(11.0f, 0.8f, {0.25f, 0.45f, 0.95f, 1.0f}));
    const MeshHandle boostGate = Upload(TrackMeshes::RingGate(9.0f, 1.0f, {1.0f, 0.5f, 0.1f, 1.0f}));
    for (int g = 0; g < settings.gates; ++g) {
        // Each gate sits in the middle of its equal share of the track: 12 gates over 3000 units
        // stand at 125, 375 and so on to 2875.
        const float z = length * (static_cast<float>(g) + 0.5f) / static_cast<float>(settings.gates);
        // Gates 2, 6, 10 and so on are boost gates, and only these spin.
        const bool boost = g % 4 == 2;
        items.push_back({boost ? boostGate : gate,
                         Material::LitColour(glm::vec4(1.0f)),
                         {0.0f, 0.0f, z},
                         glm::vec3(1.0f),
                         boost ? 30.0f : 0.0f,
                         0.0f});
    }
    const MeshHandle arch = Upload(TrackMeshes::FinishArch(TrackHalfWidth * 2.0f, WallHeight - 10.0f));
    items.push_back({arch, Material::LitColour(glm::vec4(1.0f)), {0.0f, FloorY, length - 50.0f}, glm::vec3(1.0f)});

    // Pickups in rows down the track: mostly diamonds, some gift boxes and magnets.
    const MeshHandle diamond = Upload(PickupMeshes::Diamond(1.6f, glm::vec4(1.0f)));
    const MeshHandle gift = Upload(PickupMeshes::GiftBox(2.2f, {0.9f, 0.15f, 0.2f, 1.0f}, {1.0f, 0.85f, 0.2f, 1.0f}));
    const MeshHandle magnet = Upload(PickupMeshes::Magnet(2.0f));
    const int perRow = 4;
    // Rounds up so a part-filled last row counts: 400 pickups give 100 rows, 5 give 2.
    const int rows = (settings.pickups + perRow - 1) / perRow;
    for (int i = 0; i < settings.pickups; ++i) {
        const int row = i / perRow;
        const float z = 60.0f + (length - 200.0f) * static_cast<float>(row) / static_cast<float>(std::max(rows, 1));
        // The columns lie at -9, -3, 3 and 9, and the whole row sways by up to 8, so x stays
        // within 17 of the centre.
        const float x =
            (static_cast<float>(i % perRow) - 1.5f) * 6.0f + std::sin(static_cast<float>(row) * 0.4f) * 8.0f;
        const glm::vec3 position{x, std::cos(static_cast<float>(row) * 0.3f) * 3.0f, z};
        // Rows 3, 10, 17 and so on are all gifts. Row 38 meets both row tests, and the gift wins
        // because it is tested first.
        if (row % 7 == 3) {
            items.push_back({gift, Material::LitColour(glm::vec4(1.0f)), position, glm::vec3(1.0f), 60.0f,
                             static_cast<float>(i) * 37.0f});
        } else if (row % 11 == 5 && i % perRow == 0) {
            items.push_back({magnet, Material::LitColour(glm::vec4(1.0f)), position, glm::vec3(1.0f), 90.0f, 0.0f});
        } else {
            // The start angle grows with the index, so neighbouring diamonds don't turn in step.
            items.push_back({diamond, Material::LitColour({0.35f, 0.95f, 1.0f, 1.0f}), position, glm::vec3(1.0f),
                             120.0f, static_cast<float>(i) * 23.0f});
        }
    }

    // Obstacles: a few rock shapes, scattered with their own size and turn.
    std::vector<MeshHandle> rocks;
    // Neighbouring seeds give each shape its own rock; the obstacles then share these four meshes
    // in turn.
    for (std::uint32_t r = 0; r < 4; ++r) rocks.push_back(Upload(RockMeshes::Rock(settings.seed * 31u + r, 1.0f)));
    for (int o = 0; o < settings.obstacles; ++o) {
        // The draws run in a fixed order: size, x, y, z, spin, start angle. Braced initialisers
        // are evaluated left to right, so adding or moving a draw changes the layout a seed gives.
        // The z range needs a track longer than 220 units.
        const float size = random.Range(2.0f, 5.0f);
        const glm::vec3 position{random.Range(-TrackHalfWidth + 5.0f, TrackHalfWidth - 5.0f),
                                 random.Range(-8.0f, 10.0f), random.Range(120.0f, length - 100.0f)};
        items.push_back({rocks[static_cast<std::size_t>(o) % rocks.size()], Material::LitColour(glm::vec4(1.0f)),
                         position, glm::vec3(size), random.Range(-20.0f, 20.0f), random.Range(0.0f, 360.0f)});
    }
    // The pieces of one broken rock near the start, drifting apart.
    for (const MeshPiece& piece : RockMeshes::Pieces(settings.seed, 3.0f, 6)) {
        // Each piece has its own mesh, and its offset is stretched by 2.2 to open gaps between the
        // pieces.
        items.push_back({Upload(piece.mesh), Material::LitColour(glm::vec4(1.0f)),
                         glm::vec3(-12.0f, 2.0f, 70.0f) + piece.offset * 2.2f, glm::vec3(1.0f), 25.0f, 0.0f});
    }

    // Ships on the grid, each with a trail and an exhaust.
    for (int s = 0; s < settings.ships; ++s) {
        Ship ship;
        ship.mesh = Upload(ShipMeshes::Ship(static_cast<ShipShape>(s % ShipShapeCount), ShipColours::Scheme(s)));
        const int gridRow = s / 3;
        // Three abreast, 8 units apart both ways: ship 4 is in the middle of the second row, at x
        // = 0, z = 2.
        ship.position = {(static_cast<float>(s % 3) - 1.0f) * 8.0f, 0.0f, 10.0f - static_cast<float>(gridRow) * 8.0f};
        // Each ship is 2 units per second faster than the one before it, so the grid slowly
        // spreads out.
        ship.speed = 95.0f + 2.0f * static_cast<float>(s);
        ship.weavePhase = static_cast<float>(s) * 1.3f;
        TrailSettings trail;
        trail.startColour = glm::vec4(glm::vec3(ShipColours::Scheme(s).engine), 0.45f);
        trail.startWidth = 0.6f;
        ship.trail = TrailRibbon(trail);
        ship.exhaust = ParticleEmitter(ParticlePresets::Boost(), settings.seed + static_cast<std::uint32_t>(s));
        ship.exhaust.Play();
        ships.push_back(std::move(ship));
    }

    // Effects that go off ahead of the camera again and again.
    const auto addEffect = [&](const ParticleSettings& particles, const glm::vec3& offset, float period) {
        // The seed grows by 101 with each effect already in the list, so no two effects share one.
        Effect effect{ParticleEmitter(particles, settings.seed + static_cast<std::uint32_t>(effects.size()) * 101u),
                      offset, period, 0.0f, glm::mat4(1.0f)};
        effects.push_back(std::move(effect));
    };
    addEffect(ParticlePresets::Explosion(), {-10.0f, 2.0f, 60.0f}, 1.5f);
    addEffect(ParticlePresets::Pickup(), {5.0f, 0.0f, 30.0f}, 0.5f);
    addEffect(ParticlePresets::Celebration(), {8.0f, -4.0f, 50.0f}, 2.5f);
    ParticleSettings sparks = ParticlePresets::DragSparks();
    // Without looping the sparks end by themselves, and Update then starts them again.
    sparks.looping = false;
    sparks.durationSeconds = 0.6f;
    addEffect(sparks, {-14.0f, -3.0f, 25.0f}, 1.0f);

    environment.sky = SkyMaterial::DeepSpace();
    // Gives the camera, trails and effects their first positions without moving the clock.
    Update(0.0f);
}

ShowcaseScene::~ShowcaseScene() {
    for (const MeshHandle mesh : meshes) renderer.DestroyMesh(mesh);
}

glm::mat4 ShowcaseScene::ShipMatrix(const Ship& ship) const {
    // The sideways speed in Update is the cosine of this same angle, so the bank follows the
    // weave. It peaks at 0.35 radians, about 20 degrees.
    const float bank = std::sin(timeSeconds * 1.5f + ship.weavePhase) * 0.35f;
    return glm::rotate(glm::translate(glm::mat4(1.0f), ship.position), bank, glm::vec3(0.0f, 0.0f, 1.0f));
}

void ShowcaseScene::Update(float deltaSeconds) {
    // The clock moves first, so ship positions, banks and later the item spins belong to the same
    // moment.
    timeSeconds += deltaSeconds;
    for (Ship& ship : ships) {
        ship.position.z += ship.speed * deltaSeconds;
        ship.position.x += std::cos(timeSeconds * 1.5f + ship.weavePhase) * 6.0f * deltaSeconds;
        ship.position.y = std::sin(timeSeconds * 0.9f + ship.weavePhase) * 2.0f;
        if (ship.position.z > settings.trackLength - 150.0f) {
            // Subtracting keeps the overshoot, and so the ship's timing: on a 3000 unit track a
            // ship at 2851 goes to 51.
            ship.position.z -= settings.trackLength - 200.0f;
            // Old trail points are dropped, or the ribbon would stretch back along the whole
            // track.
            ship.trail.Clear();
            ship.exhaust.Clear();
        }
        const glm::mat4 model = ShipMatrix(ship);
        const glm::vec3 tail = glm::vec3(model * glm::vec4(0.0f, 0.0f, -2.2f, 1.0f));
        ship.trail.Update(deltaSeconds, tail);
        // The exhaust points backward out of the engine.
        const glm::mat4 nozzle =
            glm::rotate(glm::translate(model, {0.0f, 0.0f, -2.1f}), glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
        ship.exhaust.Update(deltaSeconds, nozzle);
    }

    const Ship* lead = ships.empty() ? nullptr : &ships.front();
    // With no ships the camera still travels, at 100 units per second, and does not wrap.
    const glm::vec3 focus = lead != nullptr ? lead->position : glm::vec3(0.0f, 0.0f, timeSeconds * 100.0f);
    // The camera takes 60 percent of the ship's sideways offset and none of its height, so the
    // weave is softened and the bobbing doesn't lift it.
    view.position = glm::vec3(focus.x * 0.6f, 0.0f, focus.z) + ChaseOffset;
    view.LookAt(focus + glm::vec3(0.0f, 1.0f, 30.0f));
    view.farDistance = 3000.0f;

    for (Effect& effect : effects) {
        effect.timerSeconds += deltaSeconds;
        // The period is an upper limit: an effect that has stopped by itself starts again at once.
        if (effect.timerSeconds >= effect.periodSeconds || !effect.emitter.IsPlaying()) {
            effect.timerSeconds = 0.0f;
            // The place is fixed when the effect starts, so the camera flies past it. The offset
            // counts from the first ship's z, with x and y measured from the track's centre line.
            effect.placed = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, focus.z) + effect.offsetFromCamera);
            effect.emitter.Play();
        }
        effect.emitter.Update(deltaSeconds, effect.placed);
    }
}

void ShowcaseScene::Fill(RenderQueue& queue) const {
    for (const Item& item : items) {
        glm::mat4 model = glm::translate(glm::mat4(1.0f), item.position);
        // The angle comes from the total time rather than a running sum: a diamond starting at 46
        // degrees stands at 166 after one second.
        const float spin = item.spinOffsetDegrees + item.spinDegreesPerSecond * timeSeconds;
        if (spin != 0.0f) model = glm::rotate(model, glm::radians(spin), glm::vec3(0.0f, 1.0f, 0.0f));
        // Scale is applied first, then spin, then position, so an item is stretched along its own
        // axes and turns about its own centre.
        queue.Add(item.mesh, item.material, glm::scale(model, item.scale));
    }
    for (const Ship& ship : ships) {
        queue.Add(ship.mesh, Material::LitColour(glm::vec4(1.0f)), ShipMatrix(ship));
        queue.AddTrail(ship.trail);
        queue.AddParticles(ship.exhaust);
    }
    for (const Effect& effect : effects) queue.AddParticles(effect.emitter);
}

namespace {

// Lets the screenshot code drive the scene frame by frame. The scene is a member, so its meshes
// are released when the source is destroyed.
class ShowcaseSource : public ScreenshotSource {
public:
    ShowcaseSource(Renderer& renderer, const ShowcaseSettings& settings) : scene(renderer, settings) {}
    void Frame(float deltaSeconds, RenderQueue& queue, CameraView& camera, Environment& environment) override {
        // Update must come before the rest, so the queue and the camera show the same moment.
        scene.Update(deltaSeconds);
        scene.Fill(queue);
        camera = scene.View();
        environment = scene.GetEnvironment();
    }

private:
    ShowcaseScene scene;
};

}  // namespace

bool RenderShowcaseScreenshot(const ScreenshotOptions& options, Log& log) {
    ShowcaseSettings settings;
    settings.seed = options.seed;
    // The scene needs a renderer to upload its meshes, so it is built in a callback that receives
    // one. Apart from the seed, the default settings apply.
    return RenderScreenshot(
        options, [&](Renderer& renderer) { return std::make_unique<ShowcaseSource>(renderer, settings); }, log);
}

}  // namespace starlane
