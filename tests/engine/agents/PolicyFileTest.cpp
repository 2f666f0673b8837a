/*
 * Checks that a policy survives writing and reading bit for bit, and that bytes which are
 * malformed or do not suit the agent are refused with a message naming the cause. Policies come
 * from seeded generators, so a failure repeats. Most refusal cases serialise a model that fits,
 * damage its bytes at known offsets and pass it through a temporary file to the reader, while the
 * prefix test hands bytes straight to the parser. The error texts are checked too, so rewording
 * one means changing the strings here.
 */
#include "engine/agents/PolicyFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace starlane {
namespace {

const std::vector<int> ShipBranches{3, 3};

// Weights, offsets and scales are drawn in that order from one generator, so the same seed and
// shape give the same policy. Filling the offsets and scales makes a reader that dropped them fail
// the byte comparison of the round trip.
Policy RandomPolicy(int inputs, std::vector<int> branches, std::uint64_t seed) {
    Policy policy(PolicyLayout::Dense(inputs, {8}, Activation::Tanh, branches));
    AgentRandom random(seed);
    policy.Initialise(random, 1.0f);
    for (float& value : policy.InputOffset()) value = random.Normal();
    for (float& value : policy.InputScale()) value = random.Uniform01() + 0.5f;
    return policy;
}

// The refusal cases reuse one path, so the old content must go before a shorter file is written.
// The stream closes on return, which puts the bytes in place before the reader opens the file.
void WriteBytes(const std::filesystem::path& path, const std::vector<std::byte>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Writes the lowest byte first, as in 4096 becoming 00 10 00 00. It overwrites in place and never
// grows the vector, so at + 4 must not exceed its size.
void PutU32(std::vector<std::byte>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::byte>(value >> (8 * i));
}

TEST(PolicyFile, RoundTripKeepsEveryBitAndDecision) {
    testing::TempFolder folder;
    const Policy original = RandomPolicy(55, ShipBranches, 1);
    const std::filesystem::path path = folder / "roundtrip.policy";
    ASSERT_EQ(PolicyFile::Write(original, path), "");
    EXPECT_FALSE(std::filesystem::exists(folder / "roundtrip.policy.tmp"));
    const PolicyReadResult read = PolicyFile::Read(path, 55, ShipBranches);
    ASSERT_TRUE(read.policy) << read.error;
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.policy->Layout(), original.Layout());
    // Comparing serialised bytes also covers the offsets and scales, and is stricter than
    // comparing floats, where 0 equals -0.
    EXPECT_EQ(PolicyFile::Serialise(*read.policy), PolicyFile::Serialise(original));
    // The header takes 48 bytes. The floats are 55 offsets, 55 scales and 440 + 8 + 48 + 6 = 502
    // parameters, which makes 2496 bytes in all.
    EXPECT_EQ(std::filesystem::file_size(path), 48 + 4 * (2 * 55 + original.Parameters().size()));
}

// Header offsets of a one-hidden-layer model: version 8, inputs 12, layer count 16, layer 0 at 20
// (width) and 24 (activation), layer 1 at 28 and 32, branch count 36, branches 40 and 44, floats from 48.
struct RefusalCase {
    const char* what;
    std::function<std::vector<std::byte>()> bytes;
    // Searched for inside the error, so a case may give just the stable part of a message, as "cut
    // short: " does.
    std::string expected;
};

// Has the very shape the reader asks for, so in an edited case the edit is the sole reason for
// refusal.
std::vector<std::byte> ShipModel() { return PolicyFile::Serialise(RandomPolicy(55, ShipBranches, 2)); }

std::vector<std::byte> Edited(const std::function<void(std::vector<std::byte>&)>& edit) {
    std::vector<std::byte> bytes = ShipModel();
    edit(bytes);
    return bytes;
}

TEST(PolicyFile, RefusesFilesThatDoNotFitOrAreMalformed) {
    testing::TempFolder folder;
    const RefusalCase cases[] = {
        {"fewer observations", [] { return PolicyFile::Serialise(RandomPolicy(54, ShipBranches, 3)); },
         "observation size 54 does not match the agent's 55"},
        {"one branch", [] { return PolicyFile::Serialise(RandomPolicy(55, {3}, 3)); },
         "branch count 1 does not match the agent's 2"},
        {"wider branch",
         [] {
             // The output layer grows to 7 along with the branches, so the file is consistent in
             // itself and fails just the comparison with the agent. Branches are numbered from 0.
             return PolicyFile::Serialise(RandomPolicy(55, {3, 4}, 3));
         },
         "branch 1 has 4 choices, the agent's has 3"},
        {"empty file", [] { return std::vector<std::byte>{}; }, "not a policy file"},
        {"other magic", [] { return Edited([](auto& b) { b[0] = std::byte{'X'}; }); }, "not a policy file"},
        {"newer version", [] { return Edited([](auto& b) { PutU32(b, 8, 2); }); }, "version 2 is not supported"},
        {"cut in the header", [] { return Edited([](auto& b) { b.resize(30); }); }, "cut short inside the header"},
        {"cut in the weights", [] { return Edited([](auto& b) { b.pop_back(); }); }, "cut short: "},
        {"bytes after the weights", [] { return Edited([](auto& b) { b.push_back(std::byte{0}); }); },
         "1 unexpected bytes after the last weight"},
        {"absurd width", [] { return Edited([](auto& b) { PutU32(b, 20, 0xffffffffu); }); },
         "layer 0 width 4294967295 is outside 1..4096"},
        // Legal counts that would need ~64 MiB of weights: refused from the file size, before allocating.
        {"huge but legal layers",
         [] {
             // Both counts sit on the upper limit of 4096, so the range checks pass. The first
             // layer alone then needs 4096 * 4096 floats of 4 bytes.
             return Edited([](auto& b) {
                 PutU32(b, 12, 4096);
                 PutU32(b, 20, 4096);
             });
         },
         "cut short: "},
        {"absurd layer count", [] { return Edited([](auto& b) { PutU32(b, 16, 1000000); }); },
         "layer count 1000000 is outside 1..16"},
        {"absurd branch count", [] { return Edited([](auto& b) { PutU32(b, 36, 99); }); },
         "branch count 99 is outside 1..16"},
        {"unknown activation", [] { return Edited([](auto& b) { PutU32(b, 24, 9); }); },
         "layer 0 has unknown activation 9"},
        {"squashed output", [] { return Edited([](auto& b) { PutU32(b, 32, 1); }); }, "it must be linear"},
        {"branches and output disagree", [] { return Edited([](auto& b) { PutU32(b, 44, 2); }); },
         "output layer width 6 differs from the branch sizes' sum 5"},
        {"not a number",
         [] {
             // Replaces the last float and keeps the file length, so the size checks pass and the
             // value itself has to be examined.
             return Edited([](auto& b) {
                 const float nan = std::numeric_limits<float>::quiet_NaN();
                 std::memcpy(&b[b.size() - 4], &nan, 4);
             });
         },
         "holds a weight that is not a finite number"},
    };
    const std::filesystem::path path = folder / "refused.policy";
    for (const RefusalCase& c : cases) {
        WriteBytes(path, c.bytes());
        const PolicyReadResult read = PolicyFile::Read(path, 55, ShipBranches);
        EXPECT_FALSE(read.policy) << c.what;
        EXPECT_NE(read.error.find(path.string()), std::string::npos) << c.what << ": " << read.error;
        EXPECT_NE(read.error.find(c.expected), std::string::npos) << c.what << ": " << read.error;
    }

    const PolicyReadResult missing = PolicyFile::Read(folder / "missing.policy", 55, ShipBranches);
    EXPECT_FALSE(missing.policy);
    EXPECT_NE(missing.error.find("missing.policy' is not a readable file"), std::string::npos) << missing.error;
}

TEST(PolicyFile, EveryShorterPrefixIsRefused) {
    const std::vector<std::byte> bytes = PolicyFile::Serialise(RandomPolicy(5, {3, 3}, 4));
    // Covers each cut from 0 to 495 bytes: 48 of header and 4 * (10 + 102) of floats make 496.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        const PolicyReadResult read = PolicyFile::Parse(std::span(bytes).first(length), "prefix");
        EXPECT_FALSE(read.policy) << length << " of " << bytes.size() << " bytes";
        // Searching backwards from position 0 can match just at the start, so this tests that the
        // message begins with the source name.
        EXPECT_EQ(read.error.rfind("policy file 'prefix': ", 0), 0u) << read.error;
    }
    // Without this, a parser that refused everything would pass the loop above.
    EXPECT_TRUE(PolicyFile::Parse(bytes, "whole").policy);
}

}  // namespace
}  // namespace starlane
