/*
 * Compiles a vertex and a fragment shader from shared sources, links them into a program and
 * caches its uniform locations. `build` has to succeed before the program is used or asked for
 * uniforms; when it fails, `error` says which stage or link went wrong and no program is kept.
 */
#include "engine/render/gl/gl_program.hpp"

#include <vector>

namespace rg::gl {

namespace {

constexpr const char* es_prefix = "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                  "precision highp sampler2DShadow;\n";
constexpr const char* desktop_prefix = "#version 330 core\n";

// GLSL wants the version line ahead of other code, so the prefix goes first, then the defines,
// then the source. Returns 0 on failure, with the stage and GL's message in `log`.
GLuint compile(GLenum stage, const char* source, const char* defines, bool gles, std::string& log) {
    GLuint shader = glCreateShader(stage);
    const char* parts[3] = {gles ? es_prefix : desktop_prefix, defines, source};
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // Keeps at least one zero byte, so an empty log still reads as a valid string.
        std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
        glGetShaderInfoLog(shader, length, nullptr, text.data());
        log = std::string(stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + text.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

bool Program::build(std::string_view name, const char* vertex, const char* fragment, bool gles, std::string& error,
                    const char* defines) {
    std::string log;
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, defines, gles, log);
    // Skipped when the vertex stage failed, so `log` keeps that first message.
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragment, defines, gles, log) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        error = "shader \"" + std::string(name) + "\": " + log;
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[1024] = {};
        glGetProgramInfoLog(id_, sizeof text, nullptr, text);
        error = "shader \"" + std::string(name) + "\" does not link: " + text;
        glDeleteProgram(id_);
        // Cleared so the destructor does not delete the same name again.
        id_ = 0;
        return false;
    }
    return true;
}

GLint Program::uniform(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    GLint location = glGetUniformLocation(id_, name);
    // A location of -1 is cached as well, sparing repeated lookups; glUniform calls silently
    // ignore it.
    locations_.emplace(name, location);
    return location;
}

}  // namespace rg::gl
