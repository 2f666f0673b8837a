/*
 * Moves policies between the program's model file and ONNX, one subcommand for each direction.
 * Both callbacks follow the same path: read the input into a policy in memory, stop through Fail
 * on an error text, write the other format and print the layout with Describe. They share one
 * PolicyOptions object, which the parser fills before a callback runs. Import also settles which
 * branch sizes apply, and ends with a note when the result does not match what the opponents use.
 */
#include "app/PolicyCommand.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/agents/PolicyFile.h"
#include "engine/onnx/OnnxPolicyReader.h"
#include "engine/onnx/OnnxPolicyWriter.h"
#include "game/content/ShipTemplates.h"

namespace starlane {

namespace {

// Both callbacks hold this through a shared_ptr, because the parser writes into the fields after
// AddPolicyCommand has returned.
struct PolicyOptions {
    std::string policyFile = ShipTemplates::DefaultPolicyFile().string();
    std::string onnxFile;
    std::string inFile;
    std::string outFile;
    // Stays empty unless --branches is given; import uses that to tell a request from the default.
    std::vector<int> branches;
};

// The opponents' branches: pitch and yaw, three choices each.
const std::vector<int> OpponentBranches = {3, 3};

[[noreturn]] void Fail(const std::string& message) { throw CLI::RuntimeError(message, 1); }

// "55 inputs, 16 tanh, 16 tanh, 6 linear, branches 3,3"
std::string Describe(const PolicyLayout& layout) {
    std::string text = std::to_string(layout.inputCount) + " inputs";
    for (const PolicyLayer& layer : layout.layers) {
        text += ", " + std::to_string(layer.outputCount) + " " + ActivationName(layer.activation);
    }
    return text + ", branches " + OnnxPolicyWriter::BranchSizesText(layout.branchSizes);
}

}  // namespace

void AddPolicyCommand(CLI::App& app, std::ostream& out) {
    auto options = std::make_shared<PolicyOptions>();
    CLI::App* policy = app.add_subcommand("policy", "Converts policies between the model file and ONNX");
    policy->require_subcommand(1);

    CLI::App* exporter = policy->add_subcommand("export", "Writes a model file as an ONNX model");
    exporter->add_option("--onnx", options->onnxFile, "The ONNX model to write")->required();
    exporter->add_option("--policy", options->policyFile, "The model file to export (default: the shipped policy)");
    exporter->callback([options, &out] {
        PolicyReadResult read = PolicyFile::Read(options->policyFile);
        if (!read.policy) Fail(read.error);
        const std::string error = OnnxPolicyWriter::Write(*read.policy, options->onnxFile);
        if (!error.empty()) Fail(error);
        out << "wrote " << options->onnxFile << ": " << Describe(read.policy->Layout()) << '\n';
    });

    CLI::App* importer = policy->add_subcommand("import", "Reads an MLP from an ONNX model into a model file");
    importer->add_option("model", options->inFile, "The ONNX model to read")->required();
    importer->add_option("--out", options->outFile, "The model file to write")->required();
    importer
        ->add_option("--branches", options->branches,
                     "Choices of each action branch, for a model whose metadata names none (default 3,3)")
        ->delimiter(',')
        ->check(CLI::Range(1, PolicyLayout::MaxBranchSize));
    importer->callback([options, &out] {
        // Only an explicit --branches can conflict with the model. Without it 3,3 is passed along
        // as the fallback, and a model whose metadata names other sizes is still imported.
        const bool asked = !options->branches.empty();
        const std::vector<int>& branches = asked ? options->branches : OpponentBranches;
        PolicyReadResult read = OnnxPolicyReader::Read(options->inFile, branches);
        if (!read.policy) Fail(read.error);
        const PolicyLayout& layout = read.policy->Layout();
        // Checked before the write, so a conflict leaves the output path untouched: with
        // --branches 3,3 and metadata naming 5, the lists differ and Fail throws.
        if (asked && layout.branchSizes != options->branches) {
            Fail("ONNX model '" + options->inFile + "': its metadata names the branches " +
                 OnnxPolicyWriter::BranchSizesText(layout.branchSizes) + ", not the " +
                 OnnxPolicyWriter::BranchSizesText(options->branches) + " of --branches");
        }
        const std::string error = PolicyFile::Write(*read.policy, options->outFile);
        if (!error.empty()) Fail(error);
        out << "wrote " << options->outFile << ": " << Describe(layout) << '\n';
        // A mismatch is no failure: the model file is already written and the command still
        // succeeds. CheckFits answers with a text that is empty when the policy fits, and only its
        // emptiness matters here.
        if (!read.policy->CheckFits(ShipTemplates::ObservationCount, OpponentBranches).empty()) {
            out << "note: the opponents take " << ShipTemplates::ObservationCount << " observations and branches "
                << OnnxPolicyWriter::BranchSizesText(OpponentBranches) << "; they cannot fly this policy\n";
        }
    });
}

}  // namespace starlane
