// Marks a gate at which the first opponent to pass uses a gadget. The track attaches it and sets
// its two fields; the behaviour comes with the pickup placement.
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
};

}  // namespace starlane
