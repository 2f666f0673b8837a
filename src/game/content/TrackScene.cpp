/*
 * Turns a LevelData into the objects of a race inside a World, in two steps. Build makes the sky,
 * the track with its path, start points, corridor and rocks, then puts a SpaceArea on the track
 * and gives it the path, the start points and the gate templates; it also sets up a camera behind
 * the grid. PlaceGrid comes second, since it finds the area through the TrackScene that Build
 * returned and puts one ship on each start point.
 */
#include "game/content/TrackScene.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "game/art/RockMeshes.h"
#include "game/art/TrackMeshes.h"
#include "game/content/ShipTemplates.h"
#include "game/core/Tags.h"
#include "game/race/SpaceArea.h"
#include "game/ships/Destructible.h"
#include "game/ships/SpaceAcademy.h"
#include "game/ships/SpaceAgent.h"
#include "game/ui/Skybox.h"

namespace starlane {

namespace {

// Pieces a rock breaks into, and their mass each.
constexpr int RockPieceCount = 6;
constexpr float RockPieceMassKg = 0.5f;

// Makes the part the three gates share: a root whose collider is a trigger, so ships pass through
// it, and an empty child for the look. The child comes back through `visual`, which the next call
// overwrites, so the caller must dress it before making another gate.
GameObject& MakeGateTemplate(World& world, const char* name, const Vec3& size, GameObject*& visual) {
    GameObject& gate = world.CreateTemplate(name);
    BoxCollider& trigger = gate.AddComponent<BoxCollider>(size);
    trigger.SetTrigger(true);
    visual = &world.CreateObject("Visual", &gate.GetTransform());
    return gate;
}

// From this far away (unit: m) gates show their lighter mesh; there a ring is about 12 pixels
// wide at 540x960 and its coarser outline is off by a pixel or so.
constexpr float GateFarDistanceMetres = 80.0f;

// The gate's look: its mesh near the camera and the lighter one from GateFarDistanceMetres on.
void AddGateLook(GameObject& visual, float ring, float thickness, const glm::vec4& colour, float emission) {
    MeshRenderer& look = visual.AddComponent<MeshRenderer>(ShareMesh(TrackMeshes::RingGate(ring, thickness, colour)),
                                                           Material::Glow(colour, emission));
    // Built from the same ring and thickness as the near mesh, so the gate keeps its size when the
    // meshes swap.
    look.farMesh = ShareMesh(TrackMeshes::RingGateFar(ring, thickness, colour));
    look.farDistance = GateFarDistanceMetres;
}

// Makes templates only and hands them to the area; no gate is placed on the path here. Each ring
// takes half the shorter side of its trigger as radius, so a 40 by 30 checkpoint gets 15 and a 16
// by 12 boost gate gets 6.
void BuildGates(World& world, SpaceArea& area, const LevelData& level) {
    const glm::vec4 checkpointColour(level.theme.gateColour, 1.0f);
    const glm::vec4 boostColour(level.theme.boostColour, 1.0f);
    GameObject* visual = nullptr;
    GameObject& checkpoint = MakeGateTemplate(world, "Checkpoint", level.checkpointSize, visual);
    float ring = std::min(level.checkpointSize.x, level.checkpointSize.y) / 2.0f;
    AddGateLook(*visual, ring, 0.6f, checkpointColour, 0.6f);
    GameObject& boost = MakeGateTemplate(world, "BoostGate", level.boostSize, visual);
    ring = std::min(level.boostSize.x, level.boostSize.y) / 2.0f;
    AddGateLook(*visual, ring, 1.0f, boostColour, 1.0f);
    GameObject& finish = MakeGateTemplate(world, "Finish", level.finishSize, visual);
    // The finish is the one gate template that gets a tag here.
    finish.SetTag(Tags::FinishLine);
    visual->AddComponent<MeshRenderer>(ShareMesh(TrackMeshes::FinishArch(level.finishSize.x, level.finishSize.y)),
                                       Material::LitColour(glm::vec4(1.0f)));
    area.checkpointPrefab = &checkpoint;
    area.boostPrefab = &boost;
    area.finishPrefab = &finish;
}

void BuildWalls(World& world, Transform& parent, const LevelData& level) {
    const Material floorMaterial = Material::LitColour(glm::vec4(level.theme.floorColour, 1.0f));
    const Material wallMaterial = Material::Glass(level.theme.wallColour);
    // Every slab shows one unit box scaled on a child of its own: slabs of any size then share
    // one mesh and are drawn in a few instanced calls, not one call each.
    const std::shared_ptr<const MeshData> slab = ShareMesh(MeshBuilder::Box(glm::vec3(1.0f), glm::vec4(1.0f)));
    for (const LevelData::Wall& wall : level.walls) {
        GameObject& object = world.CreateObject("Wall-" + wall.tag, &parent);
        object.SetTag(wall.tag);
        object.GetTransform().SetLocalPosition(wall.center);
        object.GetTransform().SetLocalRotation(Math::Euler(wall.rotation));
        // The collider takes the real size while the wall object itself stays unscaled; the scale
        // goes on the Look child alone. The face is stored unrotated: a left wall has (1, 0, 0),
        // its own +x side, which looks toward the path.
        object.AddComponent<BoxCollider>(wall.size).SetSurfaceFace(wall.face);
        // In the generated corridor Down is the floor, while Bottom marks the lid and the two end
        // caps. Only the floor is opaque; everything else gets glass.
        const bool floor = wall.tag == Tags::Down;
        GameObject& look = world.CreateObject("Look", &object.GetTransform());
        look.GetTransform().SetLocalScale(wall.size);
        look.AddComponent<MeshRenderer>(slab, floor ? floorMaterial : wallMaterial);
    }
}

// Seeds count up from 1 in list order, so reordering the obstacles changes which shape each one
// gets. Pieces and Rock must be given the same seed, which is why it advances only at the end of
// the loop.
void BuildObstacles(World& world, Transform& parent, const LevelData& level) {
    const glm::vec4 rockColour(level.theme.rockColour, 1.0f);
    std::uint32_t seed = 1;
    for (const LevelData::Obstacle& obstacle : level.obstacles) {
        // Each rock needs a template of its own, because its pieces are made from that rock's seed
        // and size.
        GameObject& broken = world.CreateTemplate("RockPieces");
        for (MeshPiece& piece : RockMeshes::Pieces(seed, obstacle.size, RockPieceCount)) {
            GameObject& part = world.CreateObject("Piece", &broken.GetTransform());
            part.GetTransform().SetLocalPosition(piece.offset);
            part.AddComponent<MeshRenderer>(ShareMesh(std::move(piece.mesh)), Material::LitColour(rockColour));
            // A third of the rock's radius, so a rock of size 9 breaks into pieces with spheres of
            // radius 3.
            part.AddComponent<SphereCollider>(obstacle.size / 3.0f);
            Rigidbody& body = part.AddComponent<Rigidbody>();
            // The mass does not follow the rock's size: six pieces always weigh 3 kg together.
            body.SetMass(RockPieceMassKg);
            body.SetUseGravity(false);
            // With gravity off nothing else here would slow the pieces, so drag brings them
            // gradually to rest.
            body.SetDrag(0.5f);
        }
        GameObject& rock = world.CreateObject("Rock", &parent);
        rock.GetTransform().SetLocalPosition(obstacle.position);
        rock.AddComponent<MeshRenderer>(ShareMesh(RockMeshes::Rock(seed, obstacle.size)),
                                        Material::LitColour(rockColour));
        rock.AddComponent<SphereCollider>(obstacle.size);
        rock.AddComponent<Destructible>().destroyedVersion = &broken;
        ++seed;
    }
}

}  // namespace

// The order matters where later steps point at earlier objects: the path and the start points have
// to exist before the area is given them. No ships are created here.
TrackScene TrackScene::Build(World& world, const LevelData& level) {
    TrackScene scene;
    world.CreateObject("Academy").AddComponent<SpaceAcademy>();
    SkyMaterial sky = SkyMaterial::DeepSpace();
    sky.zenithColour = level.theme.skyZenith;
    sky.horizonColour = level.theme.skyHorizon;
    sky.nadirColour = level.theme.skyNadir;
    sky.starDensity = level.theme.starDensity;
    // The level's sky goes up through the sky switch, as the scene enables it.
    GameObject& skyObject = world.CreateObject("Sky");
    skyObject.SetActive(false);
    skyObject.AddComponent<Skybox>().skybox = sky;
    skyObject.SetActive(true);

    GameObject& trackObject = world.CreateObject("Track");
    GameObject& pathObject = world.CreateObject("Path", &trackObject.GetTransform());
    SplinePath& path = pathObject.AddComponent<SplinePath>();
    for (const LevelData::Waypoint& w : level.waypoints) path.waypoints.push_back({w.position, w.roll});
    path.looped = level.looped;
    // PlaceGrid puts a ship on every child of this object, so nothing but start points may be
    // parented to it.
    GameObject& spawns = world.CreateObject("StartPositions", &trackObject.GetTransform());
    for (const Vec3& start : level.startPositions) {
        world.CreateObject("Start", &spawns.GetTransform()).GetTransform().SetLocalPosition(start);
    }
    GameObject& walls = world.CreateObject("Corridor", &trackObject.GetTransform());
    BuildWalls(world, walls.GetTransform(), level);
    GameObject& obstacles = world.CreateObject("Obstacles", &trackObject.GetTransform());
    BuildObstacles(world, obstacles.GetTransform(), level);

    // The area sits on the track's root object, and PlaceGrid later parents the ships to that same
    // object.
    SpaceArea& area = trackObject.AddComponent<SpaceArea>();
    area.racePath = &path;
    area.spawnPointParent = &spawns;
    area.trainingMode = level.trainingMode;
    BuildGates(world, area, level);
    scene.area = &area;

    GameObject& camera = world.CreateObject("GridCamera");
    // Behind and above the last row, looking down the grid toward the first gates.
    float lastRowZ = 0.0f;
    // Ships start at negative z, so the smallest z is the rearmost row. Starting from 0 also
    // covers a level without start points.
    for (const Vec3& start : level.startPositions) lastRowZ = std::min(lastRowZ, start.z);
    // For generated grids, with rows at z = -45 and -70, the camera stands at z = -102 and looks
    // at z = 90, slightly downward from y = 10 to y = -2. The position has to be set first, as
    // LookAt aims from wherever the camera is.
    camera.GetTransform().SetPosition(Vec3(0.0f, 10.0f, lastRowZ - 32.0f));
    camera.GetTransform().LookAt(Vec3(0.0f, -2.0f, lastRowZ + 160.0f));
    camera.AddComponent<Camera>();
    scene.gridCamera = &camera;
    return scene;
}

}  // namespace starlane

namespace starlane {

// Needs a scene returned by Build for the same world, because `scene.area` and its start points
// are used without a check.
void TrackScene::PlaceGrid(World& world, TrackScene& scene) {
    SpaceArea& area = *scene.area;
    GameObject& shipTemplate = ShipTemplates::MakeOpponent(world);
    std::vector<Ref<GameObject>> models = ShipTemplates::MakeModels(world);
    Transform& starts = area.spawnPointParent->GetTransform();
    for (int i = 0; i < starts.ChildCount(); ++i) {
        // Models of different silhouettes and colours side by side.
        shipTemplate.GetComponent<SpaceAgent>()->meshObject = models[static_cast<std::size_t>(i * 7) % models.size()];
        // The model is set on the shared template just before each copy is made, so the order of
        // these two statements decides which ship gets which model. The index moves on by 7 and
        // wraps: ten models would be taken as 0, 7, 4, 1, 8, 5.
        world.Instantiate(shipTemplate, starts.GetChild(i).Position(), Math::Identity(), &area.GetTransform());
    }
    // Called after the loop, when all the ships are already children of the area.
    area.SetSpaceAgents();
}

}  // namespace starlane
