#pragma once
// A linked GLSL program made from sources written once for GLSL ES 3.00 and GLSL 3.30: the
// version line (and default precisions on ES) is prepended here. Internal to engine/render:
// the scene passes and the overlay build their programs with it.

#include <string>
#include <string_view>
#include <unordered_map>

#include <epoxy/gl.h>

namespace rg::gl {

class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    /// Compiles and links; false with `error` naming the program and the compiler's message.
    /// `defines` (e.g. "#define TEXTURED 1\n") goes into both stages after the version line,
    /// so one source makes several variants.
    bool build(std::string_view name, const char* vertex, const char* fragment, bool gles, std::string& error,
               const char* defines = "");
    void use() const { glUseProgram(id_); }
    /// Location of a uniform, or -1 (an unused uniform is optimised away: not an error).
    GLint uniform(const char* name);
    GLuint id() const { return id_; }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace rg::gl
