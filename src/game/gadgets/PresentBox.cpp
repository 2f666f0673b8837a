#include "game/gadgets/PresentBox.h"

#include "engine/scene/World.h"
#include "game/gadgets/GadgetManager.h"

namespace starlane {

void PresentBox::Start() { gadgetManager = GetWorld().FindObjectOfType<GadgetManager>(); }

void PresentBox::Burst() {
    if (!collectParticle) return;
    World& world = GetWorld();
    GameObject& burst =
        world.Instantiate(*collectParticle, GetTransform().Position(), GetTransform().Rotation(), nullptr);
    burst.SetActive(true);
    world.Destroy(burst, BurstSeconds);
}

void PresentBox::PlayerTrigger() {
    // The box goes at the end of the frame; a second contact before then takes nothing more.
    if (taken) return;
    taken = true;
    Burst();
    if (gadgetManager) gadgetManager->BoxCollected();
    GetWorld().Destroy(GetGameObject());
}

void PresentBox::AgentTrigger() { Burst(); }

}  // namespace starlane
