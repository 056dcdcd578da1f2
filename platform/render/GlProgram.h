#pragma once
/// One linked shader program and its uniforms by name. The sources leave out the version line:
/// the program puts the one of the context in front ("#version 330 core" on the desktop, "#version
/// 300 es" on phones), so the same shaders serve both.
///
/// Limits: needs a current GL context for its whole life; compile and link errors are logged
/// with the shader's name and leave the program unusable (`valid()` false), never abort.

#include <epoxy/gl.h>
#include <map>
#include <string>
#include <string_view>

namespace platform::render {

class GlProgram {
public:
    GlProgram(std::string name, std::string_view vertexSource, std::string_view fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool valid() const { return program_ != 0; }
    GLuint id() const { return program_; }
    /// -1 for a uniform the program does not use (GL then ignores the writes).
    GLint uniform(std::string_view name);

    /// The version and precision lines for the context in use.
    static std::string header();

private:
    GLuint compile(GLenum stage, std::string_view source);

    std::string name_;
    GLuint program_ = 0;
    std::map<std::string, GLint, std::less<>> uniforms_;
};

} // namespace platform::render
