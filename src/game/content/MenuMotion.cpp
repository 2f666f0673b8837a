#include "game/content/MenuMotion.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Animator.h"
#include "game/content/HudWidgets.h"
#include "game/content/LevelHud.h"
#include "game/flow/GameManager.h"
#include "game/race/SimpleCamFollow.h"
#include "game/ui/AnimateButtons.h"
#include "game/ui/AnimationRandomStart.h"
#include "game/ui/BannerAd.h"
#include "game/ui/BtnPulse.h"
#include "game/ui/DestroyAfterSeconds.h"
#include "game/ui/FadeAnimation.h"
#include "game/ui/FadeInOut.h"
#include "game/ui/FadeOut.h"
#include "game/ui/RotateFlareHolder.h"
#include "game/ui/configButtonAnim.h"

namespace starlane {

namespace {

using ui::Color;
using ui::RectTransform;
using W = HudWidgets;
namespace C = HudColours;

const Vec2 Top{0.5f, 1.0f};
const Vec2 Centre{0.5f, 0.5f};
const Vec2 Bottom{0.5f, 0.0f};
const Vec2 TopLeft{0.0f, 1.0f};

// An animation controller of assets/animations, shared by every object that plays it; null (and
// an error on the log) when the file cannot be read.
std::shared_ptr<const ui::AnimatorController> LoadController(World& world, const std::string& name) {
    std::string error;
    const std::filesystem::path file = std::filesystem::path(STARLANE_ASSETS_DIR) / "animations" / name;
    std::optional<ui::AnimatorController> controller = ui::AnimatorController::Load(file.string(), error);
    if (!controller) {
        world.GetLog().Error("the start menu plays no " + name + ": " + error);
        return nullptr;
    }
    return std::make_shared<const ui::AnimatorController>(std::move(*controller));
}

ui::Animator& Animate(GameObject& object, const std::shared_ptr<const ui::AnimatorController>& controller) {
    ui::Animator& animator = object.AddComponent<ui::Animator>();
    animator.controller = controller;
    return animator;
}

// The fades set colours to white with an alpha: what an element shows moves into its base colour.
void KeepColour(ui::Graphic& graphic) {
    graphic.SetBaseColor(graphic.GetBaseColor() * graphic.GetColor());
    graphic.SetColor(Color::White());
}

// The start menu fades in at each showing: the page's children and grandchildren (the targets
// FadeAnimation collects), whose colours become base colours first.
void FadeTheMenu(RectTransform& page) {
    GameObject& object = page.GetGameObject();
    for (const Transform* child : object.GetTransform().Children()) {
        for (ui::Graphic* graphic : child->GetGameObject().GetComponents<ui::Graphic>()) KeepColour(*graphic);
        for (const Transform* grandchild : child->Children()) {
            for (ui::Graphic* graphic : grandchild->GetGameObject().GetComponents<ui::Graphic>()) KeepColour(*graphic);
        }
    }
    FadeAnimation& fade = object.AddComponent<FadeAnimation>();
    fade.multipleParents = {Ref<GameObject>(&object)};
}

// Play and the page buttons slide up into place, the row one after the other; Play pulses twice
// and rests.
void SlideAndPulse(const LevelHud::StartMenu& menu) {
    AnimateButtons& play = menu.startButton.GetGameObject().AddComponent<AnimateButtons>();
    play.offset = Vec3(0.0f, MenuMotion::PlaySlideUnits, 0.0f);
    play.secondsWait = MenuMotion::PlaySlideWaitSeconds;
    const ui::Button* row[] = {&menu.shopButton, &menu.mapButton, &menu.configButton, &menu.aboutButton};
    for (int i = 0; i < 4; ++i) {
        AnimateButtons& slide = row[i]->GetGameObject().AddComponent<AnimateButtons>();
        slide.offset = Vec3(0.0f, MenuMotion::RowSlideUnits, 0.0f);
        slide.secondsWait = MenuMotion::RowSlideWaitSeconds + MenuMotion::RowStaggerSeconds * static_cast<float>(i);
    }
    BtnPulse& pulse = menu.startButton.GetGameObject().AddComponent<BtnPulse>();
    pulse.targetObject = &menu.startButton.GetGameObject();
    pulse.wait = true;
    pulse.waitCounter = 2;
    pulse.waitSeconds = 2.5f;
    pulse.growthBound = 1.06f;
    pulse.shrinkBound = 0.97f;
    pulse.approachSpeed = 0.004f;
    pulse.epsilon = 0.002f;
}

// The effects' holder, first under the page (so drawn behind it) and two levels above its pictures,
// out of reach of the menu's own fade: the glow behind Play and the banner along the foot.
void BuildEffects(World& world, const LevelHud::StartMenu& menu) {
    RectTransform& effects = W::Filling(world, "MenuEffects", menu.page);
    effects.GetTransform().SetSiblingIndex(0);

    const RectTransform& play = *menu.startButton.GetComponent<RectTransform>();
    RectTransform& glowHolder = W::Element(world, "PlayGlow", effects, Bottom, play.GetAnchoredPosition(),
                                           play.GetSizeDelta() + Vec2(60.0f, 50.0f));
    ui::Image& glow =
        W::Panel(world, "Glow", glowHolder, Centre, {0.0f, 0.0f}, glowHolder.GetSizeDelta(), Color::White(), "circle");
    glow.SetBaseColor(C::Leader.WithAlpha(0.3f));
    glow.GetGameObject().AddComponent<FadeOut>();

    RectTransform& banner = W::Element(world, "Banner", effects, Bottom, {0.0f, 110.0f}, {1000.0f, 120.0f});
    ui::Image& back = W::Panel(world, "BannerBack", banner, Centre, {0.0f, 0.0f}, {1000.0f, 120.0f},
                               Color::White().WithAlpha(0.0f), "bar");
    W::Label(world, "BannerText", *back.GetComponent<RectTransform>(), Centre, {0.0f, 0.0f}, {960.0f, 100.0f},
             "Win races to earn new ships", 46.0f);
    BannerAd& ad = banner.GetGameObject().AddComponent<BannerAd>();
    ad.bannerH = &banner.GetGameObject();
    ad.progressBg = &back.GetGameObject();
}

// A ring that spreads from Play when it is pressed and is gone a second later.
void BuildPressRing(World& world, const LevelHud& hud, const std::shared_ptr<const ui::AnimatorController>& ring) {
    if (!ring) return;
    GameObject& ringTemplate = world.CreateTemplate("PressRing");
    RectTransform& rect = ringTemplate.AddComponent<RectTransform>();
    const RectTransform& play = *hud.menu.startButton.GetComponent<RectTransform>();
    rect.SetAnchors(Bottom, Bottom);
    rect.SetAnchoredPosition(play.GetAnchoredPosition());
    rect.SetSizeDelta(play.GetSizeDelta());
    ui::Image& image = ringTemplate.AddComponent<ui::Image>("outline");
    image.SetBaseColor(C::Leader);
    image.SetRaycastTarget(false);
    Animate(ringTemplate, ring);
    ringTemplate.AddComponent<DestroyAfterSeconds>();
    RectTransform& canvas = hud.canvas;
    hud.menu.startButton.OnClick().AddListener(
        ringTemplate, [&world, &ringTemplate, &canvas] { world.Instantiate(ringTemplate, &canvas.GetTransform()); });
}

// The quick settings: a round button in the top left corner fans out sound and vibration below it; each
// closes the fan and says what it did in a passing note. The page buttons close it too.
void BuildQuickSettings(World& world, const LevelHud& hud, GameManager& game,
                        const std::shared_ptr<const ui::AnimatorController>& fanController) {
    if (!fanController) return;
    RectTransform& page = hud.menu.page;
    const Vec2 corner{110.0f, -100.0f};
    W::LabelledButton open =
        W::Button(world, "QuickSettingsButton", page, TopLeft, corner, {130.0f, 130.0f}, "\u266A", C::DeepBlue, 72.0f);
    open.image.SetSprite("circle");
    RectTransform& fan = W::Element(world, "QuickSettings", page, TopLeft, corner, {10.0f, 10.0f});
    ui::Animator& animator = Animate(fan.GetGameObject(), fanController);
    configButtonAnim& config = open.button.GetGameObject().AddComponent<configButtonAnim>();
    config.anim = &animator;
    open.button.OnClick().AddListener(config, [&config] { config.OpenCloseConfig(); });

    // The note, over the reward list and the canvas's other pages (it leaves by itself).
    ui::Image& note = W::Panel(world, "QuickSettingsNote", hud.canvas, Centre, {0.0f, 60.0f}, {620.0f, 110.0f},
                               Color::White(), "button");
    note.SetBaseColor(C::Card);
    note.SetRaycastTarget(false);
    ui::Text& noteText =
        W::Label(world, "Text", *note.GetComponent<RectTransform>(), Centre, {0.0f, 0.0f}, {600.0f, 90.0f}, "", 46.0f);
    note.GetGameObject().SetActive(false);
    note.GetGameObject().AddComponent<FadeInOut>();
    GameObject* noteObject = &note.GetGameObject();
    const auto say = [noteObject, &noteText](const std::string& text) {
        noteText.SetText(text);
        noteObject->SetActive(false);
        noteObject->SetActive(true);
    };

    W::LabelledButton sound = W::Button(world, "QuickSoundButton", fan, Centre, {80.0f, -150.0f}, {290.0f, 100.0f},
                                        "Sound", C::DeepBlue, 44.0f);
    W::LabelledButton vibration = W::Button(world, "QuickVibrationButton", fan, Centre, {80.0f, -265.0f},
                                            {290.0f, 100.0f}, "Vibration", C::DeepBlue, 42.0f);
    sound.button.OnClick().AddListener(config, [&world, &game, &config, say] {
        game.OnMuteSound();
        say(world.GetSystem<AudioSystem>().IsPaused() ? "Sound off" : "Sound on");
        config.CloseMenu();
    });
    vibration.button.OnClick().AddListener(config, [&game, &config, say] {
        game.OnNoVibration();
        say(game.vibration ? "Vibration on" : "Vibration off");
        config.CloseMenu();
    });
    for (ui::Button* button : {&hud.menu.startButton, &hud.menu.shopButton, &hud.menu.mapButton, &hud.menu.configButton,
                               &hud.menu.aboutButton})
        button->OnClick().AddListener(config, [&config] { config.CloseMenu(); });
}

// The badges bob, each from its own point of the loop.
void BobBadges(const LevelHud::StartMenu& menu, const std::shared_ptr<const ui::AnimatorController>& bob) {
    if (!bob) return;
    for (GameObject* badge : {&menu.shopBadge, &menu.mapBadge}) {
        Animate(*badge, bob);
        badge->AddComponent<AnimationRandomStart>();
    }
}

// Flares turning in front of the grid camera while the menu shows, each twinkling from its own
// point of the loop.
void BuildFlares(World& world, const LevelHud::StartMenu& menu, GameObject& camera,
                 const std::shared_ptr<const ui::AnimatorController>& twinkle) {
    GameObject& holder = world.CreateObject("FlareHolder", &menu.page.GetTransform());
    SimpleCamFollow& follow = holder.AddComponent<SimpleCamFollow>();
    follow.player = &camera;
    follow.offset = MenuMotion::FlareOffset;
    holder.AddComponent<RotateFlareHolder>();
    const glm::vec4 colours[] = {{1.0f, 0.8f, 0.3f, 1.0f}, {0.4f, 0.75f, 1.0f, 1.0f}, {0.85f, 0.5f, 1.0f, 1.0f}};
    for (int i = 0; i < 6; ++i) {
        const float angle = glm::radians(60.0f * static_cast<float>(i));
        GameObject& flare = world.CreateObject("Flare", &holder.GetTransform());
        flare.GetTransform().SetLocalPosition(
            Vec3(std::cos(angle) * 14.0f, std::sin(angle) * 5.0f, std::sin(angle) * 14.0f));
        const glm::vec4 colour = colours[i % 3];
        flare.AddComponent<MeshRenderer>(ShareMesh(MeshBuilder::Sphere(1.0f, colour)), Material::Glow(colour, 1.0f));
        if (twinkle) {
            Animate(flare, twinkle);
            flare.AddComponent<AnimationRandomStart>();
        }
    }
}

}  // namespace

void MenuMotion::Build(World& world, const LevelHud& hud, GameManager& game, GameObject& camera) {
    GameObject& page = hud.menu.page.GetGameObject();
    page.SetActive(false);
    SlideAndPulse(hud.menu);
    BobBadges(hud.menu, LoadController(world, "badge.json"));
    BuildEffects(world, hud.menu);
    BuildPressRing(world, hud, LoadController(world, "press-ring.json"));
    BuildQuickSettings(world, hud, game, LoadController(world, "config-fan.json"));
    BuildFlares(world, hud.menu, camera, LoadController(world, "flare.json"));
    FadeTheMenu(hud.menu.page);  // last: it takes the colours of everything placed above
    page.SetActive(true);
}

}  // namespace starlane
