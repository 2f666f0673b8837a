// The pilot's hand on the player's joystick: once a frame while a race runs, Steer() holds the
// joystick the way a finger at that offset from its centre would. `starlane race` and the script
// driver of `starlane play --script` both fly the player's ship with it.
//
// The finger is the joystick's own (OnPointerDown/OnDrag with an id no real finger gets), so the
// pilot never takes part in the pointer routing of taps.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/agents/Policy.h"
#include "engine/agents/VectorSensor.h"
#include "game/sim/Pilot.h"

namespace starlane {

class SpacePlayer;
namespace ui {
class Joystick;
}

class JoystickPilot {
public:
    /// The pilot's finger id; no finger of Input gets it.
    static constexpr int FingerId = 77;

    /// `decisions` is needed (non-null) for Pilot::Policy only.
    JoystickPilot(Pilot kind, std::shared_ptr<const Policy> decisions);

    /// Who flies.
    Pilot Kind() const { return pilot; }
    /// Holds the joystick toward this frame's choice of the pilot; an idle pilot does nothing.
    /// For Pilot::Policy the ship needs its ray sensor set (SpacePlayer::rayPerception).
    void Steer(SpacePlayer& player, ui::Joystick& joystick);
    /// Lifts the pilot's finger from the joystick if it holds it (a pilot that hands over).
    static void Release(ui::Joystick& joystick);

    /// Reads the policy for Pilot::Policy from a model file or an ONNX model (PolicyModelFile);
    /// null with `error` set when it cannot be read or does not fit the ships' observations.
    static std::shared_ptr<const Policy> ReadPolicy(const std::filesystem::path& policyFile, std::string& error);

private:
    Pilot pilot;
    std::shared_ptr<const Policy> policy;
    VectorSensor sensor;
    PolicyWorkspace workspace;
    int choices[2] = {0, 0};
};

}  // namespace starlane
