/*
 * Builds the gadget side of a race: the missiles, the slot machine button, the counters, the fever
 * equipment of the ships, and the placer with its pickups and obstacle packs. GadgetScene::Build
 * is the entry point; it creates the GadgetManager first, and the helpers then fill in its
 * pointers to what they make. Level data becomes templates that are handed to the placer, with the
 * obstacle places worked out from the area's race path, which therefore has to be set beforehand.
 * The ship templates are changed in place, so ships must be copied from them afterwards.
 */
#include "game/content/GadgetScene.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/rig/SplinePath.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/art/GameClips.h"
#include "game/art/ParticlePresets.h"
#include "game/art/PickupMeshes.h"
#include "game/art/RockMeshes.h"
#include "game/content/HudWidgets.h"
#include "game/core/Tags.h"
#include "game/flow/GameManager.h"
#include "game/flow/Player.h"
#include "game/gadgets/FeverMode.h"
#include "game/gadgets/GadgetDetectTouch.h"
#include "game/gadgets/GadgetManager.h"
#include "game/gadgets/Misil.h"
#include "game/gadgets/ObstacleSpawner.h"
#include "game/gadgets/PresentBox.h"
#include "game/gadgets/SpawnDiamondSprite.h"
#include "game/gadgets/SpawnGadgets.h"
#include "game/props/DiamondCollect.h"
#include "game/race/SpaceArea.h"
#include "game/ships/Destructible.h"
#include "game/ships/SpaceAgent.h"
#include "game/ui/BtnPulse.h"

namespace starlane {

namespace {

using ui::Color;
using ui::RectTransform;

const glm::vec4 MisilColour{0.95f, 0.30f, 0.20f, 1.0f};
const glm::vec4 RockColour{0.42f, 0.38f, 0.35f, 1.0f};
const glm::vec4 LooseColour{0.55f, 0.50f, 0.62f, 1.0f};
const Color ButtonColour = Color::FromBytes(16, 20, 40, 230);
const Color WindowColour = Color::FromBytes(240, 240, 250);
const Color CounterColour = Color::FromBytes(16, 20, 40, 200);
// Pieces a rock breaks into and their mass; mass of a loose drifting rock per unit of size.
constexpr int RockPieceCount = 5;
constexpr float RockPieceMassKg = 0.5f;
// A loose rock of size 3 weighs 3 * 2 = 6, so larger ones are harder to push.
constexpr float LooseMassPerSize = 2.0f;
// The reel: one symbol is this many reel units tall while it spins (one wrap of the reel), and
// this many pixels on the canvas.
constexpr float ReelUnit = 0.45f;
constexpr float SymbolPixels = 200.0f;
constexpr int KillIcons = 4;
constexpr int DiamondIcons = 10;

// A counter on the HUD, set every frame: the profile's kills, or its diamonds with those picked
// up in this race until the results' collect banks them (or a loss forfeits them).
class CounterText : public Component {
public:
    Ref<Player> player;
    Ref<ui::Text> text;
    bool kills = false;
    void Update() override {
        // Until both references are set, or once one is gone, the text keeps what it last showed.
        if (!player || !text) return;
        if (kills) {
            text->SetText(std::to_string(player->killcounter));
            return;
        }
        // Without a GameManager in the world the unbanked part counts as 0. With 120 banked coins
        // and 7 diamonds picked up in the race the counter shows 127.
        const GameManager* game = GameManager::Instance(GetWorld());
        text->SetText(std::to_string(player->coins + (game ? game->UnbankedDiamonds() : 0)));
    }
};

// A centred text in `colour` that lets touches through.
ui::Text& Words(World& world, const std::string& name, RectTransform& parent, Vec2 position, Vec2 size,
                const std::string& text, float fontSize, Color colour) {
    ui::Text& label = HudWidgets::Label(world, name, parent, {0.5f, 0.5f}, position, size, text, fontSize);
    label.SetColor(colour);
    return label;
}

// Gives the sound a child object of its own under `parent` and returns the source, so that the
// caller can keep a pointer to it and change settings such as looping.
AudioSource& Sound(World& world, const std::string& name, Transform& parent, GameClip clip) {
    GameObject& object = world.CreateObject(name, &parent);
    return object.AddComponent<AudioSource>(GameClips::Shared(world.GetSystem<AudioSystem>(), clip));
}

// ---- Pickups and obstacle packs ----------------------------------------------------------

GameObject& MakePickup(World& world, const GadgetAssets::Pickup& pickup) {
    GameObject& object = world.CreateTemplate("Pickup-" + pickup.kind);
    // The scale is on the root, so it also applies to the collider, the mesh and the glow below
    // it.
    object.GetTransform().SetLocalScale(Vec3(pickup.scale));
    BoxCollider& trigger = object.AddComponent<BoxCollider>(Vec3(1.2f));
    // A trigger reports contact without pushing, so a ship flies through a pickup and is not
    // stopped by it.
    trigger.SetTrigger(true);
    if (pickup.kind == "present") {
        object.SetTag(Tags::Present);
        object.AddComponent<MeshRenderer>(ShareMesh(PickupMeshes::GiftBox(1.0f, glm::vec4(0.9f, 0.2f, 0.35f, 1.0f),
                                                                          glm::vec4(1.0f, 0.85f, 0.3f, 1.0f))),
                                          Material::LitColour(glm::vec4(1.0f)));
        PresentBox& box = object.AddComponent<PresentBox>();
        box.glowParticle =
            &ParticleEffect::CreateStopped(world, "Glow", object.GetTransform(), ParticlePresets::Pickup());
        // Created stopped, then marked to play on awake, so the glow needs no call from PresentBox
        // to start.
        box.glowParticle->playOnAwake = true;
        // The burst is a separate template and not a child of the present, so it does not depend
        // on the present's own object. Its sound plays on awake, so a copy of the burst is heard
        // without further calls.
        GameObject& burst = world.CreateTemplate("GiftBurst");
        burst.AddComponent<ParticleEffect>(ParticlePresets::Celebration());
        burst.AddComponent<AudioSource>(GameClips::Shared(world.GetSystem<AudioSystem>(), GameClip::Pickup))
            .playOnAwake = true;
        box.collectParticle = &burst;
    } else if (pickup.kind == "diamond") {
        object.SetTag(Tags::Diamond);
        const glm::vec4 cyan(0.35f, 0.9f, 1.0f, 1.0f);
        object.AddComponent<MeshRenderer>(ShareMesh(PickupMeshes::Diamond(1.0f, cyan)), Material::Glow(cyan, 0.5f));
        object.AddComponent<DiamondCollect>();
    } else {
        // This branch is the magnet: ReadPickups lets through only the three kinds, so no test is
        // needed here.
        object.SetTag(Tags::Magnet);
        object.AddComponent<MeshRenderer>(ShareMesh(PickupMeshes::Magnet(1.0f)), Material::LitColour(glm::vec4(1.0f)));
    }
    return object;
}

// Turns a fraction of the track into a point: on a path whose highest position is 8, an `along` of
// 0.25 is evaluated at 2. The offset is then added on the fixed x and y axes and does not turn
// with the direction of the path.
Vec3 TrackPoint(const SplinePath& path, float along, Vec2 offset) {
    return path.EvaluatePosition(along * path.MaxPosition()) + Vec3(offset, 0.0f);
}

// A breakable rock (tag "enemy"), with its broken version, under `parent` (a template).
GameObject& MakeRock(World& world, Transform* parent, std::uint32_t seed, float size) {
    // The broken version gets a template of its own outside the pack, so the pieces are not part
    // of the intact rock. Both are made from the same seed and size, which have to stay in step if
    // one of the calls is changed.
    GameObject& broken = world.CreateTemplate("RockPieces");
    for (MeshPiece& piece : RockMeshes::Pieces(seed, size, RockPieceCount)) {
        GameObject& part = world.CreateObject("Piece", &broken.GetTransform());
        part.GetTransform().SetLocalPosition(piece.offset);
        part.AddComponent<MeshRenderer>(ShareMesh(std::move(piece.mesh)), Material::LitColour(RockColour));
        // The pieces share one collider size, a third of the rock's: a rock of size 6 breaks into
        // pieces with 2.
        part.AddComponent<SphereCollider>(size / 3.0f);
        Rigidbody& body = part.AddComponent<Rigidbody>();
        body.SetMass(RockPieceMassKg);
        // With gravity off and some drag, a piece that is pushed drifts on and slows down where it
        // is, and does not fall.
        body.SetUseGravity(false);
        body.SetDrag(0.5f);
    }
    // With a parent the rock is a fixed part of a pack. With null it is a template of its own,
    // which is what an ObstacleSpawner copies. MakeLoose follows the same rule.
    GameObject& rock = parent ? world.CreateObject("Rock", parent) : world.CreateTemplate("Rock");
    rock.SetTag(Tags::Enemy);
    rock.AddComponent<MeshRenderer>(ShareMesh(RockMeshes::Rock(seed, size)), Material::LitColour(RockColour));
    rock.AddComponent<SphereCollider>(size);
    // Links the intact rock to its pieces; without it Destructible would have no broken version to
    // show.
    rock.AddComponent<Destructible>().destroyedVersion = &broken;
    return rock;
}

// A loose drifting rock: a rigid body that fever mode, missiles and boosts push away.
GameObject& MakeLoose(World& world, Transform* parent, std::uint32_t seed, float size) {
    GameObject& rock = parent ? world.CreateObject("Loose", parent) : world.CreateTemplate("Loose");
    rock.AddComponent<MeshRenderer>(ShareMesh(RockMeshes::Rock(seed, size)), Material::LitColour(LooseColour));
    rock.AddComponent<SphereCollider>(size);
    Rigidbody& body = rock.AddComponent<Rigidbody>();
    body.SetMass(LooseMassPerSize * size);
    body.SetUseGravity(false);
    body.SetDrag(0.2f);
    return rock;
}

// Builds one pack as a template with all its obstacles below it. `seed` is taken by reference and
// goes up by one for each rock, loose rock and field, also across packs: with 3 rocks, 2 loose and
// a start of 101, the rocks get 101 to 103 and the loose ones 104 and 105. Adding a rock to an
// early pack therefore shifts the seeds of everything after it.
GameObject& MakePack(World& world, const GadgetAssets::Pack& pack, const SplinePath& path, std::uint32_t& seed) {
    // Points on the path are stored as local positions under this root, so moving or scaling the
    // root moves the whole pack off its places on the track.
    GameObject& root = world.CreateTemplate("ObstaclePack-" + pack.name);
    for (const GadgetAssets::Spot& spot : pack.rocks)
        MakeRock(world, &root.GetTransform(), seed++, spot.size)
            .GetTransform()
            .SetLocalPosition(TrackPoint(path, spot.along, spot.offset));
    for (const GadgetAssets::Spot& spot : pack.loose)
        MakeLoose(world, &root.GetTransform(), seed++, spot.size)
            .GetTransform()
            .SetLocalPosition(TrackPoint(path, spot.along, spot.offset));
    for (const GadgetAssets::Field& field : pack.fields) {
        GameObject& spawnerObject = world.CreateObject("ObstacleSpawner", &root.GetTransform());
        ObstacleSpawner& spawner = spawnerObject.AddComponent<ObstacleSpawner>();
        // ReadField accepts only "rock" and "loose", so the second branch is always a loose one.
        // One template is made per field, so its copies share one seed and thus one shape.
        spawner.obstacleToSpawn = field.obstacle == "rock" ? &MakeRock(world, nullptr, seed++, field.size)
                                                           : &MakeLoose(world, nullptr, seed++, field.size);
        spawner.obstacleValues = field.values;
        for (const GadgetAssets::Spot& point : field.points) {
            // A spawn point is an empty object that only carries a position. It sits under the
            // spawner, which stays at the root's origin, so the path point can be used unchanged.
            GameObject& at = world.CreateObject("SpawnPoint", &spawnerObject.GetTransform());
            at.GetTransform().SetLocalPosition(TrackPoint(path, point.along, point.offset));
            spawner.spawnPointsObject.emplace_back(&at);
        }
    }
    return root;
}

// ---- HUD ---------------------------------------------------------------------------------

struct ReelSymbol {
    int result;
    const char* glyph;
    const char* word;
    Color colour;
};
// The order matters, because BuildButton picks the spinning tiles by index. Entry 0, FEVER, lands
// at the strip's origin; entry 1 goes one unit above it, and entries 3 and 2 go one and two units
// below.
const ReelSymbol Symbols[4] = {
    {GadgetManager::FeverResult, "\u2605", "FEVER", Color::FromBytes(255, 120, 40)},
    {GadgetManager::DiamondResult, "\u2666", "DIAMOND", Color::FromBytes(60, 200, 255)},
    {GadgetManager::MisilResult, "\u27A4", "MISSILE", Color::FromBytes(235, 60, 60)},
    {GadgetManager::MiniMisilResult, "\u27A4\u27A4", "MINI", Color::FromBytes(170, 90, 255)},
};

// One symbol tile of the reel, centred `y` reel units up the strip.
void AddSymbol(World& world, RectTransform& strip, const ReelSymbol& symbol, float y) {
    // Slightly smaller than a reel unit, which leaves a gap between neighbours: 0.45 * 0.92 =
    // 0.414 units, or 184 pixels once scaled up. The text sizes below are in reel units too, so
    // the glyph's 0.189 comes out at 84 pixels.
    const float tile = ReelUnit * 0.92f;
    ui::Image& back = HudWidgets::Panel(world, std::string("Symbol-") + symbol.word, strip, {0.5f, 0.5f}, {0.0f, y},
                                        {tile, tile}, symbol.colour, "card");
    RectTransform& rect = *back.GetComponent<RectTransform>();
    Words(world, "Glyph", rect, {0.0f, ReelUnit * 0.08f}, {tile, tile * 0.7f}, symbol.glyph, ReelUnit * 0.42f,
          Color::White());
    Words(world, "Word", rect, {0.0f, -ReelUnit * 0.32f}, {tile, tile * 0.3f}, symbol.word, ReelUnit * 0.13f,
          Color::White());
}

// The gadget button with the reel in its window. The strip stands still at a result's reel
// position with that symbol in the window; while it spins it runs through the symbols that sit
// one reel unit apart around its start.
void BuildButton(World& world, RectTransform& canvas, GadgetManager& manager, GadgetDetectTouch& touch) {
    // The button is 260 units square around a window of 200, which leaves a rim of 30 on each
    // side.
    RectTransform& buttonRect = HudWidgets::Element(world, "GadgetButton", canvas, {1.0f, 0.0f}, {-190.0f, 200.0f},
                                                    {SymbolPixels + 60.0f, SymbolPixels + 60.0f});
    ui::Image& face = buttonRect.GetGameObject().AddComponent<ui::Image>("button");
    face.SetColor(ButtonColour);
    ui::Button& button = buttonRect.GetGameObject().AddComponent<ui::Button>();
    button.navigable = false;  // Space and the controller's A tap it (GadgetDetectTouch), not the menu keys
    BtnPulse& pulse = buttonRect.GetGameObject().AddComponent<BtnPulse>();
    pulse.targetObject = &buttonRect.GetGameObject();
    pulse.growthBound = 1.12f;
    pulse.shrinkBound = 0.92f;
    pulse.approachSpeed = 0.01f;
    // Set up but switched off, so the button does not pulse until the component is enabled
    // elsewhere.
    pulse.SetEnabled(false);

    RectTransform& window =
        HudWidgets::Element(world, "ReelWindow", buttonRect, {0.5f, 0.5f}, {0.0f, 0.0f}, {SymbolPixels, SymbolPixels});
    window.GetGameObject().AddComponent<ui::Image>("card").SetColor(WindowColour);
    // The strip is much taller than the window, so the mask is what hides the symbols above and
    // below the current one.
    window.GetGameObject().AddComponent<ui::RectMask>();
    // Reel units to canvas units.
    RectTransform& scale = HudWidgets::Element(world, "ReelScale", window, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    // One reel unit becomes 200 / 0.45, about 444, canvas units. Everything below this element is
    // measured in reel units, so the manager can move the strip without knowing the size in
    // pixels.
    scale.GetTransform().SetLocalScale(Vec3(SymbolPixels / ReelUnit));
    // Kept apart from the scaling element, because this one is moved during a spin while its
    // parent has to stay still. The loop below puts MISSILE at -0.9, MINI at -0.45, FEVER at 0 and
    // DIAMOND at 0.45.
    RectTransform& strip = HudWidgets::Element(world, "SlotMachine", scale, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    // The spin's strip: the reel's y runs from startOfSlot down to endOfSlot and wraps, so the
    // window sees strip y from -startOfSlot - 0.5 to -endOfSlot + 0.5 units (in symbols).
    for (int k = -2; k <= 1; ++k) AddSymbol(world, strip, Symbols[(k + 4) % 4], ReelUnit * static_cast<float>(k));
    // The result stops: the strip at the result's position shows its symbol.
    for (const ReelSymbol& symbol : Symbols) {
        // A strip moved to y shows in the window whatever lies at -y on it, as the two cancel out;
        // hence the minus sign when the tile is placed.
        const float y = GadgetManager::ReelPosition(symbol.result).y;
        // A result that stops at 0 gets no second tile, since the first loop has already put one
        // at the origin.
        if (y != 0.0f) AddSymbol(world, strip, symbol, -y);
    }
    // A child of the button and not of the masked window, because it lies 155 units below the
    // centre, outside the window.
    Words(world, "TapHint", buttonRect, {0.0f, -(SymbolPixels / 2.0f + 55.0f)}, {360.0f, 60.0f}, "TAP!", 44.0f,
          Color::White());

    manager.slotMachine = &strip.GetGameObject();
    // Five steps make one symbol: 0.45 / 5 = 0.09 reel units a step. A step that did not divide
    // the unit evenly would drift against the tiles.
    manager.slotSteps = ReelUnit / 5.0f;
    manager.gadgetActivateBtn = &button;
    touch.gadgetButton = &button;
    // Hidden once everything is wired up. The manager holds the button and can show it when there
    // is a gadget to offer.
    buttonRect.GetGameObject().SetActive(false);
}

// The diamond and kill counters at the top right, and the icons that fly to them. Icons and
// meters share one parent (a point near the top right corner), as the icons need.
void BuildCounters(World& world, RectTransform& canvas, GadgetManager& manager, Player& player, GadgetScene& scene) {
    // A zero-size element that serves as the common origin. With the meter places below, the
    // diamond counter ends up at (-400, -80) from the top right corner and the kill counter at
    // (-150, -80).
    RectTransform& flyers =
        HudWidgets::Element(world, "CounterIcons", canvas, {1.0f, 1.0f}, {-420.0f, -520.0f}, {0.0f, 0.0f});
    auto meter = [&](const std::string& name, Vec2 at, const char* glyph, Color colour, bool kills) -> GameObject& {
        RectTransform& rect = HudWidgets::Element(world, name, flyers, {0.5f, 0.5f}, {0.0f, 0.0f}, {220.0f, 74.0f});
        // Set as a plain local position, so that it can be compared directly with the local
        // position of an icon under the same parent.
        rect.GetTransform().SetLocalPosition(Vec3(at, 0.0f));
        rect.GetGameObject().AddComponent<ui::Image>("card").SetColor(CounterColour);
        // The panel must not take touches, or it would block what lies behind it; its texts
        // already let them through.
        rect.GetGameObject().GetComponent<ui::Image>()->SetRaycastTarget(false);
        Words(world, "Icon", rect, {-70.0f, 0.0f}, {70.0f, 70.0f}, glyph, 52.0f, colour);
        ui::Text& value = Words(world, "Value", rect, {30.0f, 0.0f}, {140.0f, 70.0f}, "0", 48.0f, Color::White());
        CounterText& counter = rect.GetGameObject().AddComponent<CounterText>();
        counter.player = &player;
        counter.text = &value;
        counter.kills = kills;
        return rect.GetGameObject();
    };
    const Color diamondColour = Color::FromBytes(60, 200, 255);
    const Color killColour = Color::FromBytes(255, 90, 70);
    GameObject& diamonds = meter("DiamondCounter", {20.0f, 440.0f}, "\u2666", diamondColour, false);
    GameObject& kills = meter("KillCounter", {270.0f, 440.0f}, "\u2620", killColour, true);
    // Makes one flying icon that starts at the shared origin and knows the meter it belongs to. It
    // is created hidden and waits in the manager's list until it is launched.
    auto icon = [&](const std::string& name, const char* glyph, Color colour, GameObject& target, bool diamond) {
        ui::Text& text = Words(world, name, flyers, {0.0f, 0.0f}, {80.0f, 80.0f}, glyph, 64.0f, colour);
        GameObject& object = text.GetGameObject();
        object.SetActive(false);
        // Only the diamond icons carry the tag; kill icons stay untagged, so code that looks at
        // the tag can tell the two apart.
        if (diamond) object.SetTag(Tags::Diamond);
        object.AddComponent<SpawnDiamondSprite>().meter = &target;
        return Ref<GameObject>(&object);
    };
    // The results page launches ten at once (the collect's bonus); a pickup in the race the first.
    for (int i = 0; i < DiamondIcons; ++i) {
        const std::string name = i == 0 ? "DiamondIcon" : "DiamondIcon" + std::to_string(i);
        manager.coinSpriteToSpawn.push_back(icon(name, "\u2666", diamondColour, diamonds, true));
    }
    // The scene gets the text objects through the counters that update them, so both refer to the
    // same label.
    scene.diamondsText = diamonds.GetComponent<CounterText>()->text;
    scene.killsText = kills.GetComponent<CounterText>()->text;
    scene.killCounter = &kills;
    for (int i = 0; i < KillIcons; ++i)
        manager.killSpriteToSpawn.push_back(icon("KillIcon" + std::to_string(i), "\u2620", killColour, kills, false));
}

}  // namespace

// Adds fever mode to a ship template. It relies on the ship having a SpaceAgent with a feverMode
// object, and leaves the template unchanged when either is missing. `agent` is false for the
// player's ship and true for an opponent's.
void GadgetScene::EquipFever(World& world, GameObject& shipTemplate, bool agent) {
    SpaceAgent* ship = shipTemplate.GetComponent<SpaceAgent>();
    if (!ship || !ship->feverMode) return;
    GameObject& object = *ship->feverMode;
    // Off before the component is added, so the object is not active while its fields are still
    // being filled in.
    object.SetActive(false);
    FeverMode& fever = object.AddComponent<FeverMode>();
    fever.spacePlayer = &shipTemplate;
    fever.agent = agent;
    ParticleSettings aura = ParticlePresets::Celebration();
    fever.feverPsOne = &ParticleEffect::CreateStopped(world, "FeverAura", object.GetTransform(), aura);
    fever.feverPsTwo =
        &ParticleEffect::CreateStopped(world, "FeverSparks", object.GetTransform(), ParticlePresets::Boost());
    // The aura itself: a glowing shell around the ship while the fever lasts.
    GameObject& shell = world.CreateObject("AuraShell", &object.GetTransform());
    shell.AddComponent<MeshRenderer>(ShareMesh(MeshBuilder::Sphere(7.0f, glm::vec4(1.0f))),
                                     Material::Glass(glm::vec4(1.0f, 0.55f, 0.15f, 0.28f)));
    object.SetActive(false);
}

// `assets` may be null: the manager, button, counters and placer are still made, but the placer
// gets no pickups or packs and keeps its own default settings.
GadgetScene GadgetScene::Build(World& world, SpaceArea& area, ui::RectTransform& canvas, Player& player,
                               GameObject& playerTemplate, GameObject& opponentTemplate, const GadgetAssets* assets) {
    GadgetScene scene;
    GameObject& object = world.CreateObject("GadgetManager");
    GadgetManager& manager = object.AddComponent<GadgetManager>();
    // The area needs this link to reach the gadgets of its race.
    area.gadgetManager = &manager;
    // The numbers are length, speed, blast force and blast radius. The large one is twice as long
    // and hits harder and wider (2000 over 30 against 600 over 12), while the mini one is faster,
    // 300 against 250.
    manager.misil = &GadgetScene::MakeMisil(world, "Misil", 4.0f, 250.0f, 2000.0f, 30.0f);
    manager.miniMisil = &GadgetScene::MakeMisil(world, "MiniMisil", 2.0f, 300.0f, 600.0f, 12.0f);
    GameObject& flash = world.CreateTemplate("MiniMisilFire");
    flash.AddComponent<ParticleEffect>(ParticlePresets::Explosion());
    manager.miniMisilFire = &flash;
    manager.PsSlotStarted =
        &ParticleEffect::CreateStopped(world, "SlotStarted", object.GetTransform(), ParticlePresets::Pickup());
    manager.PsSlotEnded =
        &ParticleEffect::CreateStopped(world, "SlotEnded", object.GetTransform(), ParticlePresets::Celebration());
    manager.spinSound = &Sound(world, "SpinSound", object.GetTransform(), GameClip::SlotSpin);
    // The only looping sound here: a spin has no fixed length, so the sound has to be stopped when
    // the reel does.
    manager.spinSound->loop = true;
    manager.resultSound = &Sound(world, "ResultSound", object.GetTransform(), GameClip::SlotResult);
    manager.launchSound = &Sound(world, "LaunchSound", object.GetTransform(), GameClip::Launch);
    manager.feverSound = &Sound(world, "FeverSound", object.GetTransform(), GameClip::Fever);

    GameObject& cameraObject = world.CreateObject("FeverCamera");
    VirtualCamera& camera = cameraObject.AddComponent<VirtualCamera>();
    camera.followOffset = Vec3(0.0f, 14.0f, -40.0f);
    camera.priority = 30;
    // Starts switched off, and the manager gets the pointer to it, so the view is not taken over
    // before a fever.
    cameraObject.SetActive(false);
    manager.feverCamera = &camera;

    EquipFever(world, playerTemplate, false);
    EquipFever(world, opponentTemplate, true);

    GameObject& touchObject = world.CreateObject("GadgetDetectTouch");
    GadgetDetectTouch& touch = touchObject.AddComponent<GadgetDetectTouch>();
    // The button is built after both the manager and the touch detector, because it stores itself
    // in each of them.
    BuildButton(world, canvas, manager, touch);
    BuildCounters(world, canvas, manager, player, scene);

    GameObject& placerObject = world.CreateObject("SpawnGadgets");
    SpawnGadgets& placer = placerObject.AddComponent<SpawnGadgets>();
    if (assets) {
        // Only x comes from the data; the ground height goes to the placer as a setting of its own
        // and not through this position.
        placerObject.GetTransform().SetPosition(Vec3(assets->offsetX, 0.0f, 0.0f));
        placer.spawnOnGround = true;
        placer.groundY = assets->groundY;
        placer.minPerPrefab = assets->minPerPrefab;
        placer.maxPerPrefab = assets->maxPerPrefab;
        placer.minScale = assets->minScale;
        placer.maxScale = assets->maxScale;
        for (const GadgetAssets::Pickup& pickup : assets->pickups)
            placer.prefabs.emplace_back(&MakePickup(world, pickup));
        // A fixed start value gives the rocks the same seeds on every build of the level. It is
        // declared outside the loop so that the packs continue one sequence and do not repeat each
        // other's rocks.
        std::uint32_t seed = 101;
        // Obstacle places are fractions of the path, so without a path the packs are skipped
        // without an error. The pickups above do not need it.
        if (area.racePath) {
            for (const GadgetAssets::Pack& pack : assets->packs)
                placer.ObstaclePack.emplace_back(&MakePack(world, pack, *area.racePath, seed));
        }
    }
    scene.manager = &manager;
    scene.placer = &placer;
    scene.touch = &touch;
    return scene;
}

// Builds a missile template around its local z axis. Note the names: the `speed` argument goes
// into the component's `force`, and the `force` argument into its `explosionForce`.
GameObject& GadgetScene::MakeMisil(World& world, const std::string& name, float length, float speed, float force,
                                   float radius) {
    GameObject& misil = world.CreateTemplate(name);
    misil.SetTag(Tags::Misil);
    Rigidbody& body = misil.AddComponent<Rigidbody>();
    body.SetMass(1.0f);
    body.SetUseGravity(false);
    // Without drag or gravity the missile keeps the motion it is given and does not slow down or
    // sink on the way.
    body.SetDrag(0.0f);
    // The width follows the length: a missile of 4 gets a radius of 0.8. The cone below uses the
    // same two numbers, so the look and the collider change together.
    misil.AddComponent<CapsuleCollider>(length * 0.2f, length, Axis::Z);
    // The mesh sits on a child so that it can be turned without turning the body. The 90 degrees
    // about x bring the cone's y axis onto z, where the capsule lies.
    GameObject& look = world.CreateObject("Look", &misil.GetTransform());
    look.GetTransform().SetLocalEulerAngles(Vec3(90.0f, 0.0f, 0.0f));
    look.AddComponent<MeshRenderer>(ShareMesh(MeshBuilder::Cone(length * 0.2f, length, MisilColour)),
                                    Material::Glow(MisilColour, 0.7f));
    Misil& component = misil.AddComponent<Misil>();
    component.force = speed;
    component.explosionForce = force;
    component.radius = radius;
    component.trail = &ParticleEffect::CreateStopped(world, "Trail", misil.GetTransform(), ParticlePresets::Boost());
    // The trail starts by itself when the missile wakes, whereas the explosion below stays stopped
    // until it is played.
    component.trail->playOnAwake = true;
    component.PsExplosion =
        &ParticleEffect::CreateStopped(world, "Explosion", misil.GetTransform(), ParticlePresets::Explosion());
    component.explosionSound = &Sound(world, "ExplosionSound", misil.GetTransform(), GameClip::Explosion);
    misil.SetActive(false);
    return misil;
}

}  // namespace starlane
