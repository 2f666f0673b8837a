/*
 * Carries a level's props from JSON text to scene objects in two separate stages. Load reads the
 * file and hands its text to Parse, which checks every entry and returns either a filled
 * TrackProps or an empty optional with an error message. Build later walks the four lists and
 * creates the matching objects. Parsing touches no World, so a file with a bad entry is turned
 * down before anything has been created from it. Helpers report trouble by throwing J::Error,
 * which Parse and Load turn into the message.
 */
#include "game/content/TrackProps.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Animator.h"
#include "game/core/JsonFields.h"
#include "game/props/ExplosionObjects.h"
#include "game/props/OpenDoor.h"
#include "game/props/Rotate.h"
#include "game/props/TutorialHelper.h"

namespace starlane {

namespace {

namespace J = JsonFields;

// How far ahead of a tutorial obstacle its trigger starts the hint (units).
constexpr float LessonLeadUnits = 60.0f;
// How far ahead of a door its trigger opens it (units).
constexpr float DoorLeadUnits = 250.0f;

// Hands back a reference, not a copy, so `doc` must outlive the result. The static empty array
// gives an absent key something lasting to refer to, and callers can loop without a special case.
// A list of exactly MaxEach entries passes; one more is refused.
const J::json& Items(const J::json& doc, const char* key, const std::string& where) {
    static const J::json Empty = J::json::array();
    if (!doc.contains(key)) return Empty;
    const J::json& list = J::List(doc[key], where + key);
    if (list.size() > static_cast<std::size_t>(TrackProps::MaxEach))
        throw J::Error{where + key + ": more than " + std::to_string(TrackProps::MaxEach) + " props"};
    return list;
}

// Names an entry for error messages, counting from zero: "doors" and 0 give "doors[0]", to which
// callers add ".move" and the like.
std::string At(const char* key, std::size_t i) { return std::string(key) + "[" + std::to_string(i) + "]"; }

void Look(GameObject& object, MeshData mesh, const glm::vec4& colour, float glow) {
    object.AddComponent<MeshRenderer>(ShareMesh(std::move(mesh)), Material::Glow(colour, glow));
}

}  // namespace

// Works on a copy because replace_extension changes the path in place. Only the last extension is
// swapped, so a.b.json becomes a.b.props.json.
std::filesystem::path TrackProps::FileFor(const std::filesystem::path& levelFile) {
    std::filesystem::path file = levelFile;
    return file.replace_extension(".props.json");
}

// All or nothing: the first bad entry throws, and the props gathered so far are dropped with it.
// `error` is written only on failure, so a caller should test the optional and not the string.
std::optional<TrackProps> TrackProps::Parse(const std::string& text, const std::string& source, std::string& error) {
    try {
        const J::json doc = J::ParseObject(text);
        // Checked before the lists are read, because Items treats a missing key as an empty list:
        // a misspelt "door" would otherwise just give a level without doors.
        J::OnlyFields(doc, {"tutorial", "doors", "spinners", "flung"}, "");
        TrackProps props;
        const J::json& lessons = Items(doc, "tutorial", "");
        for (std::size_t i = 0; i < lessons.size(); ++i) {
            const std::string at = At("tutorial", i);
            J::OnlyFields(lessons[i], {"gesture", "position", "size"}, at);
            Lesson lesson;
            lesson.gesture = J::Text(J::Field(lessons[i], "gesture", at), at + ".gesture");
            // Build turns this word into flags by comparing it with the same five strings, so a
            // word let through here would leave all the helper's flags false. A new gesture has to
            // be added in both places.
            if (lesson.gesture != "left" && lesson.gesture != "right" && lesson.gesture != "up" &&
                lesson.gesture != "tap" && lesson.gesture != "nothing")
                throw J::Error{at + ".gesture: one of left, right, up, tap, nothing"};
            lesson.position = J::Vector(J::Field(lessons[i], "position", at), at + ".position");
            // Without a size the entry keeps the default from Lesson, 30 by 20 by 4. The optional
            // fields of the other kinds fall back on their structs in the same way.
            if (lessons[i].contains("size")) lesson.size = J::Vector(lessons[i]["size"], at + ".size");
            props.tutorial.push_back(lesson);
        }
        const J::json& doors = Items(doc, "doors", "");
        for (std::size_t i = 0; i < doors.size(); ++i) {
            const std::string at = At("doors", i);
            J::OnlyFields(doors[i], {"position", "size", "move"}, at);
            Door door;
            door.position = J::Vector(J::Field(doors[i], "position", at), at + ".position");
            if (doors[i].contains("size")) door.size = J::Vector(doors[i]["size"], at + ".size");
            // There is no contains check here, unlike for size, so the 60-unit lift in Door does
            // not stand in for a move the file leaves out.
            door.move = J::Vector(J::Field(doors[i], "move", at), at + ".move");
            props.doors.push_back(door);
        }
        const J::json& spinners = Items(doc, "spinners", "");
        for (std::size_t i = 0; i < spinners.size(); ++i) {
            const std::string at = At("spinners", i);
            J::OnlyFields(spinners[i], {"position", "size", "degreesPerSecond"}, at);
            Spinner spinner;
            spinner.position = J::Vector(J::Field(spinners[i], "position", at), at + ".position");
            if (spinners[i].contains("size")) spinner.size = J::Number(spinners[i]["size"], at + ".size");
            if (spinners[i].contains("degreesPerSecond"))
                spinner.degreesPerSecond = J::Vector(spinners[i]["degreesPerSecond"], at + ".degreesPerSecond");
            props.spinners.push_back(spinner);
        }
        const J::json& flung = Items(doc, "flung", "");
        for (std::size_t i = 0; i < flung.size(); ++i) {
            const std::string at = At("flung", i);
            J::OnlyFields(flung[i], {"position", "count", "force"}, at);
            Flung burst;
            burst.position = J::Vector(J::Field(flung[i], "position", at), at + ".position");
            // The upper bound matters because each count becomes that many objects with a body:
            // 200 entries of 50 already make 10,000 pieces.
            if (flung[i].contains("count")) burst.count = J::Integer(flung[i]["count"], 1, 50, at + ".count");
            if (flung[i].contains("force")) burst.force = J::Number(flung[i]["force"], at + ".force");
            props.flung.push_back(burst);
        }
        return props;
    } catch (const J::Error& e) {
        error = source + ": " + e.message;
    }
    return std::nullopt;
}

std::optional<TrackProps> TrackProps::Load(const std::filesystem::path& file, std::string& error) {
    try {
        // Parse deals with its own J::Error, so the catch below is for a failed read, and the file
        // name is put in front of the message just once.
        return Parse(J::ReadFile(file), file.filename().string(), error);
    } catch (const J::Error& e) {
        error = file.filename().string() + ": " + e.message;
    }
    return std::nullopt;
}

// Objects are created without a parent, apart from door leaves, so the positions in the file are
// world positions. Each call adds a new set.
void TrackProps::Build(World& world, const Ref<ui::Animator>& hint) const {
    const glm::vec4 lessonColour(0.3f, 0.9f, 1.0f, 1.0f);
    for (const Lesson& lesson : tutorial) {
        GameObject& obstacle = world.CreateObject("Tutorial-" + lesson.gesture);
        obstacle.GetTransform().SetPosition(lesson.position);
        Look(obstacle, MeshBuilder::Box(lesson.size, lessonColour), lessonColour, 0.6f);
        obstacle.AddComponent<BoxCollider>(lesson.size);
        // A second collider on the same object, serving as a tripwire across the track. Ships fly
        // toward +z, so the negative offset puts it before the obstacle: for an obstacle at z =
        // 500 it spans z = 438 to 442.
        BoxCollider& trigger = obstacle.AddComponent<BoxCollider>(Vec3(200.0f, 200.0f, 4.0f));
        trigger.SetCenter(Vec3(0.0f, 0.0f, -LessonLeadUnits));
        trigger.SetTrigger(true);
        obstacle.SetActive(false);  // flags set before its start
        TutorialHelper& helper = obstacle.AddComponent<TutorialHelper>();
        helper.left = lesson.gesture == "left";
        helper.right = lesson.gesture == "right";
        helper.up = lesson.gesture == "up";
        helper.tap = lesson.gesture == "tap";
        helper.nothing = lesson.gesture == "nothing";
        helper.dedoAnimation = hint;
        // An unset hint must not be dereferenced, so `dedo` is then left as TutorialHelper has it.
        if (hint) helper.dedo = &hint->GetGameObject();
        obstacle.SetActive(true);
    }
    const glm::vec4 doorColour(0.9f, 0.6f, 0.2f, 1.0f);
    for (const Door& door : doors) {
        // The trigger sits on the frame and the mesh and solid collider on the child leaf. Only
        // the leaf is handed over to be moved, so the tripwire stays where it is while the door
        // slides.
        GameObject& frame = world.CreateObject("Door");
        frame.GetTransform().SetPosition(door.position);
        GameObject& leaf = world.CreateObject("DoorLeaf", &frame.GetTransform());
        Look(leaf, MeshBuilder::Box(door.size, doorColour), doorColour, 0.4f);
        leaf.AddComponent<BoxCollider>(door.size);
        BoxCollider& trigger = frame.AddComponent<BoxCollider>(Vec3(200.0f, 200.0f, 4.0f));
        trigger.SetCenter(Vec3(0.0f, 0.0f, -DoorLeadUnits));
        trigger.SetTrigger(true);
        OpenDoor& open = frame.AddComponent<OpenDoor>();
        open.objectToMove = &leaf;
        open.moveVector = door.move;
    }
    const glm::vec4 spinnerColour(0.8f, 0.4f, 1.0f, 1.0f);
    for (const Spinner& spinner : spinners) {
        GameObject& object = world.CreateObject("Spinner");
        object.GetTransform().SetPosition(spinner.position);
        // The tube is 15% of the ring's size, so the default size of 6 gives 0.9. No collider is
        // added here.
        Look(object, MeshBuilder::Torus(spinner.size, spinner.size * 0.15f, spinnerColour), spinnerColour, 0.7f);
        Rotate& rotate = object.AddComponent<Rotate>();
        rotate.directionVector = spinner.degreesPerSecond;
    }
    const glm::vec4 debrisColour(0.6f, 0.55f, 0.5f, 1.0f);
    for (const Flung& burst : flung) {
        for (int i = 0; i < burst.count; ++i) {
            GameObject& piece = world.CreateObject("Flung");
            // Kept inactive until its collider, body and force are in place, so that switching it
            // on starts a complete piece.
            piece.SetActive(false);
            // Pieces are lined up 2 units apart so they do not start inside each other: their
            // spheres are 1.6 across, which leaves a gap of 0.4. With six pieces the last one
            // starts 10 units further on.
            piece.GetTransform().SetPosition(burst.position + Vec3(0.0f, 0.0f, static_cast<float>(i) * 2.0f));
            Look(piece, MeshBuilder::Box(Vec3(1.5f), debrisColour), debrisColour, 0.2f);
            piece.AddComponent<SphereCollider>(0.8f);
            Rigidbody& body = piece.AddComponent<Rigidbody>();
            body.SetUseGravity(false);
            piece.AddComponent<ExplosionObjects>().force = burst.force;
            piece.SetActive(true);  // the burst
        }
    }
}

}  // namespace starlane
