// A straight test track with one opponent ship on it, built like the game builds its scenes.
#pragma once

#include "engine/agents/BehaviourParameters.h"
#include "engine/scene/World.h"
#include "game/content/ShipTemplates.h"
#include "game/content/TrackScene.h"
#include "game/core/SceneIndex.h"
#include "game/race/SpaceArea.h"
#include "game/ships/SpaceAgent.h"

namespace starlane::testing {

/// `gates` waypoints 200 units apart along +z (an open path, so gates - 1 gates), six starts.
inline LevelData StraightLevel(int waypoints, bool training = false) {
    LevelData level;
    level.name = "test";
    level.trainingMode = training;
    for (int i = 0; i < waypoints; ++i) level.waypoints.push_back({Vec3(0, 0, 200.0f * i), 0.0f});
    for (int i = 0; i < 6; ++i) level.startPositions.push_back(Vec3(-10.0f + 4.0f * i, 0, -60));
    return level;
}

struct ShipFixture {
    explicit ShipFixture(const LevelData& level, std::uint64_t seed = 1) : world(Settings(seed)) {
        world.Scenes().Register(SceneIndex::OfLevel(1), "test",
                                [this, level](World& w) { scene = TrackScene::Build(w, level); });
        world.LoadScene(SceneIndex::OfLevel(1));
        world.Frame();
        shipTemplate = &ShipTemplates::MakeOpponent(world);
        shipTemplate->GetComponent<BehaviourParameters>()->behaviourType = BehaviourType::HeuristicOnly;
        models = ShipTemplates::MakeModels(world);
        shipTemplate->GetComponent<SpaceAgent>()->meshObject = models.front();
    }
    static WorldSettings Settings(std::uint64_t seed) {
        WorldSettings settings;
        settings.logToStderr = false;
        settings.seed = seed;
        return settings;
    }
    SpaceArea& Area() { return *scene.area; }
    /// A new ship on the track at `position`, initialised (and so frozen).
    SpaceAgent& AddShip(const Vec3& position, const std::string& tag = "agent") {
        shipTemplate->SetTag(tag);
        GameObject& object = world.Instantiate(*shipTemplate, position, Math::Identity(), &Area().GetTransform());
        Area().SetSpaceAgents();
        return *object.GetComponent<SpaceAgent>();
    }

    World world;
    TrackScene scene;
    GameObject* shipTemplate = nullptr;
    std::vector<Ref<GameObject>> models;
};

}  // namespace starlane::testing
