// A gate at which the first opponent to pass uses a gadget. The track attaches it to one or two
// early gates and sets gadgetManger and fever; the gadget is drawn by the gadget controller
// (always fever mode when `fever` is set). The player's ship passing does not use it up.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace starlane {

class GadgetManager;

class AgentGadgetActivator : public Component {
public:
    /// The gadget controller the activator hands its opponent to.
    Ref<GadgetManager> gadgetManger;
    /// Whether the gadget given here is fever mode.
    bool fever = false;
    /// This gate's gadget is used up.
    bool triggered = false;

    /// An opponent ("agent") entering the gate's trigger gets the gadget, once.
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace starlane
