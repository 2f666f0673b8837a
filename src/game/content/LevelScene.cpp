#include "game/content/LevelScene.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "engine/agents/BehaviourParameters.h"
#include "engine/agents/DecisionRequester.h"
#include "engine/agents/RayPerceptionSensor.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/device/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpeedStreaks.h"
#include "engine/render/TrailEffect.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/scene/World.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/ScrollRect.h"
#include "game/art/GameClips.h"
#include "game/art/ParticlePresets.h"
#include "game/content/GadgetScene.h"
#include "game/content/LevelHud.h"
#include "game/content/MenuMotion.h"
#include "game/content/PersistentObjects.h"
#include "game/content/ShipTemplates.h"
#include "game/core/SceneIndex.h"
#include "game/core/Tags.h"
#include "game/flow/BackPressHandler.h"
#include "game/flow/DaysPlayed.h"
#include "game/flow/GameManager.h"
#include "game/flow/MapManager.h"
#include "game/flow/Player.h"
#include "game/flow/RaceHudVisibility.h"
#include "game/flow/RewardObject.h"
#include "game/flow/ScrollSnapRect.h"
#include "game/gadgets/GadgetDetectTouch.h"
#include "game/race/BoostFeedback.h"
#include "game/race/CountdownUI.h"
#include "game/race/LeaderCrown.h"
#include "game/race/LevelHandler.h"
#include "game/race/LevelWinPage.h"
#include "game/race/ParticleTrigger.h"
#include "game/race/RaceManager.h"
#include "game/race/ResultsConfetti.h"
#include "game/race/ResultsLook.h"
#include "game/race/SimpleCamFollow.h"
#include "game/race/SpaceArea.h"
#include "game/ships/SpacePlayer.h"
#include "game/shop/ShopManager.h"
#include "game/shop/ShopObject.h"
#include "game/ui/ButtonClickTaptic.h"
#include "game/ui/ButtonSound.h"
#include "game/ui/Datenschutz.h"
#include "game/ui/GameLinks.h"
#include "game/ui/HandleSocialMedia.h"
#include "game/ui/ManageAnalyticsAds.h"
#include "game/ui/OpenUrl.h"
#include "game/ui/SwitchFrameRate.h"
#include "game/ui/UrlHandler.h"
#include "game/ui/VideoAdInit.h"

namespace starlane {

namespace {

// The crown's band: its height over the crown's origin (which the race puts 1 unit above the
// leader) and its radius, units.
constexpr float CrownHeight = 1.3f;
constexpr float CrownRadius = 0.7f;

// The player's ship: the opponent's body with the player's own behaviour (the joystick; a ray
// sensor too, so a tool can fly it with the opponents' policy).
GameObject& MakePlayerTemplate(World& world) {
    GameObject& ship = world.CreateTemplate("SpacePlayer");
    ship.SetTag(Tags::Player);
    Rigidbody& body = ship.AddComponent<Rigidbody>();
    body.SetMass(ShipTemplates::MassKg);
    body.SetDrag(ShipTemplates::Drag);
    body.SetUseGravity(false);
    ship.AddComponent<BoxCollider>(ShipTemplates::BodySize);
    GameObject& tail = world.CreateObject("Trail", &ship.GetTransform());
    tail.GetTransform().SetLocalPosition(Vec3(0.0f, 0.0f, -ShipTemplates::BodySize.z / 2.0f));
    tail.AddComponent<TrailEffect>(ParticlePresets::ShipTrail());
    GameObject& explosion = world.CreateObject("Explosion", &ship.GetTransform());
    explosion.AddComponent<ParticleEffect>(ParticlePresets::Explosion());
    explosion.SetActive(false);
    GameObject& fever = world.CreateObject("FeverMode", &ship.GetTransform());

    BehaviourParameters& behaviour = ship.AddComponent<BehaviourParameters>();
    behaviour.behaviourName = "SpacePlayer";
    behaviour.vectorObservationSize = 0;  // the joystick decides; nothing to observe
    behaviour.actionSpec.discreteBranches = {3, 3};
    behaviour.behaviourType = BehaviourType::HeuristicOnly;
    ship.AddComponent<DecisionRequester>();
    ship.AddComponent<RayPerceptionSensor>();

    SpacePlayer& player = ship.AddComponent<SpacePlayer>();
    player.explosionEffect = &explosion;
    player.feverMode = &fever;
    player.diamondPickup =
        &ParticleEffect::CreateStopped(world, "DiamondPickup", ship.GetTransform(), ParticlePresets::Pickup());
    player.misilKill =
        &ParticleEffect::CreateStopped(world, "MisilKill", ship.GetTransform(), ParticlePresets::Explosion());
    player.coolParticles.emplace_back(
        &ParticleEffect::CreateStopped(world, "Celebration", ship.GetTransform(), ParticlePresets::Celebration()));
    ship.SetActive(false);
    return ship;
}

// The leader's crown: a small gold band lying flat with three points, above the ship, so that from
// the chase camera it reads as a crown and leaves the track ahead clear; faded while the leader
// is the player's own ship, right in front of the camera.
GameObject& MakeCrownTemplate(World& world) {
    GameObject& crown = world.CreateTemplate("Crown");
    const glm::vec4 gold(1.0f, 0.8f, 0.2f, 1.0f);
    GameObject& ring = world.CreateObject("Ring", &crown.GetTransform());
    ring.GetTransform().SetLocalPosition(Vec3(0.0f, CrownHeight, 0.0f));
    ring.GetTransform().SetLocalRotation(Math::Euler(90.0f, 0.0f, 0.0f));  // the torus lies flat
    ring.AddComponent<MeshRenderer>(ShareMesh(MeshBuilder::Torus(CrownRadius, 0.12f, gold)),
                                    Material::Glow(gold, 0.8f));
    MeshBuilder points;
    points.SetColour(gold);
    for (int i = 0; i < 3; ++i) {
        const float angle = glm::radians(90.0f + 120.0f * static_cast<float>(i));
        points.AddCone({CrownRadius * std::cos(angle), 0.0f, CrownRadius * std::sin(angle)}, 0.2f, 0.55f, 8);
    }
    GameObject& tips = world.CreateObject("Tip", &crown.GetTransform());
    tips.GetTransform().SetLocalPosition(Vec3(0.0f, CrownHeight, 0.0f));
    tips.AddComponent<MeshRenderer>(ShareMesh(points.Build()),
                                    Material::Glow(glm::vec4(1.0f, 0.85f, 0.3f, 1.0f), 0.8f));
    crown.AddComponent<LeaderCrown>();
    return crown;
}

// Sparks on the finish gate's template, played when a ship passes it.
void AddFinishLineSparks(World& world, SpaceArea& area) {
    GameObject* finish = area.finishPrefab.Get();
    if (!finish) return;
    ParticleTrigger& trigger = finish->AddComponent<ParticleTrigger>();
    trigger.psFinishLine = &ParticleEffect::CreateStopped(world, "FinishLineSparks", finish->GetTransform(),
                                                          ParticlePresets::Celebration());
}

// The ship templates: the opponent with every ship model, and the player's ship.
struct ShipSet {
    GameObject& opponent;
    std::vector<Ref<GameObject>> models;
    GameObject& player;
};

ShipSet BuildShips(World& world) {
    GameObject& opponent = ShipTemplates::MakeOpponent(world);
    opponent.SetActive(false);
    std::vector<Ref<GameObject>> models = ShipTemplates::MakeModels(world);
    GameObject& player = MakePlayerTemplate(world);
    return {opponent, std::move(models), player};
}

// The virtual cameras: the start camera on the grid, the race camera behind the player. The
// grid's camera becomes the real camera, which follows the live virtual camera.
struct Cameras {
    VirtualCamera& start;
    VirtualCamera& race;
};

Cameras BuildCameras(World& world, GameObject& gridCamera) {
    gridCamera.AddComponent<CameraBrain>().blendSeconds = 1.0f;
    GameObject& startObject = world.CreateObject("StartCamera");
    VirtualCamera& start = startObject.AddComponent<VirtualCamera>();
    start.followOffset = Vec3(6.0f, 6.0f, -18.0f);
    start.priority = 10;
    GameObject& raceObject = world.CreateObject("RaceCamera");
    VirtualCamera& race = raceObject.AddComponent<VirtualCamera>();
    race.followOffset = Vec3(0.0f, 6.0f, -22.0f);
    race.positionDampingSeconds = 0.05f;
    race.priority = 20;
    startObject.GetTransform().SetPosition(gridCamera.GetTransform().Position());
    startObject.GetTransform().SetRotation(gridCamera.GetTransform().Rotation());
    return {start, race};
}

// What a boost feels like, on the real camera: the race camera's lens kick, speed lines and the
// whoosh.
void BuildBoostFeedback(World& world, GameObject& camera, VirtualCamera& raceCamera, RaceManager& race) {
    BoostFeedback& feedback = camera.AddComponent<BoostFeedback>();
    feedback.raceManager = &race;
    feedback.lens = &raceCamera;
    feedback.streaks = &camera.AddComponent<SpeedStreaks>();
    feedback.boostSound =
        &camera.AddComponent<AudioSource>(GameClips::Shared(world.GetSystem<AudioSystem>(), GameClip::Boost));
}

// The effects that the race controller hands to the player's ship; none plays until asked.
struct PlayerEffects {
    ParticleEffect& boost;
    ParticleEffect& shortBoost;
    ParticleEffect& dragDown;
    ParticleEffect& dragLeft;
    ParticleEffect& dragRight;
};

PlayerEffects BuildPlayerEffects(World& world) {
    Transform& parent = world.CreateObject("PlayerEffects").GetTransform();
    ParticleEffect& boost = ParticleEffect::CreateStopped(world, "Boost", parent, ParticlePresets::Boost());
    ParticleEffect& shortBoost = ParticleEffect::CreateStopped(world, "ShortBoost", parent, ParticlePresets::Boost());
    ParticleEffect& dragDown = ParticleEffect::CreateStopped(world, "DragDown", parent, ParticlePresets::DragSparks());
    ParticleEffect& dragLeft = ParticleEffect::CreateStopped(world, "DragLeft", parent, ParticlePresets::DragSparks());
    ParticleEffect& dragRight =
        ParticleEffect::CreateStopped(world, "DragRight", parent, ParticlePresets::DragSparks());
    return {boost, shortBoost, dragDown, dragLeft, dragRight};
}

// The level pictures of the results page: one per regular level of the build, each its own colour.
std::vector<LevelWinPage::Picture> LevelPictures(const World& world) {
    static const ui::Color Palette[] = {ui::Color::FromBytes(90, 170, 255),  ui::Color::FromBytes(110, 255, 127),
                                        ui::Color::FromBytes(255, 205, 60),  ui::Color::FromBytes(255, 120, 90),
                                        ui::Color::FromBytes(200, 130, 255), ui::Color::FromBytes(90, 230, 220),
                                        ui::Color::FromBytes(255, 150, 210), ui::Color::FromBytes(180, 220, 90),
                                        ui::Color::FromBytes(255, 170, 60),  ui::Color::FromBytes(150, 160, 255)};
    const int levels = SceneIndex::RegularLevels(world.Scenes().SceneCount());
    std::vector<LevelWinPage::Picture> pictures;
    for (int level = 1; level <= levels; ++level) {
        const ui::Color colour = Palette[static_cast<std::size_t>(level - 1) % std::size(Palette)];
        pictures.push_back({"circle", colour, "Level " + std::to_string(level)});
    }
    return pictures;
}

// What the start menu calls the scene: the tutorial, the bonus level or regular level L.
std::string LevelTitle(const World& world) {
    const int scene = world.Scenes().ActiveSceneIndex();
    if (scene == SceneIndex::FirstScene) return "Tutorial";
    if (scene == SceneIndex::BonusLevel) return "Bonus level";
    return "Level " + std::to_string(scene - SceneIndex::OfLevel(0));
}

// The results celebration: confetti that keeps in front of the camera, played when a level is
// completed.
ParticleEffect& BuildCelebration(World& world, GameObject& camera, const std::string& name) {
    GameObject& object = world.CreateObject(name);
    SimpleCamFollow& follow = object.AddComponent<SimpleCamFollow>();
    follow.player = &camera;
    follow.offset = Vec3(0.0f, 4.0f, 30.0f);
    return ParticleEffect::CreateStopped(world, "Confetti", object.GetTransform(), ParticlePresets::Celebration());
}

// The screen controller and the back key with every page, button, counter and pop-up. Left
// inactive, as its creation step loads the profile and shows the start menu: the caller enables it
// once the scene is wired.
GameManager& BuildGameManager(World& world, Player& player, const LevelHud& hud, ParticleEffect& celebration) {
    GameObject& object = world.CreateObject("GameManager");
    object.SetActive(false);
    GameManager& game = object.AddComponent<GameManager>();
    game.player = &player;
    game.joystick = &hud.joystick.GetGameObject();
    game.MainMenu = &hud.menu.page.GetGameObject();
    game.LevelWinMenu = &hud.results.page.GetGameObject();
    game.GameOverMenu = &hud.gameOver.page.GetGameObject();
    game.ShopMenu = &hud.shop.page.GetGameObject();
    game.MapMenu = &hud.map.page.GetGameObject();
    game.ConfigurationMenu = &hud.configuration.page.GetGameObject();
    game.AboutPageMenu = &hud.about.page.GetGameObject();
    game.playerNameInput = &hud.menu.nameInput;
    game.racesPlayedText = &hud.menu.racesPlayedText;
    game.shopNotification = &hud.menu.shopBadge;
    game.mapNotification = &hud.menu.mapBadge;
    game.GdprPopUp = &hud.consent.root.GetGameObject();
    game.soundToggle = &hud.configuration.soundToggle;
    game.vibrationToggle = &hud.configuration.vibrationToggle;

    game.collectButton = &hud.results.collectButton;
    game.collectBtnText = &hud.results.collectText;
    game.continueButton = &hud.results.continueButton;
    game.playAgainBtn = &hud.results.playAgainButton;
    // The bonus button is optional: a build without the bonus level has none.
    if (world.Scenes().HasScene(SceneIndex::BonusLevel)) {
        game.bonusLvlBtn = &hud.results.bonusButton;
    } else {
        hud.results.bonusButton.GetGameObject().SetActive(false);
    }
    game.nextLevelProgress = hud.results.progressMarks;
    game.lastSublevelPS = &celebration;
    LevelWinPage& pictures = hud.results.page.GetGameObject().AddComponent<LevelWinPage>();
    pictures.levelImages = LevelPictures(world);
    pictures.tutorialImage = {"circle", ui::Color::FromBytes(170, 170, 190), "Tutorial"};
    pictures.currentLevelImage = &hud.results.currentLevelImage;
    pictures.nextLevelImage = &hud.results.nextLevelImage;
    game.LevelWinPage = &pictures;

    BackPressHandler& back = object.AddComponent<BackPressHandler>();
    back.exitPopUp = &hud.exit.root.GetGameObject();
    back.firstLaunch = &hud.consent.request;
    const LevelHud::PrivacyDialog& privacy = hud.configuration.privacy;
    back.datenschutzObjects = {
        &privacy.root.GetGameObject(),          &privacy.overview, &privacy.manage,
        &privacy.confirmButton.GetGameObject(), &privacy.declined, &privacy.saveButton.GetGameObject()};
    game.mOnBackPress = &back;
    return game;
}

// The privacy dialog's controller on the dialog's own object.
ManageAnalyticsAds& BuildPrivacyDialog(const LevelHud::PrivacyDialog& dialog, Player& player) {
    ManageAnalyticsAds& manage = dialog.root.GetGameObject().AddComponent<ManageAnalyticsAds>();
    manage.player = &player;
    manage.analyticsToggle = &dialog.analyticsToggle;
    manage.adsToggle = &dialog.adsToggle;
    manage.acceptButton = &dialog.confirmButton;
    manage.sadGdpr = &dialog.declined;
    manage.toggleSite = &dialog.toggleSite;
    manage.DatenschutzMakesBetter = &dialog.thanks;
    manage.DatenschutzAll = &dialog.overview;
    manage.datenschutzManage = &dialog.manage;
    return manage;
}

// Every button, switch and input of the pages, bound to the controllers' operations.
void WireControls(const LevelHud& hud, GameManager& game, RaceManager& race, BackPressHandler& back,
                  ManageAnalyticsAds& privacy, Player& player) {
    const auto onClick = [](ui::Button& button, Object& owner, std::function<void()> call) {
        button.OnClick().AddListener(owner, std::move(call));
    };
    const LevelHud::StartMenu& menu = hud.menu;
    // The start menu's buttons act only while it is the page shown: it stays a second while it
    // fades out at the race start, and a second press of Play must not start the race again.
    const auto onMenuClick = [&game](ui::Button& button, Object& owner, std::function<void()> call) {
        button.OnClick().AddListener(owner, [&game, call = std::move(call)] {
            if (game.currentState == GameManager::PageState::StartMenu) call();
        });
    };
    onMenuClick(menu.startButton, race, [&race] { race.StartRaceFunc(); });
    onMenuClick(menu.shopButton, game, [&game] {
        game.GoShop();
        game.ShopVisited();
    });
    onMenuClick(menu.mapButton, game, [&game] { game.GoMap(); });
    onMenuClick(menu.configButton, game, [&game, &privacy] {
        privacy.Close();
        game.GoConfig();
    });
    onMenuClick(menu.aboutButton, game, [&game] { game.GoAbout(); });
    menu.nameInput.OnEndEdit().AddListener(player,
                                           [&player](const std::string& name) { player.ChangePlayerName(name); });
    for (const LevelHud::SimplePage* page : {&hud.shop, &hud.map, &hud.about})
        onClick(page->homeButton, game, [&game] { game.RotateHome(); });

    const LevelHud::ResultsPage& results = hud.results;
    onClick(results.collectButton, game, [&game] { game.CollectBtn(); });
    onClick(results.continueButton, game, [&game] { game.ContinueBtn(); });
    onClick(results.playAgainButton, game, [&game] { game.PlayAgain(); });
    onClick(results.bonusButton, game, [&game] { game.LoadBonusLvl(); });
    onClick(hud.gameOver.retryButton, game, [&game] { game.ContinueBtn(); });
    onClick(hud.gameOver.homeButton, game, [&game] { game.RotateHome(); });

    const LevelHud::ConfigurationPage& config = hud.configuration;
    config.soundToggle.OnValueChanged().AddListener(game, [&game](bool) { game.OnMuteSound(); });
    config.vibrationToggle.OnValueChanged().AddListener(game, [&game](bool) { game.OnNoVibration(); });
    onClick(config.privacyButton, privacy, [&privacy] { privacy.Open(); });
    onClick(config.homeButton, game, [&game] { game.RotateHome(); });
    const LevelHud::PrivacyDialog& dialog = config.privacy;
    dialog.analyticsToggle.OnValueChanged().AddListener(privacy, [&privacy](bool) { privacy.AnalyticsChange(); });
    dialog.adsToggle.OnValueChanged().AddListener(privacy, [&privacy](bool) { privacy.AdsChange(); });
    onClick(dialog.acceptAllButton, privacy, [&privacy] {
        privacy.GDPRtrue();
        privacy.Close();
    });
    onClick(dialog.manageButton, privacy, [&privacy] { privacy.OpenManage(); });
    onClick(dialog.closeButton, privacy, [&privacy] { privacy.Close(); });
    onClick(dialog.saveButton, privacy, [&privacy] {
        privacy.GdprSaveChoice();
        privacy.Close();
    });
    onClick(dialog.doneButton, privacy, [&privacy] {
        privacy.GdprSaveChoice();
        privacy.Close();
    });

    // The HUD's references live only during the build: the listeners hold Refs.
    const Ref<GameObject> popUp = &hud.consent.root.GetGameObject();
    const Ref<GameObject> request = &hud.consent.request;
    const Ref<GameObject> answered = &hud.consent.answered;
    onClick(hud.consent.acceptButton, game, [&game, request, answered] {
        game.AcceptGDPR();
        if (request) request->SetActive(false);
        if (answered) answered->SetActive(true);
    });
    onClick(hud.consent.chooseButton, game, [&game, popUp, &privacy] {
        // The question stays open until the choice is confirmed in the privacy dialog.
        if (popUp) popUp->SetActive(false);
        game.GoConfig();
        privacy.OpenManage();
    });
    onClick(hud.consent.okButton, game, [popUp] {
        if (popUp) popUp->SetActive(false);
    });

    const Ref<GameObject> exitPopUp = &hud.exit.root.GetGameObject();
    onClick(hud.exit.quitButton, back, [&back] { back.QuitGame(); });
    onClick(hud.exit.stayButton, back, [exitPopUp] {
        if (exitPopUp) exitPopUp->SetActive(false);
    });
}
// A click sound and a haptic tick on every button of the pages. Called before the gadget button is
// added to the canvas: that button gives its own tick and swaps its only listener.
void AddButtonFeedback(World& world, const LevelHud& hud) {
    GameObject& clickObject = world.CreateObject("ButtonClick", &hud.canvas.GetTransform());
    AudioSource& click =
        clickObject.AddComponent<AudioSource>(GameClips::Shared(world.GetSystem<AudioSystem>(), GameClip::Click));
    for (ui::Button* button : hud.canvas.GetGameObject().GetComponentsInChildren<ui::Button>(true)) {
        button->GetGameObject().AddComponent<ButtonSound>().sound = &click;
        button->GetGameObject().AddComponent<ButtonClickTaptic>();
    }
}

// The shop's ship buttons, made after the pages, click and pulse like the pages' buttons.
void AddShipButtonFeedback(World& world, const LevelHud& hud) {
    GameObject* clickObject = world.Find("ButtonClick");
    AudioSource* click = clickObject ? clickObject->GetComponent<AudioSource>() : nullptr;
    for (const Ref<ui::RectTransform>& page : hud.shopContent.pages) {
        for (ui::Button* button : page->GetGameObject().GetComponentsInChildren<ui::Button>(true)) {
            if (button->GetComponent<ButtonSound>()) continue;
            if (click) button->GetGameObject().AddComponent<ButtonSound>().sound = click;
            button->GetGameObject().AddComponent<ButtonClickTaptic>();
        }
    }
}

// The links of the about and configuration pages (from assets/links.json), the time-scale switch
// (kept through scene loads, so found again when a later level is built) and the ad hooks.
void BuildButtonEffects(World& world, const LevelHud& hud, GameManager& game) {
    std::string error;
    const std::optional<GameLinks> loaded = GameLinks::Load(GameLinks::DefaultFile(), error);
    if (!loaded) world.GetLog().Error("the link buttons open nothing: " + error);
    const GameLinks links = loaded.value_or(GameLinks{});

    const LevelHud::AboutLinks& about = hud.aboutLinks;
    GameObject& aboutPage = hud.about.page.GetGameObject();
    UrlHandler& urls = aboutPage.AddComponent<UrlHandler>();
    urls.links = links;
    const auto onClick = [](ui::Button& button, Object& owner, std::function<void()> call) {
        button.OnClick().AddListener(owner, std::move(call));
    };
    onClick(about.rateUsButton, urls, [&urls] { urls.RateUs(); });
    onClick(about.moreGamesButton, urls, [&urls] { urls.MoreGames(); });
    onClick(about.privacyButton, urls, [&urls] { urls.PrivacyLink(); });
    onClick(about.platformPrivacyButton, urls, [&urls] { urls.PlatformPrivacy(); });
    onClick(about.analyticsTermsButton, urls, [&urls] { urls.FireBasePrivacy(); });
    HandleSocialMedia& social = aboutPage.AddComponent<HandleSocialMedia>();
    social.links = links;
    for (const LevelHud::AboutLinks::Social& service : about.social) {
        const std::string platform = service.platform;
        onClick(*service.button, social, [&social, platform] { social.OpenSocial(platform); });
    }
    hud.configuration.privacyPolicyButton.GetGameObject().AddComponent<Datenschutz>().datenschutzUrl = links.privacy;
    hud.configuration.analyticsTermsButton.GetGameObject().AddComponent<OpenUrl>().datenschutzUrl =
        links.analyticsTerms;

    SwitchFrameRate* speed = world.FindObjectOfType<SwitchFrameRate>();
    if (!speed) speed = &world.CreateObject("SwitchFrameRate").AddComponent<SwitchFrameRate>();
    speed->currentScale = &about.speedText;
    about.speedText.SetText(std::to_string(static_cast<int>(world.GetTime().TimeScale())));
    onClick(about.speedUpButton, *speed, [speed] { speed->TimeScaleUp(); });
    onClick(about.speedOneButton, *speed, [speed] { speed->TimeScaleOne(); });

    // No ads in this build: the collect button's video and the banner start nothing.
    VideoAdInit& ads = game.GetGameObject().AddComponent<VideoAdInit>();
    ads.BannerStart();
    onClick(hud.results.collectButton, ads, [&ads] { ads.VideoStart(false); });
}

// The day counter, then the reward list on the start menu (so a day counted at this start already
// counts toward the goals): the entries from assets/rewards.json, the celebration in front of the
// grid camera.
void BuildProgression(World& world, const LevelHud::RewardList& hud, Player& player, GameObject& camera,
                      const std::vector<ScriptableReward>& rewards) {
    GameObject& counter = world.CreateObject("DaysPlayed");
    counter.SetActive(false);
    counter.AddComponent<DaysPlayed>().player = &player;
    counter.SetActive(true);

    RewardObject& entry = hud.entryTemplate.AddComponent<RewardObject>();
    entry.rewardImage = &hud.picture;
    entry.rewardChecked = &hud.tick;
    entry.ExplicationText = &hud.explication;
    entry.rewardProgress = &hud.progress;
    entry.rewardNumbers = &hud.numbers;
    entry.button = &hud.entryButton;
    entry.player = &player;
    ScrollSnapRect& list = hud.view.GetGameObject().AddComponent<ScrollSnapRect>();
    list.rewardPrefab = &hud.entryTemplate;
    list.prevButton = &hud.prevButton.GetGameObject();
    list.nextButton = &hud.nextButton.GetGameObject();
    list.rewardParticle = &BuildCelebration(world, camera, "RewardCelebration");
    list.rewardMetas = rewards;
}

// The map page's controller: the markers select their level, the play button starts it.
void BuildMap(const LevelHud& hud, Player& player) {
    MapManager& map = hud.map.page.GetGameObject().AddComponent<MapManager>();
    map.player = &player;
    map.playButton = &hud.mapLevels.playButton;
    map.mLevelsParent = &hud.mapLevels.levels;
    for (std::size_t k = 0; k < hud.mapLevels.markers.size(); ++k) {
        const int level = static_cast<int>(k) + 1;
        hud.mapLevels.markers[k]->OnClick().AddListener(map, [&map, level] { map.AddListenerToPlay(level); });
    }
    hud.mapLevels.playButton.OnClick().AddListener(map, [&map] { map.PlayButtonClick(-1); });
}

// The ships of the shop: every ship id of the reward data, in number order.
std::vector<ScriptableReward> ShopRoster(const std::vector<ScriptableReward>& rewards) {
    std::vector<ScriptableReward> ships;
    for (const ScriptableReward& reward : rewards) {
        if (!reward.liga) ships.push_back(reward);
    }
    std::sort(ships.begin(), ships.end(), [](const ScriptableReward& a, const ScriptableReward& b) {
        return std::stoi(a.rewardNave.substr(4)) < std::stoi(b.rewardNave.substr(4));
    });
    return ships;
}

// The shop: its buttons (six to a page), the display models of the roster in front of the grid
// camera (turned to show the ship's side and nose), the race models, and the controller on an
// object of its own, enabled once the profile is loaded.
ShopManager& BuildShop(World& world, const LevelHud& hud, Player& player, RaceManager& race, const ShipSet& ships,
                       GameObject& camera, const std::vector<ScriptableReward>& roster) {
    GameObject& object = world.CreateObject("ShopManager");
    object.SetActive(false);
    ShopManager& shop = object.AddComponent<ShopManager>();
    shop.player = &player;
    shop.raceManager = &race;
    shop.shopPage = &hud.shop.page.GetGameObject();
    const LevelHud::ShopContent& ui = hud.shopContent;
    shop.playWithBtn = &ui.playWithButton;
    shop.purchaseOptionsBtn = &ui.buyButton;
    shop.purchaseOptionsExplication = &ui.explication;
    shop.purchaseOptionsPrice = &ui.price;
    shop.unlockProgress = &ui.progress;
    shop.unlockProgressParent = &ui.progressParent;
    shop.unlockProgTxt = &ui.progressText;
    shop.pageButtons = ui.tabs;
    for (const Ref<ui::RectTransform>& page : ui.pages) shop.btnContentParent.emplace_back(&page->GetGameObject());
    for (std::size_t i = 0; i < ui.tabs.size(); ++i) {
        const int n = static_cast<int>(i);
        ui.tabs[i]->OnClick().AddListener(shop, [&shop, n] { shop.ActivatePage(n); });
    }
    shop.scrollRect = ui.pagesView.GetComponent<ui::ScrollRect>();
    for (std::size_t k = 0; k < roster.size(); ++k) {
        const std::size_t page = std::min(k / 6, ui.pages.size() - 1);
        const ScriptableReward& ship = roster[k];
        ui::Button& button =
            LevelHud::ShopShipButton(world, *ui.pages[page], static_cast<int>(k % 6), "ShopShip-" + ship.rewardNave,
                                     "Ship " + ship.rewardNave.substr(4));
        button.GetGameObject().AddComponent<ShopObject>().objectMeta = ship;
    }

    GameObject& showcase = world.CreateObject("ShopShowcase");
    SimpleCamFollow& follow = showcase.AddComponent<SimpleCamFollow>();
    follow.player = &camera;
    follow.offset = Vec3(0.0f, 5.0f, 17.0f);
    showcase.GetTransform().SetRotation(Math::Euler(-15.0f, 210.0f, 0.0f));
    GameObject& start = world.CreateObject("StartPosition", &showcase.GetTransform());
    start.GetTransform().SetLocalPosition(Vec3(-45.0f, 6.0f, 0.0f));
    GameObject& end = world.CreateObject("EndPosition", &showcase.GetTransform());
    end.GetTransform().SetLocalPosition(Vec3(45.0f, 25.0f, 0.0f));
    shop.startPosition = &start;
    shop.endPosition = &end;
    shop.animateParticle =
        &ParticleEffect::CreateStopped(world, "ShopSparkle", showcase.GetTransform(), ParticlePresets::Pickup());
    GameObject& models = world.CreateObject("ShopModels", &showcase.GetTransform());
    for (const ScriptableReward& ship : roster) {
        const std::size_t index = static_cast<std::size_t>(std::stoi(ship.rewardNave.substr(4)));
        if (index >= ships.models.size()) {
            world.GetLog().Error("shop: ship '" + ship.rewardNave + "' has no model (" +
                                 std::to_string(ships.models.size()) + " models)");
            continue;
        }
        GameObject& model = world.Instantiate(*ships.models[index], &models.GetTransform());
        model.SetName(ship.rewardNave);
        model.SetActive(false);
    }
    models.SetActive(false);
    shop.showParent = &models;
    shop.allUnlockablePrefabs = ships.models;
    return shop;
}

// The race controller and every reference it drives: track, ships, cameras, effects, HUD, and
// the crown template that marks the leader.
RaceManager& BuildRaceManager(World& world, SpaceArea& area, const ShipSet& ships, const Cameras& cameras,
                              const PlayerEffects& effects, const LevelHud& hud, Player& player) {
    RaceManager& race = world.CreateObject("RaceManager").AddComponent<RaceManager>();
    race.SpaceArea = &area;
    race.player = &player;
    race.spacePlayerPrefab = &ships.player;
    race.spaceAgents.push_back({{Ref<GameObject>(&ships.opponent)}});
    race.shopManager.allUnlockablePrefabs = ships.models;
    race.shopManager.playWithMesh = ships.models.front();
    race.CoronaFirstPositionPrefab = &MakeCrownTemplate(world);

    race.mainCameraFollow = &cameras.race;
    race.startCamera = &cameras.start;

    race.boostParticle = &effects.boost;
    race.shortBoostParticle = &effects.shortBoost;
    race.dragDownParticle = &effects.dragDown;
    race.dragLeftParticle = &effects.dragLeft;
    race.dragRightParticle = &effects.dragRight;

    race.countdownUI = &hud.countdown;
    race.joystick = &hud.joystick;
    race.positionText = &hud.race.positionText;
    race.progressBar = &hud.race.progressBar;
    race.playerPositionImage = &hud.race.playerMarker.GetGameObject();
    race.playerPositionName = &hud.race.playerMarkerName;
    race.firstPositionImage = &hud.race.leaderMarker;
    race.winnersNames = hud.results.rows;
    race.winnersTimes = hud.results.times;
    race.winnersGaps = hud.results.gaps;
    return race;
}

// The results page's look after a win or a loss, with the confetti over the page.
ResultsLook& BuildResultsLook(const LevelHud::ResultsPage& results) {
    ResultsLook& look = results.page.GetGameObject().AddComponent<ResultsLook>();
    look.banner = &results.banner;
    look.panel = &results.panel;
    look.panelColour = results.panel.GetColor();
    look.crown = &results.crown;
    look.confetti = &results.confettiArea.GetGameObject().AddComponent<ResultsConfetti>();
    return look;
}

// The race page shows only under no other page or pop-up.
void BuildRaceHudVisibility(const LevelHud& hud) {
    RaceHudVisibility& visibility = hud.canvas.GetGameObject().AddComponent<RaceHudVisibility>();
    visibility.racePage = &hud.race.page.GetGameObject();
    visibility.covers = {&hud.exit.root.GetGameObject(), &hud.consent.root.GetGameObject()};
}

}  // namespace

std::string LevelScene::ReadNamesAsset(World& world) {
    const std::string file = std::string(STARLANE_ASSETS_DIR) + "/names.csv";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        world.GetLog().Error("names asset " + file + " cannot be read: opponents get a stand-in name");
        return "";
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

LevelScene LevelScene::Build(World& world, const LevelData& level, const std::string& namesText) {
    LevelHandler& handler = PersistentObjects::Build(world, namesText);
    // A level scene built first (by a tool or a test) stays itself: the game starts at scene 0.
    if (LevelHandler::Instance(world) == &handler) handler.goToProfileLevel = false;
    LevelScene scene;
    scene.track = TrackScene::Build(world, level);
    AddFinishLineSparks(world, *scene.track.area);
    const ShipSet ships = BuildShips(world);
    const Cameras cameras = BuildCameras(world, *scene.track.gridCamera);
    const PlayerEffects effects = BuildPlayerEffects(world);
    std::string rewardError;
    std::vector<ScriptableReward> rewards;
    if (std::optional<std::vector<ScriptableReward>> list =
            ScriptableReward::LoadList(ScriptableReward::DefaultFile(), rewardError)) {
        rewards = std::move(*list);
    } else {
        world.GetLog().Error("no reward list and no shop: " + rewardError);
    }
    const std::vector<ScriptableReward> roster = ShopRoster(rewards);
    const int shopPages = std::max(1, static_cast<int>((roster.size() + 5) / 6));
    const LevelHud hud = LevelHud::Build(world, LevelTitle(world), level.name, shopPages);
    AddButtonFeedback(world, hud);
    ParticleEffect& celebration = BuildCelebration(world, *scene.track.gridCamera, "LastSublevelCelebration");

    Player& player = world.CreateObject("Player").AddComponent<Player>();
    GameManager& game = BuildGameManager(world, player, hud, celebration);
    ManageAnalyticsAds& privacy = BuildPrivacyDialog(hud.configuration.privacy, player);
    RaceManager& race = BuildRaceManager(world, *scene.track.area, ships, cameras, effects, hud, player);
    race.resultsLook = &BuildResultsLook(hud.results);
    BuildRaceHudVisibility(hud);
    BuildBoostFeedback(world, *scene.track.gridCamera, cameras.race, race);
    std::string assetError;
    const std::optional<GadgetAssets> assets = GadgetAssets::LoadDefault(assetError);
    if (!assets) world.GetLog().Error("the race runs without pickups or obstacle packs: " + assetError);
    scene.gadgets = GadgetScene::Build(world, *scene.track.area, hud.canvas, player, ships.player, ships.opponent,
                                       assets ? &*assets : nullptr);
    race.gadgetManager = scene.gadgets.manager;
    // The whole-screen tap is the race's: under the joystick it is shown exactly while a race runs,
    // so a tap on a menu button gives the button's one pulse and no second one.
    if (GadgetDetectTouch* touch = scene.gadgets.touch.Get())
        touch->GetTransform().SetParent(&hud.joystick.GetTransform(), false);
    game.gadgetManger = scene.gadgets.manager;
    game.coins = scene.gadgets.diamondsText;
    game.killCounter = scene.gadgets.killCounter;
    game.killCounterText = scene.gadgets.killsText;
    WireControls(hud, game, race, *game.mOnBackPress, privacy, player);
    MenuMotion::Build(world, hud, game, *scene.track.gridCamera);
    BuildButtonEffects(world, hud, game);
    BuildProgression(world, hud.rewards, player, *scene.track.gridCamera, rewards);
    BuildMap(hud, player);
    ShopManager& shop = BuildShop(world, hud, player, race, ships, *scene.track.gridCamera, roster);
    game.shopManager = &shop;
    hud.shopContent.playWithButton.OnClick().AddListener(game, [&game] { game.RotateHome(); });
    AddShipButtonFeedback(world, hud);
    game.GetGameObject().SetActive(true);
    // The shop reads the loaded profile: its set-up gives the race the chosen ship's model.
    shop.GetGameObject().SetActive(true);

    scene.race = &race;
    scene.game = &game;
    scene.player = &player;
    scene.countdown = &hud.countdown;
    scene.opponentTemplate = &ships.opponent;
    scene.playerTemplate = &ships.player;
    return scene;
}

}  // namespace starlane
