/*
 * Builds shader programs for either GL flavour from version-free shader bodies, and keeps a vertex
 * buffer for data that changes often. Build puts the matching header before both bodies, compiles
 * and links them, and logs the driver's message on failure. All of it, destructors included, needs
 * a current GL context.
 */
#include "platform/desktop/gl_program.h"

#include "platform/log.h"

namespace cornered {
namespace {

// The #version line must come first in a shader, so the bodies must not carry their own. ES
// fragment shaders have no default float precision, which this header supplies.
constexpr const char* ES_HEADER = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
constexpr const char* CORE_HEADER = "#version 330 core\n";

GLuint Compile(const std::string& name, GLenum stage, const std::string& source) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string message(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, message.data());
    Log("Shader " + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + " does not compile: " + message);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program != 0) glDeleteProgram(program);
}

bool GlProgram::Build(const std::string& name, bool openGlEs, const char* vertexBody, const char* fragmentBody) {
    const std::string header = openGlEs ? ES_HEADER : CORE_HEADER;
    const GLuint vertex = Compile(name, GL_VERTEX_SHADER, header + vertexBody);
    const GLuint fragment = Compile(name, GL_FRAGMENT_SHADER, header + fragmentBody);
    // Both stages are compiled before this check, so one run logs the errors of both.
    if (vertex == 0 || fragment == 0) {
        if (vertex != 0) glDeleteShader(vertex);
        if (fragment != 0) glDeleteShader(fragment);
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it once the program lets go of it.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return true;
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string message(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, length, nullptr, message.data());
    Log("Shader " + name + " does not link: " + message);
    glDeleteProgram(program);
    // Zero keeps the destructor from deleting the program again.
    program = 0;
    return false;
}

StreamBuffer::~StreamBuffer() {
    if (buffer != 0) glDeleteBuffers(1, &buffer);
}

void StreamBuffer::Create() { glGenBuffers(1, &buffer); }

void StreamBuffer::Upload(const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Grows to twice the need and never shrinks: 100 bytes into an empty buffer reserve 200, 150
    // then fit, and 201 raise it to 402.
    if (bytes > capacity) capacity = bytes * 2;
    // Fresh storage on each upload lets the driver avoid waiting for draws that still read the old
    // contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace cornered
