/*
 * Both ways of setting a policy check it against the observation size and discrete branches before
 * the stored pointer is replaced, so a refusal leaves the earlier policy in use.
 */
#include "engine/agents/BehaviourParameters.h"

#include <utility>

#include "engine/agents/PolicyFile.h"

namespace starlane {

std::string BehaviourParameters::Fits(const Policy& candidate) const {
    return candidate.CheckFits(vectorObservationSize, actionSpec.discreteBranches);
}

std::string BehaviourParameters::SetPolicy(std::shared_ptr<const Policy> newPolicy) {
    if (newPolicy) {
        const std::string mismatch = Fits(*newPolicy);
        if (!mismatch.empty()) return "policy for '" + behaviourName + "' refused: " + mismatch;
    }
    policy = std::move(newPolicy);
    return {};
}

std::string BehaviourParameters::LoadPolicy(const std::filesystem::path& path) {
    // The expected sizes go into the read, so a mismatch arrives as its error.
    PolicyReadResult read = PolicyFile::Read(path, vectorObservationSize, actionSpec.discreteBranches);
    if (!read.policy) return read.error;
    policy = std::make_shared<const Policy>(std::move(*read.policy));
    return {};
}

}  // namespace starlane
