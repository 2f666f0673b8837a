#include "game/content/LevelScene.h"

#include <fstream>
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
#include "engine/render/TrailEffect.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/art/GameClips.h"
#include "game/art/ParticlePresets.h"
#include "game/content/ShipTemplates.h"
#include "game/core/Tags.h"
#include "game/flow/GameManager.h"
#include "game/flow/Player.h"
#include "game/race/CSVnames.h"
#include "game/race/CountdownUI.h"
#include "game/race/LevelHandler.h"
#include "game/race/RaceManager.h"
#include "game/race/SpaceArea.h"
#include "game/ships/Manager.h"
#include "game/ships/SpacePlayer.h"

namespace starlane {

namespace {

using ui::Color;
using ui::RectTransform;

// The HUD is laid out for a 1080 x 1920 portrait screen and scales with the width.
const Vec2 ReferenceScreen{1080.0f, 1920.0f};
constexpr int ResultRows = 6;
constexpr float ProgressBarWidth = 660.0f;
const Color PanelColour = Color::FromBytes(16, 20, 40, 210);
const Color BarBackColour = Color::FromBytes(30, 36, 70, 220);
const Color BarFillColour = Color::FromBytes(90, 170, 255);
const Color LeaderColour = Color::FromBytes(255, 205, 60);
const Color PlayerColour = Color::FromBytes(110, 255, 127);

// After the results: a key or a tap loads the scene again for the next race.
class NextRaceOnPress : public Component {
public:
    Ref<GameManager> game;
    void Update() override {
        if (!game || game->currentState != GameManager::PageState::LevelWin) {
            shownAt = -1.0;
            return;
        }
        const double now = GetWorld().GetTime().Seconds();
        if (shownAt < 0.0) shownAt = now;
        if (now - shownAt < MinimumSeconds) return;  // a press still held from the race does not count
        const Input& input = GetWorld().GetSystem<Input>();
        bool pressed = input.AnyKeyDown();
        for (const Touch& touch : input.Touches()) pressed = pressed || touch.phase == TouchPhase::Began;
        if (pressed) GetWorld().LoadScene(GetWorld().Scenes().ActiveSceneIndex());
    }

private:
    static constexpr double MinimumSeconds = 1.0;
    double shownAt = -1.0;
};

RectTransform& Element(World& world, const std::string& name, RectTransform& parent, Vec2 anchor, Vec2 position,
                       Vec2 size) {
    RectTransform& rect = RectTransform::Create(world, name, &parent);
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

ui::Text& Label(World& world, const std::string& name, RectTransform& parent, Vec2 anchor, Vec2 position, Vec2 size,
                const std::string& text, float fontSize, ui::TextAnchor alignment = ui::TextAnchor::MiddleCenter) {
    RectTransform& rect = Element(world, name, parent, anchor, position, size);
    ui::Text& label = rect.GetGameObject().AddComponent<ui::Text>(text);
    label.SetFontSize(fontSize);
    label.SetAlignment(alignment);
    label.SetRaycastTarget(false);
    return label;
}

ui::Image& Panel(World& world, const std::string& name, RectTransform& parent, Vec2 anchor, Vec2 position, Vec2 size,
                 Color colour, const std::string& sprite = "card") {
    RectTransform& rect = Element(world, name, parent, anchor, position, size);
    ui::Image& image = rect.GetGameObject().AddComponent<ui::Image>(sprite);
    image.SetColor(colour);
    image.SetRaycastTarget(false);
    return image;
}

// An effect that waits to be played: made on an inactive object, since an effect added to an
// active one starts at once, before its flag could be cleared.
ParticleEffect& Effect(World& world, const std::string& name, Transform& parent, const ParticleSettings& settings) {
    GameObject& object = world.CreateObject(name, &parent);
    object.SetActive(false);
    ParticleEffect& effect = object.AddComponent<ParticleEffect>(settings);
    effect.playOnAwake = false;
    object.SetActive(true);
    return effect;
}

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
    tail.AddComponent<TrailEffect>();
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
    player.diamondPickup = &Effect(world, "DiamondPickup", ship.GetTransform(), ParticlePresets::Pickup());
    player.misilKill = &Effect(world, "MisilKill", ship.GetTransform(), ParticlePresets::Explosion());
    player.coolParticles.emplace_back(&Effect(world, "Celebration", ship.GetTransform(), ParticlePresets::Celebration()));
    ship.SetActive(false);
    return ship;
}

GameObject& MakeCrownTemplate(World& world) {
    GameObject& crown = world.CreateTemplate("Crown");
    GameObject& ring = world.CreateObject("Ring", &crown.GetTransform());
    ring.GetTransform().SetLocalPosition(Vec3(0.0f, 2.5f, 0.0f));
    ring.AddComponent<MeshRenderer>(ShareMesh(MeshBuilder::Torus(1.6f, 0.35f, glm::vec4(1.0f, 0.8f, 0.2f, 1.0f))),
                                    Material::Glow(glm::vec4(1.0f, 0.8f, 0.2f, 1.0f), 0.8f));
    GameObject& tip = world.CreateObject("Tip", &crown.GetTransform());
    tip.GetTransform().SetLocalPosition(Vec3(0.0f, 3.0f, 0.0f));
    tip.AddComponent<MeshRenderer>(ShareMesh(MeshBuilder::Cone(1.2f, 1.6f, glm::vec4(1.0f, 0.85f, 0.3f, 1.0f))),
                                   Material::Glow(glm::vec4(1.0f, 0.85f, 0.3f, 1.0f), 0.8f));
    return crown;
}

// The objects that live for the whole run; copies made by later loads destroy themselves.
void BuildPersistentObjects(World& world, const std::string& namesText) {
    AudioSystem& audio = world.GetSystem<AudioSystem>();
    GameObject& handlerObject = world.CreateObject("LevelHandler");
    LevelHandler& handler = handlerObject.AddComponent<LevelHandler>();
    if (LevelHandler::Instance(world) == &handler) {
        for (GameClip clip : {GameClip::CountdownTick, GameClip::Start}) {
            GameObject& sound = world.CreateObject("CountdownSound", &handlerObject.GetTransform());
            handler.countdown.emplace_back(&sound.AddComponent<AudioSource>(GameClips::Shared(audio, clip)));
        }
        GameObject& music = world.CreateObject("GameMusic", &handlerObject.GetTransform());
        AudioSource& source = music.AddComponent<AudioSource>(GameClips::Shared(audio, GameClip::MusicLoop));
        source.loop = true;
        source.Play();
        handler.gameSound = &source;
    }
    GameObject& namesObject = world.CreateObject("CSVnames");
    namesObject.AddComponent<CSVnames>().csvFile = namesText;
    world.CreateObject("Manager").AddComponent<Manager>();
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
    LevelScene scene;
    BuildPersistentObjects(world, namesText);
    scene.track = TrackScene::Build(world, level);
    SpaceArea& area = *scene.track.area;

    // Templates: the opponent with every ship model, the player's ship, the crown.
    GameObject& opponent = ShipTemplates::MakeOpponent(world);
    opponent.SetActive(false);
    std::vector<Ref<GameObject>> models = ShipTemplates::MakeModels(world);
    GameObject& playerShip = MakePlayerTemplate(world);
    scene.opponentTemplate = &opponent;
    scene.playerTemplate = &playerShip;

    // Cameras: the real camera follows the live virtual camera.
    GameObject& cameraObject = *scene.track.gridCamera;
    cameraObject.AddComponent<CameraBrain>().blendSeconds = 1.0f;
    GameObject& startCameraObject = world.CreateObject("StartCamera");
    VirtualCamera& startCamera = startCameraObject.AddComponent<VirtualCamera>();
    startCamera.followOffset = Vec3(6.0f, 6.0f, -18.0f);
    startCamera.priority = 10;
    GameObject& raceCameraObject = world.CreateObject("RaceCamera");
    VirtualCamera& raceCamera = raceCameraObject.AddComponent<VirtualCamera>();
    raceCamera.followOffset = Vec3(0.0f, 6.0f, -22.0f);
    raceCamera.positionDampingSeconds = 0.05f;
    raceCamera.priority = 20;
    startCameraObject.GetTransform().SetPosition(cameraObject.GetTransform().Position());
    startCameraObject.GetTransform().SetRotation(cameraObject.GetTransform().Rotation());

    // Effects handed to the player's ship.
    GameObject& effects = world.CreateObject("PlayerEffects");
    ParticleEffect& boost = Effect(world, "Boost", effects.GetTransform(), ParticlePresets::Boost());
    ParticleEffect& shortBoost = Effect(world, "ShortBoost", effects.GetTransform(), ParticlePresets::Boost());
    ParticleEffect& dragDown = Effect(world, "DragDown", effects.GetTransform(), ParticlePresets::DragSparks());
    ParticleEffect& dragLeft = Effect(world, "DragLeft", effects.GetTransform(), ParticlePresets::DragSparks());
    ParticleEffect& dragRight = Effect(world, "DragRight", effects.GetTransform(), ParticlePresets::DragSparks());

    // The HUD.
    RectTransform& canvas = RectTransform::Create(world, "Canvas");
    canvas.GetGameObject().AddComponent<ui::Canvas>();
    ui::CanvasScaler& scaler = canvas.GetGameObject().AddComponent<ui::CanvasScaler>();
    scaler.SetReferenceResolution(ReferenceScreen);
    scaler.SetMatchWidthOrHeight(0.0f);

    RectTransform& hud = RectTransform::Create(world, "RacePage", &canvas);
    hud.FillParent();
    ui::Text& positionText = Label(world, "PositionText", hud, {0.0f, 1.0f}, {170.0f, -150.0f}, {300.0f, 150.0f}, "",
                                   110.0f);
    ui::Image& barBack = Panel(world, "ProgressBack", hud, {0.5f, 1.0f}, {130.0f, -150.0f}, {ProgressBarWidth, 34.0f},
                               BarBackColour, "bar");
    ui::Image& bar = Panel(world, "ProgressBar", *barBack.GetComponent<RectTransform>(), {0.5f, 0.5f}, {0.0f, 0.0f},
                           {ProgressBarWidth, 34.0f}, BarFillColour, "bar");
    bar.MakeFilled(ui::FillMethod::Horizontal);
    RectTransform& barRect = *bar.GetComponent<RectTransform>();
    ui::Image& leaderMarker = Panel(world, "FirstPositionImage", barRect, {0.0f, 0.5f}, {0.0f, 0.0f}, {46.0f, 46.0f},
                                    LeaderColour, "circle");
    ui::Image& playerMarker = Panel(world, "PlayerPositionImage", barRect, {0.0f, 0.5f}, {0.0f, 0.0f}, {40.0f, 40.0f},
                                    PlayerColour, "circle");
    ui::Text& playerMarkerName = Label(world, "PlayerPositionName", barRect, {0.0f, 0.5f}, {0.0f, -50.0f},
                                       {300.0f, 50.0f}, "", 34.0f);
    // The name rides with the player's marker.
    playerMarkerName.GetTransform().SetParent(&playerMarker.GetTransform(), false);
    playerMarkerName.GetComponent<RectTransform>()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    leaderMarker.GetGameObject().SetActive(false);
    playerMarker.GetGameObject().SetActive(false);

    // The countdown: numbers and the opponents panel.
    RectTransform& countdownRect = RectTransform::Create(world, "CountdownUI", &hud);
    countdownRect.FillParent();
    CountdownUI& countdown = countdownRect.GetGameObject().AddComponent<CountdownUI>();
    const char* numbers[4] = {"GO!", "1", "2", "3"};
    for (std::size_t i = 0; i < 4; ++i) {
        ui::Text& number = Label(world, std::string("Count") + numbers[i], countdownRect, {0.5f, 0.5f},
                                 {0.0f, 120.0f}, {700.0f, 400.0f}, numbers[i], 320.0f);
        number.SetColor(i == 0 ? PlayerColour : Color::White());
        number.GetGameObject().SetActive(false);
        countdown.countDownNumbers[i] = &number.GetGameObject();
    }
    ui::Image& panel = Panel(world, "OpponentImage", countdownRect, {0.5f, 0.5f}, {0.0f, 150.0f}, {720.0f, 760.0f},
                             PanelColour);
    RectTransform& panelRect = *panel.GetComponent<RectTransform>();
    countdown.opponentImage = &panel.GetGameObject();
    countdown.opponentsTitle = &Label(world, "OpponentsTitle", panelRect, {0.5f, 1.0f}, {0.0f, -80.0f},
                                      {640.0f, 100.0f}, "Opponents", 64.0f);
    countdown.opponentsText = &Label(world, "OpponentsText", panelRect, {0.5f, 0.5f}, {0.0f, -50.0f},
                                     {640.0f, 560.0f}, "", 54.0f, ui::TextAnchor::UpperCenter);
    panel.GetGameObject().SetActive(false);

    // The joystick, shown on the race page only.
    RectTransform& stickRect = Element(world, "Joystick", canvas, {0.5f, 0.0f}, {0.0f, 320.0f}, {360.0f, 360.0f});
    ui::Image& stickBack = stickRect.GetGameObject().AddComponent<ui::Image>("joystick-background");
    stickBack.SetColor(Color::White().WithAlpha(0.35f));
    RectTransform& handle = Element(world, "Handle", stickRect, {0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 150.0f});
    ui::Image& handleImage = handle.GetGameObject().AddComponent<ui::Image>("circle");
    handleImage.SetColor(Color::White().WithAlpha(0.8f));
    handleImage.SetRaycastTarget(false);
    ui::Joystick& joystick = stickRect.GetGameObject().AddComponent<ui::Joystick>();
    joystick.SetHandle(&handle);

    // The results list: the player's row turns green.
    RectTransform& results = RectTransform::Create(world, "ResultsPage", &canvas);
    results.FillParent();
    ui::Image& resultsPanel = Panel(world, "ResultsPanel", results, {0.5f, 0.5f}, {0.0f, 100.0f}, {820.0f, 1020.0f},
                                    PanelColour);
    RectTransform& resultsRect = *resultsPanel.GetComponent<RectTransform>();
    Label(world, "ResultsTitle", resultsRect, {0.5f, 1.0f}, {0.0f, -90.0f}, {700.0f, 110.0f}, "Results", 80.0f);
    std::vector<Ref<ui::Text>> rows;
    for (int i = 0; i < ResultRows; ++i) {
        ui::Image& rowImage = Panel(world, "Row" + std::to_string(i + 1), resultsRect, {0.5f, 1.0f},
                                    {0.0f, -230.0f - 125.0f * static_cast<float>(i)}, {720.0f, 105.0f}, Color::White(),
                                    "button");
        RectTransform& rowRect = *rowImage.GetComponent<RectTransform>();
        ui::Text& place = Label(world, "Place", rowRect, {0.0f, 0.5f}, {80.0f, 0.0f}, {120.0f, 90.0f},
                                RaceManager::PlaceToString(i + 1), 48.0f);
        place.SetColor(Color::FromBytes(20, 24, 48));
        ui::Text& name = Label(world, "Name", rowRect, {0.5f, 0.5f}, {60.0f, 0.0f}, {480.0f, 90.0f}, "", 52.0f,
                               ui::TextAnchor::MiddleLeft);
        name.SetColor(Color::FromBytes(20, 24, 48));
        rows.emplace_back(&name);
    }
    Label(world, "ResultsHint", results, {0.5f, 0.0f}, {0.0f, 260.0f}, {900.0f, 90.0f}, "Tap or press a key to race again",
          44.0f);

    // The start menu: a plain start button.
    RectTransform& menu = RectTransform::Create(world, "StartMenu", &canvas);
    menu.FillParent();
    Label(world, "LevelName", menu, {0.5f, 1.0f}, {0.0f, -260.0f}, {900.0f, 140.0f}, level.name, 90.0f);
    RectTransform& startRect = Element(world, "StartButton", menu, {0.5f, 0.0f}, {0.0f, 420.0f}, {560.0f, 170.0f});
    startRect.GetGameObject().AddComponent<ui::Image>("button").SetColor(BarFillColour);
    ui::Button& startButton = startRect.GetGameObject().AddComponent<ui::Button>();
    Label(world, "StartText", startRect, {0.5f, 0.5f}, {0.0f, 0.0f}, {520.0f, 150.0f}, "Start race", 70.0f);

    // The controllers.
    GameObject& profileObject = world.CreateObject("Player");
    Player& player = profileObject.AddComponent<Player>();
    scene.player = &player;

    GameObject& gameObject = world.CreateObject("GameManager");
    gameObject.SetActive(false);  // enabled once its references are set
    GameManager& game = gameObject.AddComponent<GameManager>();
    game.player = &player;
    game.joystick = &joystick;
    game.pages[static_cast<std::size_t>(GameManager::PageState::StartMenu)] = &menu.GetGameObject();
    game.pages[static_cast<std::size_t>(GameManager::PageState::Play)] = &hud.GetGameObject();
    game.pages[static_cast<std::size_t>(GameManager::PageState::LevelWin)] = &results.GetGameObject();
    gameObject.AddComponent<NextRaceOnPress>().game = &game;
    scene.game = &game;

    GameObject& raceObject = world.CreateObject("RaceManager");
    RaceManager& race = raceObject.AddComponent<RaceManager>();
    race.countdownUI = &countdown;
    race.SpaceArea = &area;
    race.positionText = &positionText;
    race.winnersNames = rows;
    race.shopManager.allUnlockablePrefabs = models;
    race.shopManager.playWithMesh = models.front();
    race.spacePlayerPrefab = &playerShip;
    race.spaceAgents.push_back({{Ref<GameObject>(&opponent)}});
    race.joystick = &joystick;
    race.mainCameraFollow = &raceCamera;
    race.startCamera = &startCamera;
    race.boostParticle = &boost;
    race.player = &player;
    race.progressBar = &bar;
    race.playerPositionImage = &playerMarker.GetGameObject();
    race.playerPositionName = &playerMarkerName;
    race.firstPositionImage = &leaderMarker;
    race.CoronaFirstPositionPrefab = &MakeCrownTemplate(world);
    race.dragDownParticle = &dragDown;
    race.dragLeftParticle = &dragLeft;
    race.dragRightParticle = &dragRight;
    race.shortBoostParticle = &shortBoost;
    scene.race = &race;
    scene.countdown = &countdown;
    startButton.OnClick().AddListener(race, [&race] { race.StartRaceFunc(); });

    gameObject.SetActive(true);
    return scene;
}

}  // namespace starlane
