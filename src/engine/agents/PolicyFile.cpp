/*
 * Converts a Policy to the bytes of a model file and back. Both Read overloads end in Parse, which
 * does the judging of the bytes, while Write saves what Serialise builds in memory. Parse and
 * Serialise handle the fields in the same order, so a change to one needs the same change in the
 * other and a new Version. Failures come back as text in the result.
 */
#include "engine/agents/PolicyFile.h"

#include <cmath>
#include <utility>

#include "engine/agents/BinaryReader.h"
#include "engine/agents/BinaryWriter.h"

namespace starlane {

namespace {

// Pairs an empty policy with the error text, so a refused result cannot carry a half-read policy.
PolicyReadResult Refuse(std::string_view name, const std::string& why) {
    return {std::nullopt, "policy file '" + std::string(name) + "': " + why};
}

// One NaN or infinity fails the whole span; an empty span passes.
bool AllFinite(std::span<const float> values) {
    for (float value : values) {
        if (!std::isfinite(value)) return false;
    }
    return true;
}

}  // namespace

PolicyReadResult PolicyFile::Read(const std::filesystem::path& path) {
    std::vector<std::byte> bytes;
    const std::string error = ReadFileBytes(path, MaxFileBytes, bytes);
    if (!error.empty()) return {std::nullopt, "policy file " + error};
    return Parse(bytes, path.string());
}

PolicyReadResult PolicyFile::Read(const std::filesystem::path& path, int observationCount,
                                  std::span<const int> branchSizes) {
    // CheckFits needs a policy to ask, so a failed read is returned first, with its own error
    // unchanged.
    PolicyReadResult result = Read(path);
    if (!result.policy) return result;
    const std::string mismatch = result.policy->CheckFits(observationCount, branchSizes);
    if (!mismatch.empty()) return Refuse(path.string(), mismatch);
    return result;
}

PolicyReadResult PolicyFile::Parse(std::span<const std::byte> bytes, std::string_view name) {
    BinaryReader reader(bytes);
    // Magic is a nine-char array because of its terminating zero; only the first eight characters
    // are in the file.
    if (!reader.Expect(std::span<const char>(Magic, 8))) return Refuse(name, "not a policy file (no SLPOLICY magic)");
    const std::uint32_t version = reader.U32();
    // The version is judged only if it was really read. A file that ends right after the magic is
    // thus reported as cut short below, not as having a wrong version.
    if (reader.Ok() && version != Version) {
        return Refuse(name, "version " + std::to_string(version) + " is not supported (this build reads " +
                                std::to_string(Version) + ")");
    }

    // Each count is checked against its limit before it sizes anything.
    PolicyLayout layout;
    const std::uint32_t inputs = reader.U32();
    const std::uint32_t layerCount = reader.U32();
    if (!reader.Ok()) return Refuse(name, "cut short inside the header");
    // The comparison is made unsigned, before the cast to int, so a huge count such as 4294967295
    // is refused instead of turning into -1.
    if (inputs < 1 || inputs > static_cast<std::uint32_t>(PolicyLayout::MaxInputs)) {
        return Refuse(name, "input count " + std::to_string(inputs) + " is outside 1.." +
                                std::to_string(PolicyLayout::MaxInputs));
    }
    if (layerCount < 1 || layerCount > static_cast<std::uint32_t>(PolicyLayout::MaxLayers)) {
        return Refuse(name, "layer count " + std::to_string(layerCount) + " is outside 1.." +
                                std::to_string(PolicyLayout::MaxLayers));
    }
    layout.inputCount = static_cast<int>(inputs);
    // The loop does not stop when the bytes run out, but layerCount is at most 16 here, so it
    // stays short. The Ok test after the branch count catches the truncation.
    for (std::uint32_t l = 0; l < layerCount; ++l) {
        const std::uint32_t width = reader.U32();
        const std::uint32_t activation = reader.U32();
        // Only the upper limit is tested here, which keeps the cast to int in range. A width of 0
        // passes on to Problem(), which refuses it with the same wording.
        if (width > static_cast<std::uint32_t>(PolicyLayout::MaxLayerWidth)) {
            return Refuse(name, "layer " + std::to_string(l) + " width " + std::to_string(width) + " is outside 1.." +
                                    std::to_string(PolicyLayout::MaxLayerWidth));
        }
        // The enum has a fixed underlying type, so it can hold an unknown code unchanged until
        // Problem() rejects it.
        layout.layers.push_back({static_cast<int>(width), static_cast<Activation>(activation)});
    }
    const std::uint32_t branchCount = reader.U32();
    if (!reader.Ok()) return Refuse(name, "cut short inside the header");
    if (branchCount < 1 || branchCount > static_cast<std::uint32_t>(PolicyLayout::MaxBranches)) {
        return Refuse(name, "branch count " + std::to_string(branchCount) + " is outside 1.." +
                                std::to_string(PolicyLayout::MaxBranches));
    }
    for (std::uint32_t b = 0; b < branchCount; ++b) {
        const std::uint32_t size = reader.U32();
        if (size > static_cast<std::uint32_t>(PolicyLayout::MaxBranchSize)) {
            return Refuse(name, "branch " + std::to_string(b) + " size " + std::to_string(size) + " is outside 1.." +
                                    std::to_string(PolicyLayout::MaxBranchSize));
        }
        layout.branchSizes.push_back(static_cast<int>(size));
    }
    if (!reader.Ok()) return Refuse(name, "cut short inside the header");
    // ParameterCount and the Policy constructor both require a valid layout, so this test has to
    // come before them.
    const std::string problem = layout.Problem();
    if (!problem.empty()) return Refuse(name, problem);

    // Two floats per input for offset and scale, then the parameters. With 3 inputs, layers of 4
    // and 2 and one branch of 2, that is 6 + (12 + 4) + (8 + 2) = 32 floats, or 128 bytes; after
    // the 44-byte header the file must have exactly 172.
    const std::size_t floatCount = 2 * static_cast<std::size_t>(layout.inputCount) + layout.ParameterCount();
    const std::size_t needed = reader.Position() + floatCount * 4;
    if (bytes.size() < needed) {
        return Refuse(
            name, "cut short: " + std::to_string(bytes.size()) + " bytes, the layout needs " + std::to_string(needed));
    }
    if (bytes.size() > needed) {
        return Refuse(name, std::to_string(bytes.size() - needed) + " unexpected bytes after the last weight");
    }

    // The layout is moved away here and must not be used below. The size matched exactly, so the
    // three reads that follow consume the rest of the bytes.
    Policy policy(std::move(layout));
    reader.F32s(policy.InputOffset());
    reader.F32s(policy.InputScale());
    reader.F32s(policy.Parameters());
    if (!AllFinite(policy.InputOffset()) || !AllFinite(policy.InputScale()) || !AllFinite(policy.Parameters())) {
        return Refuse(name, "holds a weight that is not a finite number");
    }
    return {std::move(policy), {}};
}

// The layout is written as it stands, without calling Problem(), so the policy must have been
// built from a valid one for Parse to accept the result.
std::vector<std::byte> PolicyFile::Serialise(const Policy& policy) {
    const PolicyLayout& layout = policy.Layout();
    BinaryWriter writer;
    writer.Text(std::string_view(Magic, 8));
    writer.U32(Version);
    writer.U32(static_cast<std::uint32_t>(layout.inputCount));
    writer.U32(static_cast<std::uint32_t>(layout.layers.size()));
    for (const PolicyLayer& layer : layout.layers) {
        writer.U32(static_cast<std::uint32_t>(layer.outputCount));
        writer.U32(static_cast<std::uint32_t>(layer.activation));
    }
    writer.U32(static_cast<std::uint32_t>(layout.branchSizes.size()));
    for (int size : layout.branchSizes) writer.U32(static_cast<std::uint32_t>(size));
    writer.F32s(policy.InputOffset());
    writer.F32s(policy.InputScale());
    writer.F32s(policy.Parameters());
    return writer.Take();
}

std::string PolicyFile::Write(const Policy& policy, const std::filesystem::path& path) {
    const std::string error = WriteFileBytes(path, Serialise(policy));
    if (!error.empty()) return "policy file '" + path.string() + "': " + error;
    return {};
}

}  // namespace starlane
