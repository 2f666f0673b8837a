// A level scene with its gadgets, the field set up and the gadget controller handed the track and
// the opponent list as the race start does, without the countdown (ships frozen on the grid
// unless a test thaws them) and without the pickups.
#pragma once

#include <string>

#include "../race/RaceFixture.h"
#include "engine/device/Haptics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "game/flow/Player.h"
#include "game/gadgets/GadgetManager.h"
#include "game/gadgets/SpawnGadgets.h"

namespace starlane::testing {

struct GadgetFixture : RaceFixture {
    explicit GadgetFixture(int buildIndex = SceneIndex::OfLevel(1)) : RaceFixture(RaceLevel(), buildIndex) {
        Race().SetAgentStartPosition();
        Manager().spaceArea = &Race().SpaceArea->GetGameObject();
        Manager().agentList = Race().onlyNpcAgentsList;
        // The countdown shows the opponents' ships one by one; here all at once.
        for (const Ref<SpaceAgent>& ship : *Race().onlyNpcAgentsList) ship->GetGameObject().SetActive(true);
        Game().SetPageState(GameManager::PageState::Play);
        Game().gameOver = false;
        world.GetSystem<Haptics>().ClearHistory();
    }
    GadgetManager& Manager() { return *scene.gadgets.manager; }
    ui::Button& Button() { return *Manager().gadgetActivateBtn; }
    SpaceAgent& Opponent(int i) { return *(*Race().onlyNpcAgentsList)[static_cast<std::size_t>(i)]; }
    /// Runs frames of `frameSeconds` for `seconds` of game time.
    void Run(double seconds, double frameSeconds = Time::DefaultFrameSeconds) {
        const double end = world.GetTime().Seconds() + seconds - 1e-9;
        while (world.GetTime().Seconds() < end) world.Frame(frameSeconds);
    }
    /// Runs frames until `done` holds, at most `seconds`; whether it came.
    template <typename F>
    bool RunUntil(F done, double seconds) {
        const double end = world.GetTime().Seconds() + seconds;
        while (world.GetTime().Seconds() < end) {
            if (done()) return true;
            world.Frame();
        }
        return done();
    }
    /// A loose rigid body (no gravity) at a world position.
    Rigidbody& Loose(const Vec3& at, const std::string& tag = "Untagged") {
        GameObject& object = world.CreateObject("Loose-" + tag);
        object.SetTag(tag);
        object.GetTransform().SetPosition(at);
        object.AddComponent<SphereCollider>(1.0f);
        Rigidbody& body = object.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        return body;
    }
    int Coins() { return scene.player->coins; }
    int Kills() { return scene.player->killcounter; }
};

}  // namespace starlane::testing
