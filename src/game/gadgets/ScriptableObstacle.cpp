/*
 * Turns JSON text into an obstacle asset, from a file through Load or directly through Parse. Both
 * report a failure the same way: an empty result, with error naming the source and the problem. On
 * success error is left as it was.
 */
#include "game/gadgets/ScriptableObstacle.h"

#include <limits>

#include "game/core/JsonFields.h"

namespace starlane {

std::optional<ScriptableObstacle> ScriptableObstacle::Load(const std::filesystem::path& file, std::string& error) {
    std::string text;
    try {
        text = JsonFields::ReadFile(file);
    } catch (const JsonFields::Error& problem) {
        error = "obstacle asset " + file.string() + ": " + problem.message;
        return std::nullopt;
    }
    return Parse(text, file.string(), error);
}

std::optional<ScriptableObstacle> ScriptableObstacle::Parse(const std::string& text, const std::string& source,
                                                            std::string& error) {
    using namespace JsonFields;
    try {
        const json document = ParseObject(text);
        // A field added to the asset needs its name in this list as well as a read below.
        OnlyFields(document,
                   {"numberOfObstacles", "prefabName", "rotate", "swing", "rotation", "grow", "shrink", "growthBound",
                    "shrinkBound"},
                   "asset");
        // A field the document leaves out keeps its default. A failure halfway drops this local
        // asset, so no partly filled one gets out.
        ScriptableObstacle asset;
        // Zero is allowed: ObstacleSpawner takes it as one copy per spawn point, so 0 with 4
        // points gives 4.
        if (document.contains("numberOfObstacles"))
            asset.numberOfObstacles =
                Integer(document["numberOfObstacles"], 0, std::numeric_limits<int>::max(), "numberOfObstacles");
        if (document.contains("prefabName")) asset.prefabName = Text(document["prefabName"], "prefabName");
        if (document.contains("rotate")) asset.rotate = Bool(document["rotate"], "rotate");
        if (document.contains("swing")) asset.swing = Bool(document["swing"], "swing");
        if (document.contains("rotation")) {
            const json& rotation = List(document["rotation"], "rotation");
            // The index goes into the name passed to Vector, so the third entry is called
            // rotation[2].
            for (std::size_t i = 0; i < rotation.size(); ++i)
                asset.rotation.push_back(Vector(rotation[i], "rotation[" + std::to_string(i) + "]"));
        }
        if (document.contains("grow")) asset.grow = Bool(document["grow"], "grow");
        if (document.contains("shrink")) asset.shrink = Bool(document["shrink"], "shrink");
        if (document.contains("growthBound")) asset.growthBound = Number(document["growthBound"], "growthBound");
        if (document.contains("shrinkBound")) asset.shrinkBound = Number(document["shrinkBound"], "shrinkBound");
        return asset;
    } catch (const JsonFields::Error& problem) {
        error = "obstacle asset " + source + ": " + problem.message;
        return std::nullopt;
    }
}

}  // namespace starlane
