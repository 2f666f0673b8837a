// The props of a level, from its props file (assets/levels/<level>.props.json), and the builder
// that puts them on the track.
//
// JSON, every list optional, lengths in world units:
//   tutorial  [{"gesture": "left"|"right"|"up"|"tap"|"nothing", "position": [x, y, z],
//               "size": [x, y, z]}]            a TutorialHelper obstacle, its trigger 60 ahead
//   doors     [{"position": [x, y, z], "size": [x, y, z], "move": [x, y, z]}]
//                                              an OpenDoor: a leaf that slides by `move` once a
//                                              ship comes within 250 of it
//   spinners  [{"position": [x, y, z], "size": s, "degreesPerSecond": [x, y, z]}]   a Rotate
//   flung     [{"position": [x, y, z], "count": n, "force": f}]   n ExplosionObjects debris
// Unknown keys and bad values are refused with the file and the place
// (`tutorial.props.json: doors[0].move: expected 3 numbers`).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"

namespace starlane {

class World;
namespace ui {
class Animator;
}

struct TrackProps {
    struct Lesson {
        std::string gesture;
        Vec3 position{0.0f};
        Vec3 size{30.0f, 20.0f, 4.0f};
    };
    struct Door {
        Vec3 position{0.0f};
        Vec3 size{60.0f, 50.0f, 4.0f};
        Vec3 move{0.0f, 60.0f, 0.0f};
    };
    struct Spinner {
        Vec3 position{0.0f};
        float size = 6.0f;
        Vec3 degreesPerSecond{0.0f, 90.0f, 0.0f};
    };
    struct Flung {
        Vec3 position{0.0f};
        int count = 6;
        float force = 8.0f;
    };

    /// Most props of each kind in a file.
    static constexpr int MaxEach = 200;

    std::vector<Lesson> tutorial;
    std::vector<Door> doors;
    std::vector<Spinner> spinners;
    std::vector<Flung> flung;

    /// The props file beside a level file: level1.json -> level1.props.json.
    static std::filesystem::path FileFor(const std::filesystem::path& levelFile);
    /// Parses props JSON; `source` names it in errors. Never throws.
    static std::optional<TrackProps> Parse(const std::string& text, const std::string& source, std::string& error);
    /// Reads a props file. Never throws.
    static std::optional<TrackProps> Load(const std::filesystem::path& file, std::string& error);

    /// Creates the props in `world`; the tutorial obstacles drive `hint` (may be unset).
    void Build(World& world, const Ref<ui::Animator>& hint) const;
};

}  // namespace starlane
