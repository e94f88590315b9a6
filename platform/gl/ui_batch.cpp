/*
 * Collects flat quads on the CPU and draws them with OpenGL. The drawing methods of UiBatch turn
 * rectangles, images and laid-out text into four corners, which Vertex moves through the current
 * transform and Quad appends, extending the last run when the kind is the same. UiPainter then
 * uploads the whole batch and issues one draw call per run in the order the quads were added.
 * Create has to succeed before Draw is used, and the caller binds the textures. Shaders output
 * premultiplied colour, so the blend state has to suit that.
 */
#include "platform/gl/ui_batch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace cornered {
namespace {

// Clamping comes first because a value outside 0 to 1 would not fit in a byte. Rounding to nearest
// turns 0.5 into 128.
uint8_t Byte(float value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The colour of text at a height, running from `bottom` at the layout's ink bottom to `top`.
Color TextColorAt(const TextLayout& layout, const Color& top, const Color& bottom, float y) {
    // The floor on the span keeps a layout with no ink height from dividing by zero. With ink from
    // 10 to 30, a height of 25 gives 15 / 20, three quarters of the way to the top colour.
    const float span = std::max(layout.inkTop - layout.inkBottom, 1e-3f);
    return Mix(bottom, top, std::clamp((y - layout.inkBottom) / span, 0.0f, 1.0f));
}

// Shared by all the modes. The attribute locations must match the pointers set in
// UiPainter::Create. Colours come in with straight alpha and are premultiplied here, before
// interpolation, so the fragment programs can scale all four channels by one coverage value.
constexpr const char* UI_VERTEX = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec3 a_params;
uniform mat4 u_matrix;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_params;
void main() {
    v_uv = a_uv;
    v_color = vec4(a_color.rgb * a_color.a, a_color.a);
    v_params = a_params;
    gl_Position = u_matrix * vec4(a_position, 1.0);
}
)";

constexpr const char* SOLID_FRAGMENT = R"(
in vec4 v_color;
out vec4 fragColor;
void main() {
    fragColor = v_color;
}
)";

// Premultiplied images from the atlas, tinted.
constexpr const char* IMAGE_FRAGMENT = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_images;
out vec4 fragColor;
void main() {
    fragColor = texture(u_images, v_uv) * v_color;
}
)";

// Glyphs from the distance field, with a dark rim of the share p1 of the edge (none at 0).
constexpr const char* TEXT_FRAGMENT = R"(
in vec2 v_uv;
in vec4 v_color;
in vec3 v_params;
uniform sampler2D u_font;
out vec4 fragColor;
void main() {
    float field = texture(u_font, v_uv).r;
    float edge = max(fwidth(field) * 0.75, 0.004);
    float fill = smoothstep(0.5 - edge, 0.5 + edge, field);
    float rimEdge = 0.5 - v_params.x;
    float rim = v_params.x > 0.0 ? smoothstep(rimEdge - edge, rimEdge + edge, field) : 0.0;
    fragColor = v_color * fill + vec4(0.0, 0.0, 0.0, 0.7 * v_color.a) * (rim - rim * fill);
}
)";

// A rounded rectangle: uv are pixels from its centre, p1 the corner radius, p2/p3 the half size.
constexpr const char* ROUNDED_FRAGMENT = R"(
in vec2 v_uv;
in vec4 v_color;
in vec3 v_params;
out vec4 fragColor;
void main() {
    vec2 q = abs(v_uv) - v_params.yz + v_params.x;
    float distance = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_params.x;
    fragColor = v_color * clamp(0.5 - distance, 0.0, 1.0);
}
)";

// Only the fragment source differs between modes; the vertex layout and the matrix uniform are
// common to them, which lets one vertex array serve every run.
struct ModeProgram {
    const char* name;
    const char* fragment;
};

// In the order of UiBatch::Mode.
constexpr ModeProgram MODE_PROGRAMS[UiBatch::MODE_COUNT] = {{"ui-solid", SOLID_FRAGMENT},
                                                            {"ui-image", IMAGE_FRAGMENT},
                                                            {"ui-text", TEXT_FRAGMENT},
                                                            {"ui-rounded", ROUNDED_FRAGMENT}};

}  // namespace

// Also resets the transform, so a turn left over from the previous contents cannot leak into the
// next ones. Clearing the vectors keeps their storage for refilling.
void UiBatch::Clear() {
    vertices.clear();
    indices.clear();
    runs.clear();
    current = Mat4();
}

// The transform is applied here, on the CPU, so quads with different transforms can share one draw
// call, and a later SetTransform does not affect quads already added. The parameters and uv stay
// untransformed, which lets the rounded shader measure in the rectangle's own pixels even when it
// is turned.
UiVertex UiBatch::Vertex(float x, float y, float u, float v, const Color& color, float p1, float p2, float p3) const {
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
    vertex.p1 = p1;
    vertex.p2 = p2;
    vertex.p3 = p3;
    return vertex;
}

void UiBatch::Quad(Mode mode, const std::array<UiVertex, 4>& corners) {
    // A new run starts at the present index count, so this has to happen before the indices are
    // added. Two solid quads, a text quad and another solid one give three runs, starting at 0, 12
    // and 18; the last is not merged with the first, as that would change the painting order.
    if (runs.empty() || runs.back().mode != mode) runs.push_back({mode, indices.size(), 0});
    runs.back().indexCount += 6;
    // Taken before the corners are inserted, as indices count from the start of the batch and not
    // of the run. The second quad has base 4 and gives 4, 5, 6 and 4, 6, 7, two triangles sharing
    // a diagonal.
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), corners.begin(), corners.end());
    for (uint32_t offset : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + offset);
}

void UiBatch::Solid(const PixelRect& r, const Color& color) { VerticalGradient(r, color, color); }

void UiBatch::VerticalGradient(const PixelRect& r, const Color& top, const Color& bottom) {
    // Skipped only when both ends are invisible; a fade to or from nothing still has to be drawn.
    if (top.a <= 0.0f && bottom.a <= 0.0f) return;
    Quad(SOLID, {Vertex(r.x, r.y, 0, 0, bottom), Vertex(r.x + r.width, r.y, 0, 0, bottom),
                 Vertex(r.x + r.width, r.y + r.height, 0, 0, top), Vertex(r.x, r.y + r.height, 0, 0, top)});
}

void UiBatch::Rounded(const PixelRect& r, float radius, const Color& color) {
    if (color.a <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
    const float halfWidth = r.width * 0.5f, halfHeight = r.height * 0.5f;
    // Callers may pass too large a radius to get fully round ends: 50 on a 100 by 20 rectangle
    // becomes 10. A radius above the half size would break the shader's distance formula.
    const float clamped = std::min({radius, halfWidth, halfHeight});
    // One pixel of margin so the smoothed edge is not cut.
    const float m = 1.0f;
    // The uv run one pixel past the half size, like the positions: a 60 by 20 rectangle gets -31
    // to 31 and -11 to 11. The shader gives half coverage exactly on the edge and none from half a
    // pixel outside it.
    Quad(ROUNDED,
         {Vertex(r.x - m, r.y - m, -halfWidth - m, -halfHeight - m, color, clamped, halfWidth, halfHeight),
          Vertex(r.x + r.width + m, r.y - m, halfWidth + m, -halfHeight - m, color, clamped, halfWidth, halfHeight),
          Vertex(r.x + r.width + m, r.y + r.height + m, halfWidth + m, halfHeight + m, color, clamped, halfWidth,
                 halfHeight),
          Vertex(r.x - m, r.y + r.height + m, -halfWidth - m, halfHeight + m, color, clamped, halfWidth, halfHeight)});
}

void UiBatch::Image(const PixelRect& r, const ImageRegion& image, const Color& tint) {
    // These checks also protect the divisions below, by the rectangle's height and the image's
    // sides.
    if (r.width <= 0.0f || r.height <= 0.0f || image.width <= 0 || image.height <= 0) return;
    // An image shown in its own proportions needs no slicing: one quad, not nine small ones
    // (each triangle has a fixed cost on a software renderer).
    const float stretch = (r.width * static_cast<float>(image.height)) / (r.height * static_cast<float>(image.width));
    // Compares the two aspect ratios. A 64 by 32 image in a 200 by 100 rectangle gives 1 and takes
    // one quad; in a 300 by 100 one it gives 1.5 and is sliced.
    if (std::fabs(stretch - 1.0f) < 0.01f) {
        Quad(IMAGE, {Vertex(r.x, r.y, image.u0, image.v1, tint), Vertex(r.x + r.width, r.y, image.u1, image.v1, tint),
                     Vertex(r.x + r.width, r.y + r.height, image.u1, image.v0, tint),
                     Vertex(r.x, r.y + r.height, image.u0, image.v0, tint)});
        return;
    }
    // Corners keep the size they have when the image is fitted inside the rect.
    const float fit = std::min(r.width / static_cast<float>(image.width), r.height / static_cast<float>(image.height));
    // The border is a quarter of the image's shorter side. A 64 by 64 image in a 300 by 100
    // rectangle has 16 texels of border and a fit of 1.5625, so its corners are 25 pixels and the
    // columns split at 25 and 275.
    const float borderTexels = 0.25f * static_cast<float>(std::min(image.width, image.height));
    const float border = std::min({borderTexels * fit, r.width * 0.5f, r.height * 0.5f});
    // The same border as a share of the region's own uv span, since the image fills only its part
    // of the atlas.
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
            Quad(IMAGE, {Vertex(xs[column], ys[row], us[column], vs[row], tint),
                         Vertex(xs[column + 1], ys[row], us[column + 1], vs[row], tint),
                         Vertex(xs[column + 1], ys[row + 1], us[column + 1], vs[row + 1], tint),
                         Vertex(xs[column], ys[row + 1], us[column], vs[row + 1], tint)});
        }
    }
}

// The gradient spans the whole layout, not each glyph, so lower lines start where upper ones leave
// off. An outline of 0.14 lowers the rim's threshold in the shader from 0.5 to 0.36, growing the
// dark edge outwards while the fill stays the same.
void UiBatch::Text(const TextLayout& layout, const Color& top, const Color& bottom, float outline) {
    auto colorAt = [&](float y) { return TextColorAt(layout, top, bottom, y); };
    for (const PlacedGlyph& g : layout.glyphs) {
        const Color low = colorAt(g.bottom), high = colorAt(g.top);
        Quad(TEXT,
             {Vertex(g.left, g.bottom, g.u0, g.v1, low, outline), Vertex(g.right, g.bottom, g.u1, g.v1, low, outline),
              Vertex(g.right, g.top, g.u1, g.v0, high, outline), Vertex(g.left, g.top, g.u0, g.v0, high, outline)});
    }
}

void UiBatch::ImageBeforeText(const TextLayout& layout, const ImageRegion& image, const Color& top,
                              const Color& bottom) {
    if (layout.glyphs.empty() || image.width <= 0 || image.height <= 0) return;
    // The image is as tall as the font's ascent and keeps its proportions. At size 40 with the
    // line starting at 100, its right side is at 94; a 2 to 1 image 30 high then starts at 34. The
    // layout reserves no room for it, so callers must leave space on the left.
    const float height = layout.inkTop - layout.firstBaseline;
    const float width = height * static_cast<float>(image.width) / static_cast<float>(image.height);
    const float right = layout.firstLineLeft - IMAGE_GAP * layout.size;
    const float left = right - width;
    // Sampled at the baseline and not at the ink bottom, so the image has the same colours as the
    // letters beside it.
    const Color low = TextColorAt(layout, top, bottom, layout.firstBaseline);
    const Color high = TextColorAt(layout, top, bottom, layout.inkTop);
    Quad(IMAGE, {Vertex(left, layout.firstBaseline, image.u0, image.v1, low),
                 Vertex(right, layout.firstBaseline, image.u1, image.v1, low),
                 Vertex(right, layout.inkTop, image.u1, image.v0, high),
                 Vertex(left, layout.inkTop, image.u0, image.v0, high)});
}

// Stops at the first program that fails to build, before the vertex array and buffers exist, so a
// false result means Draw must not be called.
bool UiPainter::Create(bool openGlEs) {
    for (int mode = 0; mode < UiBatch::MODE_COUNT; ++mode) {
        GlProgram& program = programs[mode];
        if (!program.Build(MODE_PROGRAMS[mode].name, openGlEs, UI_VERTEX, MODE_PROGRAMS[mode].fragment)) return false;
        // glUniform calls act on the program in use, so this has to come first. Sampler units are
        // stored in the program and need setting only once.
        program.Use();
        glUniform1i(program.Uniform("u_images"), 0);
        glUniform1i(program.Uniform("u_font"), 1);
        matrixLocations[mode] = program.Uniform("u_matrix");
    }
    glGenVertexArrays(1, &vertexArray);
    // Bound before the rest because it records the attribute pointers, the vertex buffer each one
    // reads and the index buffer binding.
    glBindVertexArray(vertexArray);
    vertexBuffer.Create();
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer.Id());
    glGenBuffers(1, &indexBuffer);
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
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, p1)));
    glBindVertexArray(0);
    return true;
}

void UiPainter::Draw(const UiBatch& batch, const Mat4& viewProjection, DrawStats& stats) {
    if (batch.Empty()) return;
    glBindVertexArray(vertexArray);
    vertexBuffer.Upload(batch.Vertices().data(), batch.Vertices().size() * sizeof(UiVertex));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    const size_t indexBytes = batch.Indices().size() * sizeof(uint32_t);
    // Capacity only grows, to twice what is needed: 25 quads take 600 bytes and reserve 1200,
    // which then serves up to 50 quads.
    if (indexBytes > indexCapacity) indexCapacity = indexBytes * 2;
    // Passing null gives the buffer fresh storage, so the driver need not wait for earlier draws
    // that still read the old indices.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), batch.Indices().data());
    // A program keeps its uniforms between uses, so the matrix is sent once per program in each
    // call, however many runs switch back to it.
    bool matrixSet[UiBatch::MODE_COUNT] = {};
    for (const UiBatch::Run& run : batch.Runs()) {
        programs[run.mode].Use();
        if (!matrixSet[run.mode]) {
            glUniformMatrix4fv(matrixLocations[run.mode], 1, GL_FALSE, viewProjection.m.data());
            matrixSet[run.mode] = true;
        }
        // With an index buffer bound, the last argument is a byte offset: first index 12 becomes
        // 48.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(run.firstIndex * sizeof(uint32_t)));
        ++stats.drawCalls;
    }
    glBindVertexArray(0);
}

}  // namespace cornered
