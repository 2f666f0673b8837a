// An animation controller on an object: it plays the clip of its current state on the object's
// own Transform (local position, scale, Euler angles) and, where the object has them, on its
// Graphic's colour and its Image's fill; between keys the values are interpolated linearly.
// Each frame, before sampling, the first transition (in file order) that leaves the current state
// (or any state) for another and whose parameters all hold is taken; the new clip starts at 0.
//
// Traps:
// - Without a controller the component does nothing. A parameter not in the controller is
//   refused (logged once per name) and reads false.
// - A clip that does not loop holds its last key.
// - There is one layer: Play() restarts it, and OnEnable() puts it back on the entry state at 0.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/scene/Component.h"
#include "engine/ui/AnimatorController.h"

namespace starlane::ui {

class Animator : public Component {
public:
    /// The controller shared by every object that plays it.
    std::shared_ptr<const AnimatorController> controller;

    /// Sets a boolean parameter; an unknown name is logged and ignored.
    void SetBool(const std::string& name, bool value);
    /// A boolean parameter's value (false when unknown or never set).
    bool GetBool(const std::string& name) const;
    /// Name of the current state (empty without a controller).
    std::string CurrentState() const;
    /// Seconds since the current state was entered.
    float StateSeconds() const { return seconds; }
    /// The entry state's name (the controller's first state; empty without a controller).
    std::string DefaultState() const;
    /// Restarts `state` at `normalisedTime` x its clip's length (a share in [0, 1], clamped) and
    /// shows that pose at once; an unknown state is logged and ignored.
    void Play(const std::string& state, float normalisedTime = 0.0f);

    void OnEnable() override;
    void Update() override;

private:
    void Sample();

    int state = 0;
    float seconds = 0.0f;
    std::unordered_map<std::string, bool> values;
    std::set<std::string> refused;
};

}  // namespace starlane::ui
