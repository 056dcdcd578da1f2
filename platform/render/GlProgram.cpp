/*
 * Turns two shader sources into one linked GL program and answers uniform lookups from a map, so
 * GL is asked for each name once. The constructor compiles both stages and links only if both came
 * out; any failure leaves program_ at 0, the value that valid(), uniform() and the destructor
 * test.
 */
#include "platform/render/GlProgram.h"

#include "platform/core/Log.h"

#include <vector>

namespace platform::render {

std::string GlProgram::header() {
    if (epoxy_is_desktop_gl()) return "#version 330 core\n";
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump "
           "sampler2DArray;\n";
}

GLuint GlProgram::compile(GLenum stage, std::string_view source) {
    // GLSL wants the version line ahead of the code, so the header goes first. The copy also ends
    // in the null that glShaderSource relies on when it is given no lengths, which a string_view
    // does not promise.
    const std::string text = header() + std::string(source);
    const char* data = text.c_str();
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &data, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed byte, so a driver without a message still leaves an empty,
        // terminated string to log.
        std::vector<char> message(static_cast<std::size_t>(length > 0 ? length : 1));
        glGetShaderInfoLog(shader, length, nullptr, message.data());
        log::error("render: the " + name_ + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                   " shader does not compile: " + message.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GlProgram::GlProgram(std::string name, std::string_view vertexSource, std::string_view fragmentSource)
    : name_(std::move(name)) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (vertex && fragment) {
        program_ = glCreateProgram();
        glAttachShader(program_, vertex);
        glAttachShader(program_, fragment);
        glLinkProgram(program_);
        GLint ok = GL_FALSE;
        glGetProgramiv(program_, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            char message[1024] = {};
            glGetProgramInfoLog(program_, sizeof message, nullptr, message);
            log::error("render: the " + name_ + " shaders do not link: " + message);
            glDeleteProgram(program_);
            program_ = 0;
        }
    }
    // Runs after failures too: a linked program no longer needs its shaders, and a stage whose
    // partner failed would otherwise leak.
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
}

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

GLint GlProgram::uniform(std::string_view name) {
    const auto found = uniforms_.find(name);
    if (found != uniforms_.end()) return found->second;
    const GLint location = program_ ? glGetUniformLocation(program_, std::string(name).c_str()) : -1;
    // A name the program lacks is kept too, as -1, so it is not looked up again.
    uniforms_.emplace(std::string(name), location);
    return location;
}

} // namespace platform::render
