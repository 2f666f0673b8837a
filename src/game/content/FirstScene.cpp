/*
 * Assembles the start-up scene so that a loading page exists whatever else fails to load. The
 * tutorial level comes first, then its finger hint, then the props that are handed the hint. If
 * the level cannot be read, a bare player takes its place, and the loading page is built on either
 * path. Each failed load is logged and the scene goes on without that part.
 */
#include "game/content/FirstScene.h"

#include <memory>

#include "engine/scene/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/content/HudWidgets.h"
#include "game/content/LevelHud.h"
#include "game/content/PersistentObjects.h"
#include "game/content/TrackProps.h"
#include "game/flow/Player.h"
#include "game/race/MainSceneLoading.h"

namespace starlane {

namespace C = HudColours;
using W = HudWidgets;

namespace {

// Above the level's HUD: the loading bar covers the tutorial until it hands over.
constexpr int LoadingSortOrder = 100;
// Must stay below LoadingSortOrder, or the finger would show over the loading page.
constexpr int HintSortOrder = 50;

// The finger hint over the lower middle of the screen, hidden until the first lesson.
Ref<ui::Animator> BuildHint(World& world) {
    std::string error;
    // Loading comes before any object is created, so a failure returns null and leaves no empty
    // canvas in the world.
    std::optional<ui::AnimatorController> controller = ui::AnimatorController::Load(FirstScene::HintFile(), error);
    if (!controller) {
        world.GetLog().Error("the tutorial shows no finger hint: " + error);
        return nullptr;
    }
    ui::RectTransform& canvas = W::Canvas(world, {LevelHud::ReferenceWidth, LevelHud::ReferenceHeight});
    canvas.GetComponent<ui::Canvas>()->SetSortOrder(HintSortOrder);
    // A fingertip: a round pad that the clips move, press and fade.
    ui::Image& finger =
        W::Panel(world, "FingerHint", canvas, {0.5f, 0.3f}, {0.0f, 0.0f}, {150.0f, 150.0f}, C::Blue, "circle");
    // The finger is only a picture, so it is kept from being a target for pointer input.
    finger.SetRaycastTarget(false);
    ui::Animator& animator = finger.GetGameObject().AddComponent<ui::Animator>();
    // The controller is moved out of the optional into shared, read-only ownership; `controller`
    // must not be used after this.
    animator.controller = std::make_shared<const ui::AnimatorController>(std::move(*controller));
    // Only the finger's own object is switched off; its canvas stays active.
    finger.GetGameObject().SetActive(false);
    return &animator;
}

}  // namespace

std::filesystem::path FirstScene::TutorialFile() {
    return std::filesystem::path(STARLANE_ASSETS_DIR) / "levels" / "tutorial.json";
}

std::filesystem::path FirstScene::HintFile() {
    return std::filesystem::path(STARLANE_ASSETS_DIR) / "animations" / "finger.json";
}

FirstScene FirstScene::Build(World& world, const std::string& namesText) {
    FirstScene scene;
    std::string error;
    const std::optional<LevelData> level = LevelData::Load(TutorialFile(), error);
    if (level) {
        scene.tutorial = LevelScene::Build(world, *level, namesText);
        scene.player = scene.tutorial.player;
        scene.hint = BuildHint(world);
        std::string propsError;
        // `scene.hint` is null here when the finger's animation failed to load, so the props must
        // accept a missing hint.
        if (std::optional<TrackProps> props = TrackProps::Load(TrackProps::FileFor(TutorialFile()), propsError)) {
            props->Build(world, scene.hint);
        } else {
            world.GetLog().Error("the tutorial runs without its props: " + propsError);
        }
    } else {
        world.GetLog().Error("no tutorial: " + error);
        // Without a level scene, this branch has to create the persistent objects and the player
        // itself.
        PersistentObjects::Build(world, namesText);
        Player& player = world.CreateObject("Player").AddComponent<Player>();
        // No screen controller loads it in this scene (a level scene's does): the bar reads its level.
        player.LoadPlayer();
        scene.player = &player;
    }

    // A separate canvas lets the loading page be sorted above the others on its own.
    ui::RectTransform& canvas = W::Canvas(world, {LevelHud::ReferenceWidth, LevelHud::ReferenceHeight});
    canvas.GetComponent<ui::Canvas>()->SetSortOrder(LoadingSortOrder);
    ui::RectTransform& page = W::Filling(world, "LoadingPage", canvas);
    ui::RectTransform& backdrop = W::Filling(world, "Backdrop", page);
    backdrop.GetGameObject().AddComponent<ui::Image>().SetColor(C::Ink);
    const Vec2 centre{0.5f, 0.5f};
    W::Label(world, "Title", page, centre, {0.0f, 220.0f}, {900.0f, 200.0f}, "Starlane", 150.0f);
    W::Label(world, "LoadingText", page, centre, {0.0f, -60.0f}, {800.0f, 80.0f}, "Loading", 56.0f).SetColor(C::Muted);
    ui::Image& back = W::Panel(world, "LoadingBack", page, centre, {0.0f, -160.0f}, {700.0f, 40.0f}, C::BarBack, "bar");
    // The bar is a child of its background with the same size and centre, so at full fill it
    // covers the background exactly.
    ui::Image& bar = W::Panel(world, "LoadingBar", *back.GetComponent<ui::RectTransform>(), centre, {0.0f, 0.0f},
                              {700.0f, 40.0f}, C::Blue, "bar");
    bar.MakeFilled(ui::FillMethod::Horizontal);

    MainSceneLoading& loading = page.GetGameObject().AddComponent<MainSceneLoading>();
    loading.loadingBar = &bar;
    // This reflects the level file alone: it stays true when only the props or the hint failed to
    // load.
    loading.sceneHasTutorial = level.has_value();
    scene.loading = &loading;
    return scene;
}

}  // namespace starlane
