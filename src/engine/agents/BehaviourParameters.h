// What an agent observes, how it acts and who decides for it: a component beside the Agent on the
// same object (templates carry it, so every copy of an agent shares its settings and its policy).
//
// Traps:
// - The policy is shared (std::shared_ptr) by every copy; it is never changed once set, so
//   worlds on other threads may decide with it at the same time.
// - SetPolicy and LoadPolicy refuse a policy whose input count or branches differ from
//   vectorObservationSize and actionSpec; set those first.
// - A policy fills the discrete branches only; continuous values are for heuristic agents (the
//   player's joystick) and stay 0 under a policy.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/agents/Policy.h"
#include "engine/scene/Component.h"

namespace starlane {

/// Who decides for an agent.
enum class BehaviourType {
    /// The policy when one is set, else the agent's heuristic hook.
    Default,
    /// Always the heuristic hook, even when a policy is set.
    HeuristicOnly,
    /// Always the policy; without one the actions stay 0 (reported once on the log).
    PolicyOnly,
};

struct ActionSpec {
    /// Choices of each discrete branch; the action values start with one float per branch
    /// holding the chosen index (0, 1, 2, ...).
    std::vector<int> discreteBranches;
    /// Continuous values after the discrete ones.
    int continuousCount = 0;

    /// Floats in the action values handed to the action hook.
    int Size() const { return static_cast<int>(discreteBranches.size()) + continuousCount; }
};

class BehaviourParameters : public Component {
public:
    /// Agents of one name are trained together (see SceneArena).
    std::string behaviourName = "Behaviour";
    /// Floats the observation hook appends; other counts are padded or cut (with a warning).
    int vectorObservationSize = 0;
    ActionSpec actionSpec;
    BehaviourType behaviourType = BehaviourType::Default;

    /// Sets the policy (null clears it). Returns an error text and keeps the old policy when this
    /// one does not fit the observation size and branches; empty on success.
    std::string SetPolicy(std::shared_ptr<const Policy> newPolicy);
    /// Reads a model file and sets it as the policy; returns the error naming the file and the
    /// mismatch, empty on success (on error the old policy stays).
    std::string LoadPolicy(const std::filesystem::path& path);
    /// The policy, or null.
    const std::shared_ptr<const Policy>& GetPolicy() const { return policy; }
    /// Empty when `candidate` fits this behaviour, else the mismatch.
    std::string Fits(const Policy& candidate) const;

private:
    std::shared_ptr<const Policy> policy;
};

}  // namespace starlane
