// Asks the academy for a decision of the agent on its object every `decisionPeriod` fixed steps,
// counted from the agent's first step after it was enabled (that step decides).
//
// Without a DecisionRequester an agent decides only when it calls RequestDecision().
#pragma once

#include "engine/scene/Component.h"

namespace starlane {

class DecisionRequester : public Component {
public:
    /// Fixed steps from one decision to the next; values below 1 count as 1.
    int decisionPeriod = 1;
    /// Between decisions the action hook gets the last action again each fixed step (true), or
    /// is not called (false).
    bool takeActionsBetweenDecisions = true;
};

}  // namespace starlane
