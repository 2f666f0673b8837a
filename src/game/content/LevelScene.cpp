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
#include "engine/ui/Joystick.h"
#include "game/art/GameClips.h"
#include "game/art/ParticlePresets.h"
#include "game/content/GadgetScene.h"
#include "game/content/LevelHud.h"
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
    player.coolParticles.emplace_back(
        &Effect(world, "Celebration", ship.GetTransform(), ParticlePresets::Celebration()));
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
    ParticleEffect& boost = Effect(world, "Boost", parent, ParticlePresets::Boost());
    ParticleEffect& shortBoost = Effect(world, "ShortBoost", parent, ParticlePresets::Boost());
    ParticleEffect& dragDown = Effect(world, "DragDown", parent, ParticlePresets::DragSparks());
    ParticleEffect& dragLeft = Effect(world, "DragLeft", parent, ParticlePresets::DragSparks());
    ParticleEffect& dragRight = Effect(world, "DragRight", parent, ParticlePresets::DragSparks());
    return {boost, shortBoost, dragDown, dragLeft, dragRight};
}

// The screen controller with its pages and the next-race key. Left inactive, as its creation
// step loads the profile and shows the start menu: the caller enables it once the scene is wired.
GameManager& BuildGameManager(World& world, Player& player, const LevelHud& hud) {
    GameObject& object = world.CreateObject("GameManager");
    object.SetActive(false);
    GameManager& game = object.AddComponent<GameManager>();
    game.player = &player;
    game.joystick = &hud.joystick;
    game.pages[static_cast<std::size_t>(GameManager::PageState::StartMenu)] = &hud.menu.page.GetGameObject();
    game.pages[static_cast<std::size_t>(GameManager::PageState::Play)] = &hud.race.page.GetGameObject();
    game.pages[static_cast<std::size_t>(GameManager::PageState::LevelWin)] = &hud.results.page.GetGameObject();
    object.AddComponent<NextRaceOnPress>().game = &game;
    return game;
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
    return race;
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
    BuildPersistentObjects(world, namesText);
    LevelScene scene;
    scene.track = TrackScene::Build(world, level);
    const ShipSet ships = BuildShips(world);
    const Cameras cameras = BuildCameras(world, *scene.track.gridCamera);
    const PlayerEffects effects = BuildPlayerEffects(world);
    const LevelHud hud = LevelHud::Build(world, level.name);

    Player& player = world.CreateObject("Player").AddComponent<Player>();
    GameManager& game = BuildGameManager(world, player, hud);
    RaceManager& race = BuildRaceManager(world, *scene.track.area, ships, cameras, effects, hud, player);
    std::string assetError;
    const std::optional<GadgetAssets> assets = GadgetAssets::LoadDefault(assetError);
    if (!assets) world.GetLog().Error("the race runs without pickups or obstacle packs: " + assetError);
    scene.gadgets = GadgetScene::Build(world, *scene.track.area, hud.canvas, player, ships.player, ships.opponent,
                                       assets ? &*assets : nullptr);
    race.gadgetManager = scene.gadgets.manager;
    game.gadgetManger = scene.gadgets.manager;
    hud.menu.startButton.OnClick().AddListener(race, [&race] { race.StartRaceFunc(); });
    game.GetGameObject().SetActive(true);

    scene.race = &race;
    scene.game = &game;
    scene.player = &player;
    scene.countdown = &hud.countdown;
    scene.opponentTemplate = &ships.opponent;
    scene.playerTemplate = &ships.player;
    return scene;
}

}  // namespace starlane
