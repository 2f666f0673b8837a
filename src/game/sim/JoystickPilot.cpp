/*
 * Plays a pilot's steering onto the player's joystick as touch events. Each frame, Steer gets a
 * pitch and a yaw from the follow controller or the policy, PilotFinger turns them into a screen
 * point, and the joystick is pressed if needed and dragged there. The finger stays down between
 * frames until Release lifts it.
 */
#include "game/sim/JoystickPilot.h"

#include <cassert>

#include "engine/agents/PolicyFile.h"
#include "engine/onnx/PolicyModelFile.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "game/content/ShipTemplates.h"
#include "game/ships/FollowSteering.h"
#include "game/ships/SpacePlayer.h"

namespace starlane {

namespace {

// Choice 0 is the centre, 1 is full positive and 2 is full negative; other values also give the
// centre.
float ChoiceToAxis(int choice) { return choice == 1 ? 1.0f : (choice == 2 ? -1.0f : 0.0f); }

// Yaw moves along x and pitch along y, with 1 at the rect's edge: on a joystick 200 wide, yaw 1
// lands 100 from the centre.
ui::PointerEventData PilotFinger(const ui::Joystick& joystick, float yaw, float pitch) {
    ui::PointerEventData finger;
    finger.pointerId = JoystickPilot::FingerId;
    if (const ui::RectTransform* rect = joystick.GetComponent<ui::RectTransform>()) {
        const ui::Rect area = rect->ScreenRect();
        finger.position = area.Center() + Vec2(yaw, pitch) * area.Size() * 0.5f;
    }
    return finger;
}

}  // namespace

JoystickPilot::JoystickPilot(Pilot kind, std::shared_ptr<const Policy> decisions)
    : pilot(kind), policy(std::move(decisions)) {
    assert((pilot != Pilot::Policy || policy) && "a policy pilot needs its policy: read it with ReadPolicy");
}

void JoystickPilot::Steer(SpacePlayer& player, ui::Joystick& joystick) {
    if (pilot == Pilot::Idle || !joystick.IsActiveAndEnabled()) return;
    if (!joystick.GetComponent<ui::RectTransform>()) return;
    float yaw = 0.0f;
    float pitch = 0.0f;
    if (pilot == Pilot::Follow) {
        float actions[2] = {0.0f, 0.0f};
        FollowSteering::Steer(player, actions);
        pitch = actions[0];
        yaw = actions[1];
    } else {
        // The sensor is kept between frames, so last frame's observations must go before new ones
        // are added.
        sensor.Clear();
        player.ObserveTrack(sensor);
        policy->Decide(sensor.Values(), choices, workspace);
        pitch = ChoiceToAxis(choices[0]);
        yaw = ChoiceToAxis(choices[1]);
    }
    const ui::PointerEventData finger = PilotFinger(joystick, yaw, pitch);
    if (!joystick.IsHeld()) joystick.OnPointerDown(finger);
    joystick.OnDrag(finger);
}

void JoystickPilot::Release(ui::Joystick& joystick) {
    if (joystick.IsHeld()) joystick.OnPointerUp(PilotFinger(joystick, 0.0f, 0.0f));
}

std::shared_ptr<const Policy> JoystickPilot::ReadPolicy(const std::filesystem::path& policyFile, std::string& error) {
    // Pitch and yaw, three choices each, in the order Steer reads them.
    const int branches[2] = {3, 3};
    PolicyReadResult read = PolicyModelFile::Read(policyFile, ShipTemplates::ObservationCount, branches);
    if (!read.policy) {
        error = read.error;
        return nullptr;
    }
    return std::make_shared<const Policy>(std::move(*read.policy));
}

}  // namespace starlane
