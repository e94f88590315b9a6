// Shader programs and vertex buffers for the renderer. Programs are written in GLSL ES 3.00;
// on a desktop GL 3.3 core context only their #version line changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gl/gl.h"

namespace cornered {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure logs the driver's message and answers false.
    bool Build(const std::string& name, bool openGlEs, const char* vertexBody, const char* fragmentBody);
    void Use() const { glUseProgram(program); }
    GLint Uniform(const char* uniformName) const { return glGetUniformLocation(program, uniformName); }
    bool IsValid() const { return program != 0; }

private:
    GLuint program = 0;
};

// One vertex buffer refilled every frame (orphaned first, so the driver never waits for the
// previous frame's draw).
class StreamBuffer {
public:
    StreamBuffer() = default;
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    void Create();
    void Upload(const void* data, size_t bytes);
    GLuint Id() const { return buffer; }

private:
    GLuint buffer = 0;
    size_t capacity = 0;
};

// A texture of 8-bit texels (1 or 4 channels) with its mipmaps, which are averaged on the CPU:
// a software driver makes them far more slowly. Its edges clamp.
GLuint CreateMipmappedTexture(int channels, int width, int height, const uint8_t* texels);

// Draw calls issued in the current frame, for the frame benchmark.
struct DrawStats {
    int drawCalls = 0;
    void Reset() { drawCalls = 0; }
};

}  // namespace cornered
