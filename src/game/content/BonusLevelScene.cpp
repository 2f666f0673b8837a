/*
 * Extends an ordinary level scene with a missile pool, a gun and a stop trigger. The level is
 * built first, because the missiles take its gadget manager and the gun is added to its player
 * template.
 */
#include "game/content/BonusLevelScene.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/World.h"
#include "game/gadgets/BonusLevelShooter.h"
#include "game/gadgets/BonusLevelTrigger.h"
#include "game/gadgets/Misil.h"

namespace starlane {

std::filesystem::path BonusLevelScene::LevelFile() {
    return std::filesystem::path(STARLANE_ASSETS_DIR) / "levels" / "bonus.json";
}

BonusLevelScene BonusLevelScene::Build(World& world, const LevelData& data, const std::string& namesText) {
    BonusLevelScene scene;
    scene.level = LevelScene::Build(world, data, namesText);

    GameObject& missile = GadgetScene::MakeMisil(world, "PoolMisil", 4.0f, 250.0f, 2000.0f, 30.0f);
    Misil& form = *missile.GetComponent<Misil>();
    // The template is set up fully before the loop below instantiates it.
    form.bonusLevel = true;
    form.gadgetManager = scene.level.gadgets.manager;
    GameObject& pool = world.CreateObject(BonusLevelShooter::PoolName);
    // Pool missiles start inactive, as children of the pool object.
    for (int i = 0; i < PoolSize; ++i) world.Instantiate(missile, &pool.GetTransform()).SetActive(false);
    scene.misilPool = &pool;

    BonusLevelShooter& gun = scene.level.playerTemplate->AddComponent<BonusLevelShooter>();
    gun.tTimer = ShotSeconds;

    // `data.waypoints` must not be empty, as front() and back() need an element.
    const Vec3 first = data.waypoints.front().position;
    const Vec3 last = data.waypoints.back().position;
    GameObject& stop = world.CreateObject("BonusLevelStop");
    // The share is measured on the straight line between both ends, not along the track's bends: z
    // from 0 to 400 gives 300.
    stop.GetTransform().SetPosition(first + (last - first) * StopShare);
    stop.AddComponent<BoxCollider>(Vec3(200.0f, 200.0f, 4.0f)).SetTrigger(true);
    scene.stop = &stop.AddComponent<BonusLevelTrigger>();
    return scene;
}

}  // namespace starlane
