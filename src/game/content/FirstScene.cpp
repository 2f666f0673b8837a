#include "game/content/FirstScene.h"

#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/content/HudWidgets.h"
#include "game/content/LevelHud.h"
#include "game/content/PersistentObjects.h"
#include "game/flow/Player.h"
#include "game/race/MainSceneLoading.h"

namespace starlane {

namespace C = HudColours;
using W = HudWidgets;

FirstScene FirstScene::Build(World& world, const std::string& namesText) {
    PersistentObjects::Build(world, namesText);
    FirstScene scene;
    Player& player = world.CreateObject("Player").AddComponent<Player>();
    // No screen controller loads it in this scene (a level scene's does): the bar reads its level.
    player.LoadPlayer();
    scene.player = &player;

    ui::RectTransform& canvas = W::Canvas(world, {LevelHud::ReferenceWidth, LevelHud::ReferenceHeight});
    ui::RectTransform& backdrop = W::Filling(world, "Backdrop", canvas);
    backdrop.GetGameObject().AddComponent<ui::Image>().SetColor(C::Ink);
    ui::RectTransform& page = W::Filling(world, "LoadingPage", canvas);
    const Vec2 centre{0.5f, 0.5f};
    W::Label(world, "Title", page, centre, {0.0f, 220.0f}, {900.0f, 200.0f}, "Starlane", 150.0f);
    W::Label(world, "LoadingText", page, centre, {0.0f, -60.0f}, {800.0f, 80.0f}, "Loading", 56.0f).SetColor(C::Muted);
    ui::Image& back = W::Panel(world, "LoadingBack", page, centre, {0.0f, -160.0f}, {700.0f, 40.0f}, C::BarBack, "bar");
    ui::Image& bar = W::Panel(world, "LoadingBar", *back.GetComponent<ui::RectTransform>(), centre, {0.0f, 0.0f},
                              {700.0f, 40.0f}, C::Blue, "bar");
    bar.MakeFilled(ui::FillMethod::Horizontal);

    MainSceneLoading& loading = page.GetGameObject().AddComponent<MainSceneLoading>();
    loading.loadingBar = &bar;
    scene.loading = &loading;
    return scene;
}

}  // namespace starlane
