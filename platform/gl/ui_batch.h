// Everything flat the renderer draws — widgets, images, text on the canvas and 3D text
// labels in the world — as quads of one vertex format, collected in painter's order. Each
// kind of quad has its own small program, so a flat panel never pays for a text or image
// lookup (a software renderer runs every branch of a shared one); a batch is drawn as one
// call per run of quads of the same kind.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/gl/gl_program.h"
#include "platform/gl/image_atlas.h"
#include "platform/gl/text_layout.h"
#include "platform/mat4.h"
#include "platform/resources.h"

namespace cornered {

struct UiVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float u = 0.0f, v = 0.0f;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float p1 = 0.0f, p2 = 0.0f, p3 = 0.0f;  // what the kind of quad needs (rim, corner radius, half size)
};

struct PixelRect {
    float x = 0.0f;  // left
    float y = 0.0f;  // bottom
    float width = 0.0f;
    float height = 0.0f;
};

class UiBatch {
public:
    enum Mode { SOLID = 0, IMAGE = 1, TEXT = 2, ROUNDED = 3, MODE_COUNT = 4 };
    // Between an image drawn before text and the text's first pen position, in font sizes
    // (the first glyph's side bearing widens it a little).
    static constexpr float IMAGE_GAP = 0.15f;

    // Quads of one kind that follow each other, as a range of indices.
    struct Run {
        Mode mode = SOLID;
        size_t firstIndex = 0;
        size_t indexCount = 0;
    };

    void Clear();
    bool Empty() const { return indices.empty(); }
    // Every later vertex goes through this transform (a widget's turn, a 3D label's pose).
    void SetTransform(const Mat4& transform) { current = transform; }

    void Solid(const PixelRect& rect, const Color& color);
    void VerticalGradient(const PixelRect& rect, const Color& top, const Color& bottom);
    void Rounded(const PixelRect& rect, float radius, const Color& color);
    // The image stretched over the rect with its corners kept (nine slices), tinted.
    void Image(const PixelRect& rect, const ImageRegion& image, const Color& tint);
    // Glyphs of a layout; the colour runs from `top` at the layout's ink top to `bottom`.
    // `outline` is the share of the glyph edge given to a dark rim (0 for none).
    void Text(const TextLayout& layout, const Color& top, const Color& bottom, float outline);
    // An image just before the first line of a layout, from its baseline to the top of its
    // capitals, in the text's colours (`top` and `bottom` as for Text).
    void ImageBeforeText(const TextLayout& layout, const ImageRegion& image, const Color& top, const Color& bottom);

    size_t QuadCount() const { return indices.size() / 6; }
    const std::vector<UiVertex>& Vertices() const { return vertices; }
    const std::vector<uint32_t>& Indices() const { return indices; }
    const std::vector<Run>& Runs() const { return runs; }

private:
    // Corners: bottom left, bottom right, top right, top left.
    void Quad(Mode mode, const std::array<UiVertex, 4>& corners);
    UiVertex Vertex(float x, float y, float u, float v, const Color& color, float p1 = 0.0f, float p2 = 0.0f,
                    float p3 = 0.0f) const;

    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<Run> runs;
    Mat4 current;
};

// The program and buffers that draw a UiBatch.
class UiPainter {
public:
    bool Create(bool openGlEs);
    // Textures: the image atlas on unit 0, the font on unit 1 (bound by the caller).
    void Draw(const UiBatch& batch, const Mat4& viewProjection, DrawStats& stats);

private:
    GlProgram programs[UiBatch::MODE_COUNT];
    GLint matrixLocations[UiBatch::MODE_COUNT] = {-1, -1, -1, -1};
    GLuint vertexArray = 0;
    StreamBuffer vertexBuffer;
    GLuint indexBuffer = 0;
    size_t indexCapacity = 0;
};

}  // namespace cornered
