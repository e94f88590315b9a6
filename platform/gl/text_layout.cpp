/*
 * Turns UTF-8 text into textured glyph quads placed inside a box whose y axis points up. Layout
 * decodes the text, wraps and measures it at ever smaller sizes until the block fits or the floor
 * is reached, then walks the lines once to place glyphs. Wrapping, fitting and alignment all
 * measure through LineWidth, so they agree on how wide a line is. Nothing is kept between calls,
 * but the font atlas is held by reference and must outlive the layouter.
 */
#include "platform/gl/text_layout.h"

#include <algorithm>

namespace cornered {

float TextLayouter::LineWidth(const std::vector<char32_t>& line, float size) const {
    float width = 0.0f;
    for (size_t i = 0; i < line.size(); ++i) {
        width += font.Glyph(line[i]).advance;
        if (i + 1 < line.size()) width += font.Kerning(line[i], line[i + 1]);
    }
    return width * size;
}

// Breaks text greedily at spaces. Runs of spaces collapse, since flushing an empty word does
// nothing, while each newline opens a line, so a trailing newline leaves an empty last line that
// still counts towards the block's height.
std::vector<std::vector<char32_t>> TextLayouter::Wrap(const std::vector<char32_t>& text, float size,
                                                      float width) const {
    std::vector<std::vector<char32_t>> lines(1);
    std::vector<char32_t> word;
    auto flushWord = [&] {
        if (word.empty()) return;
        std::vector<char32_t>& line = lines.back();
        std::vector<char32_t> candidate = line;
        if (!candidate.empty()) candidate.push_back(U' ');
        candidate.insert(candidate.end(), word.begin(), word.end());
        // The first word on a line goes in without a width check and is never split, so only
        // Layout's shrinking can make a word wider than the box fit.
        if (line.empty() || LineWidth(candidate, size) <= width) {
            line = std::move(candidate);
        } else {
            lines.push_back(word);
        }
        word.clear();
    };
    for (char32_t c : text) {
        if (c == U'\n') {
            flushWord();
            lines.emplace_back();
        } else if (c == U' ') {
            flushWord();
        } else {
            word.push_back(c);
        }
    }
    flushWord();
    return lines;
}

TextLayout TextLayouter::Layout(const std::string& text, float size, TextAlignment alignment,
                                const TextBox& box) const {
    TextLayout layout;
    if (text.empty() || size <= 0.0f) return layout;
    const std::vector<char32_t> codepoints = DecodeUtf8(text);
    const float inkHeight = font.Ascent() + font.Descent();

    float used = size;
    std::vector<std::vector<char32_t>> lines;
    for (;;) {
        lines = Wrap(codepoints, used, box.width);
        float widest = 0.0f;
        for (const auto& line : lines) widest = std::max(widest, LineWidth(line, used));
        // Only the steps between lines use the full line height: three lines at size 20, with line
        // height 1.2 and ink height 1, make 2 * 24 + 20 = 68.
        const float blockHeight =
            (static_cast<float>(lines.size()) - 1.0f) * font.LineHeight() * used + inkHeight * used;
        const bool fits = widest <= box.width + 0.5f && blockHeight <= box.height + 0.5f;
        // The next size is tested before it is taken, so lines and used still match after the
        // loop. From size 100 the last try is about 47.2, because 43.4 would fall below 45.
        if (fits || used * 0.92f < size * MIN_SHRINK) break;
        used *= 0.92f;
    }
    layout.size = used;

    const float lineAdvance = font.LineHeight() * used;
    const float blockHeight = (static_cast<float>(lines.size()) - 1.0f) * lineAdvance + inkHeight * used;
    const float blockTop = box.y + box.height * 0.5f + blockHeight * 0.5f;
    layout.inkTop = blockTop;
    layout.inkBottom = blockTop - blockHeight;
    float baseline = blockTop - font.Ascent() * used;
    layout.firstBaseline = baseline;
    const float texel = used / font.BakedEmPixels();
    const float inverseWidth = 1.0f / static_cast<float>(font.Width());
    const float inverseHeight = 1.0f / static_cast<float>(font.Height());
    for (const auto& line : lines) {
        const float width = LineWidth(line, used);
        float pen = alignment == TextAlignment::Left    ? box.x
                    : alignment == TextAlignment::Right ? box.x + box.width - width
                                                        : box.x + (box.width - width) * 0.5f;
        if (&line == &lines.front()) layout.firstLineLeft = pen;
        for (size_t i = 0; i < line.size(); ++i) {
            const GlyphInfo& glyph = font.Glyph(line[i]);
            // A glyph with no bitmap width gets no quad but still moves the pen.
            if (glyph.width > 0) {
                PlacedGlyph placed;
                // Offsets are in ems, the vertical one pointing down from the baseline; bitmap
                // sizes are in baked texels, hence the separate texel factor.
                placed.left = pen + glyph.offsetX * used;
                placed.top = baseline - glyph.offsetY * used;
                placed.right = placed.left + static_cast<float>(glyph.width) * texel;
                placed.bottom = placed.top - static_cast<float>(glyph.height) * texel;
                placed.u0 = static_cast<float>(glyph.atlasX) * inverseWidth;
                placed.v0 = static_cast<float>(glyph.atlasY) * inverseHeight;
                placed.u1 = static_cast<float>(glyph.atlasX + glyph.width) * inverseWidth;
                placed.v1 = static_cast<float>(glyph.atlasY + glyph.height) * inverseHeight;
                layout.glyphs.push_back(placed);
            }
            pen += glyph.advance * used;
            if (i + 1 < line.size()) pen += font.Kerning(line[i], line[i + 1]) * used;
        }
        baseline -= lineAdvance;
    }
    return layout;
}

}  // namespace cornered
