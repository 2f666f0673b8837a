// `starlane policy export|import`: policies in the ONNX exchange format, both ways.
//
//   policy export --onnx OUT [--policy F]       writes the model file F (default: the shipped
//                                               opponents' policy) as an ONNX model
//   policy import IN.onnx --out F [--branches 3,3]
//                                               reads an MLP from an ONNX model into a model file;
//                                               --branches for a model whose metadata names none
//                                               (default 3,3, the opponents' pitch and yaw)
// A refusal throws CLI::RuntimeError with the file and the reason (CommandLine prints it, exit
// status 1); nothing is written then.
#pragma once

#include <CLI/CLI.hpp>

#include <iostream>

namespace starlane {

/// Adds the `policy` subcommand; `out` receives its output and must outlive the parse.
void AddPolicyCommand(CLI::App& app, std::ostream& out = std::cout);

}  // namespace starlane
