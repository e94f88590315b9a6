/*
 * Turns shader text into linked programs, uploads textures with their full mip chain, and refills
 * vertex buffers. Build runs both stages through Compile, where 0 stands for failure, and keeps a
 * program id only after a successful link. Ids start at 0 and the destructors skip 0, so an object
 * that was never created makes no GL call when it dies. Everything else here needs a current GL
 * context, including the destruction of a created object.
 */
#include "platform/gl/gl_program.h"

#include <algorithm>
#include <vector>

#include "platform/log.h"

namespace cornered {
namespace {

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
    // GL's log length counts the closing null and is 0 when there is no log; the string then still
    // holds one character, and a size of 0 makes GL write nothing into it.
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
    // The header goes first because GLSL wants #version ahead of all other code, so the bodies
    // must not carry one of their own.
    const std::string header = openGlEs ? ES_HEADER : CORE_HEADER;
    const GLuint vertex = Compile(name, GL_VERTEX_SHADER, header + vertexBody);
    const GLuint fragment = Compile(name, GL_FRAGMENT_SHADER, header + fragmentBody);
    // Both stages are compiled before this test, so one run logs the errors of both; a stage that
    // did compile is deleted here.
    if (vertex == 0 || fragment == 0) {
        if (vertex != 0) glDeleteShader(vertex);
        if (fragment != 0) glDeleteShader(fragment);
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // While attached, a shader is only marked for deletion; GL frees it together with the program.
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
    // Back to 0, so IsValid answers false and the destructor does not delete the id again.
    program = 0;
    return false;
}

GLuint CreateMipmappedTexture(int channels, int width, int height, const uint8_t* texels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // GL's default alignment of 4 would expect padded rows, which the tightly packed one-channel
    // levels 2 or 1 texels wide don't have.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum format = channels == 1 ? GL_RED : GL_RGBA;
    const GLint internal = channels == 1 ? GL_R8 : GL_RGBA8;
    std::vector<uint8_t> level(
        texels, texels + static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels));
    int w = width, h = height;
    // Runs down to 1 x 1, since a mipmapped filter needs the complete chain: 1024 x 1024 makes 11
    // levels.
    for (GLint mip = 0;; ++mip) {
        glTexImage2D(GL_TEXTURE_2D, mip, internal, w, h, 0, format, GL_UNSIGNED_BYTE, level.data());
        if (w == 1 && h == 1) break;
        const int nw = w > 1 ? w / 2 : 1, nh = h > 1 ? h / 2 : 1;
        std::vector<uint8_t> smaller(static_cast<size_t>(nw) * static_cast<size_t>(nh) * static_cast<size_t>(channels));
        for (int y = 0; y < nh; ++y) {
            for (int x = 0; x < nw; ++x) {
                // The clamp matters once a side has shrunk to 1: with w = 1, x0 and x1 are both 0
                // and the one column counts twice.
                const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
                for (int c = 0; c < channels; ++c) {
                    auto at = [&](int px, int py) {
                        return static_cast<int>(
                            level[(static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px)) *
                                      static_cast<size_t>(channels) +
                                  static_cast<size_t>(c)]);
                    };
                    // Adding 2 before dividing by 4 rounds to nearest: 255, 255, 255 and 254 give
                    // 255, not 254.
                    smaller[(static_cast<size_t>(y) * static_cast<size_t>(nw) + static_cast<size_t>(x)) *
                                static_cast<size_t>(channels) +
                            static_cast<size_t>(c)] =
                        static_cast<uint8_t>((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
                }
            }
        }
        level.swap(smaller);
        w = nw;
        h = nh;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

StreamBuffer::~StreamBuffer() {
    if (buffer != 0) glDeleteBuffers(1, &buffer);
}

void StreamBuffer::Create() { glGenBuffers(1, &buffer); }

void StreamBuffer::Upload(const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Growth doubles the request and nothing shrinks it: uploads of 100, 180 and 300 bytes leave
    // capacities of 200, 200 and 600.
    if (bytes > capacity) capacity = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace cornered
