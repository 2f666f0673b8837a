/*
 * Drives the policy subcommand end to end through the command-line fixture and judges it by exit
 * code, by the text on out and err, and by the files left in the temporary folder. Export without
 * a policy argument turns the shipped policy into an ONNX model, and import turns a model back
 * into a policy file, so two of the tests export first and feed that model to import. A model that
 * names no branches comes from the test data, and its branch sizes arrive on the command line.
 */
#include "app/PolicyCommand.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/agents/BinaryReader.h"
#include "engine/agents/PolicyFile.h"
#include "support/CommandLineFixture.h"

namespace starlane {
namespace {

class PolicyCommandTest : public testing::CommandLineFixture {
protected:
    // Runs `starlane --data-dir FOLDER policy ARGS...`.
    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), "policy");
        return CommandLineFixture::Run(std::move(args));
    }

    static std::vector<std::byte> Bytes(const std::filesystem::path& path) {
        std::vector<std::byte> bytes;
        // An empty string from the read means success. A failed read is recorded as a test failure
        // even though the helper still returns, so two unread files comparing equal cannot pass
        // the round trip.
        EXPECT_EQ(ReadFileBytes(path, PolicyFile::MaxFileBytes, bytes), "");
        return bytes;
    }
};

TEST_F(PolicyCommandTest, TheShippedPolicyRoundTripsThroughOnnxByteForByte) {
    const std::string model = (folder / "opponent.onnx").string();
    const std::string back = (folder / "back.policy").string();
    ASSERT_EQ(Run({"export", "--onnx", model}), 0) << err.str();
    EXPECT_EQ(out.str(), "wrote " + model + ": 55 inputs, 16 tanh, 16 tanh, 6 linear, branches 3,3\n");
    ASSERT_EQ(Run({"import", model, "--out", back}), 0) << err.str();
    EXPECT_EQ(Bytes(back), Bytes(std::filesystem::path(STARLANE_ASSETS_DIR) / "policy/opponent.policy"));
}

TEST_F(PolicyCommandTest, RefusalsExitWithTheFileAndTheReasonAndWriteNothing) {
    const std::string model = (folder / "opponent.onnx").string();
    ASSERT_EQ(Run({"export", "--onnx", model}), 0) << err.str();
    std::ofstream(folder / "garbage.onnx") << "not a model";
    const std::string exporterStyle = std::string(STARLANE_TEST_DATA_DIR) + "/onnx/relu-exporter-style.onnx";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::string written = (folder / "out.policy").string();
    // Branches 3,3 and 2,4 both add up to 6 logits, so only the metadata can tell them apart in
    // the second row; in the third, 2 + 5 = 7 does not fit the 6 logits of the output layer.
    const Case cases[] = {
        {{"import", (folder / "garbage.onnx").string(), "--out", written},
         "starlane policy import: ONNX model '" + (folder / "garbage.onnx").string() + "': not an ONNX model"},
        {{"import", model, "--out", written, "--branches", "2,4"},
         "its metadata names the branches 3,3, not the 2,4 of --branches"},
        {{"import", exporterStyle, "--out", written, "--branches", "2,5"},
         "the output layer has 6 logits, the branches 2,5 need 7"},
        {{"export", "--onnx", (folder / "x.onnx").string(), "--policy", (folder / "missing.policy").string()},
         "starlane policy export: policy file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args[1]);
        EXPECT_EQ(Run(c.args), 1);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        // The output paths are shared by the rows, so a file left by one refusal also fails the
        // rows after it.
        EXPECT_FALSE(std::filesystem::exists(written));
        EXPECT_FALSE(std::filesystem::exists(folder / "x.onnx"));
    }
}

TEST_F(PolicyCommandTest, AModelWithoutBranchMetadataTakesTheBranchesGiven) {
    const std::string exporterStyle = std::string(STARLANE_TEST_DATA_DIR) + "/onnx/relu-exporter-style.onnx";
    const std::string written = (folder / "out.policy").string();
    // 2 + 4 matches the model's six logits, so the import succeeds with exit code 0 and only
    // prints a notice about flying the policy.
    ASSERT_EQ(Run({"import", exporterStyle, "--out", written, "--branches", "2,4"}), 0) << err.str();
    EXPECT_NE(out.str().find("branches 2,4"), std::string::npos);
    EXPECT_NE(out.str().find("they cannot fly this policy"), std::string::npos) << out.str();
    const PolicyReadResult read = PolicyFile::Read(written);
    ASSERT_TRUE(read.policy) << read.error;
    EXPECT_EQ(read.policy->Layout().branchSizes, (std::vector<int>{2, 4}));
}

}  // namespace
}  // namespace starlane
