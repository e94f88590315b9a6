// Lays text out in a box: words wrap onto new lines when the box is narrow, and text that
// still does not fit is made smaller (down to a floor) rather than spilling over its box.
#pragma once

#include <string>
#include <vector>

#include "platform/gl/font_atlas.h"
#include "platform/widgets/widgets.h"

namespace cornered {

struct TextBox {
    float x = 0.0f;  // left, pixels
    float y = 0.0f;  // bottom, pixels (y grows upward)
    float width = 0.0f;
    float height = 0.0f;
};

struct PlacedGlyph {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float u0 = 0.0f;  // texture coordinates of the top left and bottom right
    float v0 = 0.0f;
    float u1 = 0.0f;
    float v1 = 0.0f;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    float size = 0.0f;  // the font size used, pixels per em
    float inkTop = 0.0f;
    float inkBottom = 0.0f;
    float firstBaseline = 0.0f;  // the first line's baseline
    float firstLineLeft = 0.0f;  // where the first line starts
};

class TextLayouter {
public:
    // Text never shrinks below this share of its asked size.
    static constexpr float MIN_SHRINK = 0.45f;

    explicit TextLayouter(const FontAtlas& atlas) : font(atlas) {}

    TextLayout Layout(const std::string& text, float size, TextAlignment alignment, const TextBox& box) const;
    // The width of one line of text at a size, pixels.
    float LineWidth(const std::vector<char32_t>& line, float size) const;

private:
    std::vector<std::vector<char32_t>> Wrap(const std::vector<char32_t>& text, float size, float width) const;

    const FontAtlas& font;
};

}  // namespace cornered
