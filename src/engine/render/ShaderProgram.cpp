/*
 * Compiles a vertex and a fragment shader and links them into one GL program whose name the caller
 * receives. Both stages are compiled before either result is tested, so one attempt logs the
 * errors of both. A failure at any step logs the driver's text, deletes the GL objects made so far
 * and gives 0.
 */
#include "engine/render/ShaderProgram.h"

#include <GLES3/gl3.h>

#include <string>

#include "engine/core/Log.h"

namespace starlane {

namespace {
GLuint Compile(GLenum type, const char* source, std::string_view who, Log& log) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char text[2048] = {};
        glGetShaderInfoLog(shader, sizeof(text), nullptr, text);
        log.Error(std::string(who) + ": shader does not compile: " + text);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

std::uint32_t ShaderProgram::Build(const char* vertexSource, const char* fragmentSource, std::string_view who,
                                   Log& log) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, who, log);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, who, log);
    if (vertex == 0 || fragment == 0) {
        // One of the two may have compiled and must be freed; glDeleteShader ignores 0.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // A shader still attached is only marked for deletion, and GL frees it together with the
    // program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char text[2048] = {};
        glGetProgramInfoLog(program, sizeof(text), nullptr, text);
        log.Error(std::string(who) + ": program does not link: " + text);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace starlane
