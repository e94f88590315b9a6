/*
 * Collects coloured, textured and text quads in memory, then draws them together in one call. Each
 * quad is moved by the batch's current transform as it is added, so a later change of transform
 * touches only later quads. Every vertex carries its mode and parameters, which lets one shader
 * draw flat, image, text and rounded quads in the order they were added. The painter needs Create
 * before Draw, and Draw binds no textures: images must already be on unit 0 and the font on unit
 * 1. The shader's colours are premultiplied, so blending has to suit that.
 */
#include "platform/desktop/ui_batch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace cornered {
namespace {

uint8_t Byte(float value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The attribute locations must match the numbers Create enables. Colours arrive with straight
// alpha and are multiplied by it here, which the fragment shader's premultiplied output relies on.
constexpr const char* UI_VERTEX = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_params;
uniform mat4 u_matrix;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_params;
void main() {
    v_uv = a_uv;
    v_color = vec4(a_color.rgb * a_color.a, a_color.a);
    v_params = a_params;
    gl_Position = u_matrix * vec4(a_position, 1.0);
}
)";

// Modes: 0 flat colour, 1 image (premultiplied), 2 text from the distance field with an
// optional dark rim, 3 rounded rectangle (uv: pixels from the centre; p1 radius, p2/p3 half size).
constexpr const char* UI_FRAGMENT = R"(
in vec2 v_uv;
in vec4 v_color;
in vec4 v_params;
uniform sampler2D u_images;
uniform sampler2D u_font;
out vec4 fragColor;
void main() {
    int mode = int(v_params.x + 0.5);
    if (mode == 1) {
        fragColor = texture(u_images, v_uv) * v_color;
    } else if (mode == 2) {
        // The mode is the same over a whole quad, so the derivative is well defined here.
        float field = texture(u_font, v_uv).r;
        float edge = max(fwidth(field) * 0.75, 0.004);
        float fill = smoothstep(0.5 - edge, 0.5 + edge, field);
        float rimEdge = 0.5 - v_params.y;
        float rim = v_params.y > 0.0 ? smoothstep(rimEdge - edge, rimEdge + edge, field) : 0.0;
        fragColor = v_color * fill + vec4(0.0, 0.0, 0.0, 0.7 * v_color.a) * (rim - rim * fill);
    } else if (mode == 3) {
        vec2 q = abs(v_uv) - vec2(v_params.z, v_params.w) + v_params.y;
        float distance = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_params.y;
        fragColor = v_color * clamp(0.5 - distance, 0.0, 1.0);
    } else {
        fragColor = v_color;
    }
}
)";

}  // namespace

void UiBatch::Clear() {
    // Clearing keeps the vectors' memory, so a batch refilled each frame soon stops allocating.
    // The transform goes back to its default too, so set it again after clearing.
    vertices.clear();
    indices.clear();
    current = Mat4();
}

UiVertex UiBatch::Vertex(float x, float y, float u, float v, const Color& color, Mode mode, float p1, float p2,
                         float p3) const {
    const Vec3 position = current.TransformPoint({x, y, 0.0f});
    UiVertex vertex;
    vertex.x = position.x;
    vertex.y = position.y;
    vertex.z = position.z;
    vertex.u = u;
    vertex.v = v;
    vertex.r = Byte(color.r);
    vertex.g = Byte(color.g);
    vertex.b = Byte(color.b);
    vertex.a = Byte(color.a);
    // Stored as a float to travel with the other parameters. All four corners must hold the same
    // mode, or interpolation would produce another one between them; the shader adds 0.5 before
    // truncating to absorb small errors.
    vertex.mode = static_cast<float>(mode);
    vertex.p1 = p1;
    vertex.p2 = p2;
    vertex.p3 = p3;
    return vertex;
}

void UiBatch::Quad(const std::array<UiVertex, 4>& corners) {
    // Taken before the corners go in, so it is the index of the first one. With 4 vertices present
    // the new indices are 4, 5, 6 and 4, 6, 7; the corners must therefore follow the outline in
    // order.
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), corners.begin(), corners.end());
    for (uint32_t offset : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + offset);
}

void UiBatch::Solid(const PixelRect& r, const Color& color) { VerticalGradient(r, color, color); }

void UiBatch::VerticalGradient(const PixelRect& r, const Color& top, const Color& bottom) {
    // Skipped only when both ends are invisible: a fade from opaque to clear still has to be
    // drawn.
    if (top.a <= 0.0f && bottom.a <= 0.0f) return;
    // The y axis points up, so r.y is the lower edge and takes the bottom colour.
    Quad({Vertex(r.x, r.y, 0, 0, bottom, SOLID), Vertex(r.x + r.width, r.y, 0, 0, bottom, SOLID),
          Vertex(r.x + r.width, r.y + r.height, 0, 0, top, SOLID), Vertex(r.x, r.y + r.height, 0, 0, top, SOLID)});
}

void UiBatch::Rounded(const PixelRect& r, float radius, const Color& color) {
    if (color.a <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
    const float halfWidth = r.width * 0.5f, halfHeight = r.height * 0.5f;
    // A radius beyond half the shorter side would break the shape: 30 on a 100 x 40 rectangle
    // becomes 20, giving round ends.
    const float clamped = std::min({radius, halfWidth, halfHeight});
    // One pixel of margin so the smoothed edge is not cut.
    const float m = 1.0f;
    // The uv values grow by the same margin as the positions, so they still count units from the
    // centre. A 100 x 40 rectangle gets u from -51 to 51; at u = 50 the shader's distance is 0 and
    // coverage one half, and at 50.5 coverage reaches 0.
    Quad({Vertex(r.x - m, r.y - m, -halfWidth - m, -halfHeight - m, color, ROUNDED, clamped, halfWidth, halfHeight),
          Vertex(r.x + r.width + m, r.y - m, halfWidth + m, -halfHeight - m, color, ROUNDED, clamped, halfWidth, halfHeight),
          Vertex(r.x + r.width + m, r.y + r.height + m, halfWidth + m, halfHeight + m, color, ROUNDED, clamped, halfWidth,
                 halfHeight),
          Vertex(r.x - m, r.y + r.height + m, -halfWidth - m, halfHeight + m, color, ROUNDED, clamped, halfWidth,
                 halfHeight)});
}

// Draws the image as a 3 x 3 grid: the corners keep their proportions while the edges and the
// centre stretch to fill the rect.
void UiBatch::Image(const PixelRect& r, const ImageRegion& image, const Color& tint) {
    if (r.width <= 0.0f || r.height <= 0.0f || image.width <= 0 || image.height <= 0) return;
    // Corners keep the size they have when the image is fitted inside the rect.
    const float fit = std::min(r.width / static_cast<float>(image.width), r.height / static_cast<float>(image.height));
    const float borderTexels = 0.25f * static_cast<float>(std::min(image.width, image.height));
    // A 64 x 64 image in a 200 x 32 rect has fit 0.5 and 16 border texels, so the border is 8
    // pixels and the middle column stretches from 32 texels to 184 pixels.
    const float border = std::min({borderTexels * fit, r.width * 0.5f, r.height * 0.5f});
    const float du = (image.u1 - image.u0) * borderTexels / static_cast<float>(image.width);
    const float dv = (image.v1 - image.v0) * borderTexels / static_cast<float>(image.height);
    const std::array<float, 4> xs = {r.x, r.x + border, r.x + r.width - border, r.x + r.width};
    const std::array<float, 4> ys = {r.y, r.y + border, r.y + r.height - border, r.y + r.height};
    const std::array<float, 4> us = {image.u0, image.u0 + du, image.u1 - du, image.u1};
    // The image's top row is at v0.
    const std::array<float, 4> vs = {image.v1, image.v1 - dv, image.v0 + dv, image.v0};
    for (size_t row = 0; row < 3; ++row) {
        for (size_t column = 0; column < 3; ++column) {
            if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) continue;
            Quad({Vertex(xs[column], ys[row], us[column], vs[row], tint, IMAGE),
                  Vertex(xs[column + 1], ys[row], us[column + 1], vs[row], tint, IMAGE),
                  Vertex(xs[column + 1], ys[row + 1], us[column + 1], vs[row + 1], tint, IMAGE),
                  Vertex(xs[column], ys[row + 1], us[column], vs[row + 1], tint, IMAGE)});
        }
    }
}

void UiBatch::Text(const TextLayout& layout, const Color& top, const Color& bottom, float outline) {
    // The gradient runs over the ink of the whole layout, not over each glyph. The lower limit
    // avoids dividing by zero when there is no ink height.
    const float span = std::max(layout.inkTop - layout.inkBottom, 1e-3f);
    // With ink from 0 to 20, an edge at 15 is mixed three quarters of the way to the top colour;
    // edges beyond the ink take the nearer end colour.
    auto colorAt = [&](float y) { return Mix(bottom, top, std::clamp((y - layout.inkBottom) / span, 0.0f, 1.0f)); };
    for (const PlacedGlyph& g : layout.glyphs) {
        const Color low = colorAt(g.bottom), high = colorAt(g.top);
        // The outline travels as p1, which the shader takes off the 0.5 threshold: 0.2 puts the
        // rim's edge at 0.3, and 0 draws no rim.
        Quad({Vertex(g.left, g.bottom, g.u0, g.v1, low, TEXT, outline),
              Vertex(g.right, g.bottom, g.u1, g.v1, low, TEXT, outline),
              Vertex(g.right, g.top, g.u1, g.v0, high, TEXT, outline),
              Vertex(g.left, g.top, g.u0, g.v0, high, TEXT, outline)});
    }
}

bool UiPainter::Create(bool openGlEs) {
    if (!program.Build("ui", openGlEs, UI_VERTEX, UI_FRAGMENT)) return false;
    // glUniform1i writes to the program in use, so this must come before the sampler units are
    // set.
    program.Use();
    glUniform1i(program.Uniform("u_images"), 0);
    glUniform1i(program.Uniform("u_font"), 1);
    matrixLocation = program.Uniform("u_matrix");
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    vertexBuffer.Create();
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer.Id());
    glGenBuffers(1, &indexBuffer);
    // The vertex array remembers this binding, and each attribute pointer below remembers the
    // vertex buffer bound when it is set. Both buffers must be bound first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    // Normalised, so bytes 0 to 255 reach the shader as 0 to 1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(UiVertex, r)));
    glEnableVertexAttribArray(3);
    // Reads four floats starting at mode, so p1, p2 and p3 must directly follow it in UiVertex.
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, mode)));
    glBindVertexArray(0);
    return true;
}

void UiPainter::Draw(const UiBatch& batch, const Mat4& viewProjection, DrawStats& stats) {
    if (batch.Empty()) return;
    program.Use();
    glUniformMatrix4fv(matrixLocation, 1, GL_FALSE, viewProjection.m.data());
    glBindVertexArray(vertexArray);
    vertexBuffer.Upload(batch.Vertices().data(), batch.Vertices().size() * sizeof(UiVertex));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    const size_t indexBytes = batch.Indices().size() * sizeof(uint32_t);
    // Growing to twice the need leaves room for later frames: 1000 bytes against a capacity of 600
    // makes it 2000.
    if (indexBytes > indexCapacity) indexCapacity = indexBytes * 2;
    // Asking for fresh storage on every draw lets the driver keep the old contents for draws still
    // under way instead of waiting for them.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), batch.Indices().data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.Indices().size()), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    glBindVertexArray(0);
}

}  // namespace cornered
