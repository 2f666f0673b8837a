// Builds a GL program from vertex and fragment shader sources; for the 3D renderer and the UI.
// Call with the GL context current.
#pragma once

#include <cstdint>
#include <string_view>

namespace starlane {

class Log;

class ShaderProgram {
public:
    /// The linked program's GL name, or 0 after logging why (`who` opens the message, e.g.
    /// "render" or "ui").
    static std::uint32_t Build(const char* vertexSource, const char* fragmentSource, std::string_view who, Log& log);
};

}  // namespace starlane
