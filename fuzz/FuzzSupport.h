// What the fuzz targets share: a check that stops the run with a finding, and a file of this
// process for the readers that take a path.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace starlane::fuzz {

/// Ends the run as a finding (libFuzzer saves the input) when `condition` is false.
inline void Check(bool condition) {
    if (!condition) std::abort();
}

/// A path in a folder of this process's own under the temp folder (two fuzzers never share it).
inline std::filesystem::path ScratchPath(const std::string& name) {
    static const std::filesystem::path folder = [] {
        std::filesystem::path made =
            std::filesystem::temp_directory_path() / ("starlane-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made);
        return made;
    }();
    return folder / name;
}

/// Writes the fuzzer's input to `path`, replacing what was there.
inline void WriteInput(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Check(static_cast<bool>(out));
}

/// The whole content of `path`.
inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace starlane::fuzz
