// A trail behind a scene object: a ribbon through the places its transform passed.
//
// Updated in its own LateUpdate with the frame's game time. Stop emitting (SetEmitting(false))
// to let it fade; Clear() it when the object jumps (a reset or respawn), or the ribbon would
// join the old place to the new.
#pragma once

#include "engine/render/TrailRibbon.h"
#include "engine/scene/Component.h"

namespace starlane {

class TrailEffect : public Component {
public:
    TrailEffect() = default;
    explicit TrailEffect(const TrailSettings& initialSettings) : ribbon(initialSettings) {}
    TrailEffect(const TrailEffect& other) = default;

    /// Starts or stops leaving points (on by default).
    void SetEmitting(bool on) { ribbon.SetEmitting(on); }
    bool IsEmitting() const { return ribbon.IsEmitting(); }
    /// Removes the whole trail at once.
    void Clear() { ribbon.Clear(); }
    std::size_t PointCount() const { return ribbon.PointCount(); }

    const TrailSettings& Settings() const { return ribbon.Settings(); }
    void SetSettings(const TrailSettings& settings) { ribbon.SetSettings(settings); }
    /// The simulation, for drawing and inspection.
    const TrailRibbon& Ribbon() const { return ribbon; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    TrailRibbon ribbon;
};

}  // namespace starlane
