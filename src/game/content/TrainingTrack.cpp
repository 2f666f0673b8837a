/*
 * Sets up a world for one training episode: it registers the track as a level scene, loads it,
 * runs a frame, then places and thaws the opponents. The two builders wrap this sequence for the
 * arena and differ only in where the level comes from.
 */
#include "game/content/TrainingTrack.h"

#include "game/content/TrackGenerator.h"
#include "game/content/TrackStyle.h"

#include <memory>

#include "engine/scene/World.h"
#include "game/content/ShipTemplates.h"
#include "game/content/TrackScene.h"
#include "game/core/SceneIndex.h"
#include "game/race/SpaceArea.h"
#include "game/ships/SpaceAgent.h"

namespace starlane {

std::filesystem::path TrainingTrack::DefaultLevelFile() {
    return std::filesystem::path(STARLANE_ASSETS_DIR) / "levels" / "training.json";
}

std::vector<Ref<SpaceAgent>> TrainingTrack::Build(World& world, const LevelData& level) {
    std::vector<Ref<SpaceAgent>> ships;
    // The builder stays registered in the world after this call: it owns what it uses.
    auto scene = std::make_shared<TrackScene>();
    // Both captures are by value, so the callback stays valid after Build returns; the shared
    // scene carries its result back to the lines below.
    world.Scenes().Register(SceneIndex::OfLevel(1), level.name,
                            [scene, level](World& w) { *scene = TrackScene::Build(w, level); });
    world.LoadScene(SceneIndex::OfLevel(1));
    world.Frame();  // the track builds its gates
    if (!scene->area) return ships;
    SpaceArea& area = *scene->area;
    if (area.Checkpoints.empty() || area.startPositions.empty()) return ships;

    GameObject& shipTemplate = ShipTemplates::MakeOpponent(world, {});
    const int count = std::min(OpponentCount, static_cast<int>(area.startPositions.size()));
    for (int i = 0; i < count; ++i) {
        const Vec3 start = area.startPositions[static_cast<std::size_t>(i)]->Position();
        GameObject& object = world.Instantiate(shipTemplate, start, Math::Identity(), &area.GetTransform());
        ships.emplace_back(object.GetComponent<SpaceAgent>());
    }
    // Thawing waits until the ships exist and SetSpaceAgents has run, so none sets off before the
    // rest are placed.
    area.SetSpaceAgents();
    for (Ref<SpaceAgent>& ship : ships) {
        if (ship) ship->ThawAgent();
    }
    return ships;
}

ArenaBuilder TrainingTrack::GeneratedBuilder() {
    return [](World& world, std::uint64_t seed) {
        // One seed feeds both the style and the generator, so an episode's track follows from its
        // seed alone.
        Build(world, TrackGenerator::Generate(TrackStyle::ForTraining(seed), seed));
    };
}

ArenaBuilder TrainingTrack::Builder(LevelData level) {
    // The seed is ignored: each episode gets the same level.
    return [level = std::move(level)](World& world, std::uint64_t) { Build(world, level); };
}

}  // namespace starlane
