/*
 * Passes the first agent-tagged collider to the gadget controller. The gate is marked as used
 * before the call, and also when no controller is set.
 */
#include "game/gadgets/AgentGadgetActivator.h"

#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "game/core/Tags.h"
#include "game/gadgets/GadgetManager.h"
#include "game/ships/SpaceAgent.h"

namespace starlane {

void AgentGadgetActivator::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag(Tags::Agent) || triggered) return;
    triggered = true;
    if (gadgetManger) gadgetManger->AgentGadget(other.GetComponent<SpaceAgent>(), fever);
}

}  // namespace starlane
