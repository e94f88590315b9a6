/*
 * Turns a font into one single-channel atlas plus metrics in em units, and decodes the UTF-8 text
 * that is drawn with it. Build tries the TrueType file first and falls back to the built-in
 * glyphs; both ways take the same list of code points, reserve room with Place and copy texels in
 * with Blit. Place keeps the shelf position and the atlas height, which the fallback resets
 * because a failed bake may have used them. Glyph and Kerning only look up what Build stored, so
 * Build comes first.
 */
#include "platform/gl/font_atlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/gl/builtin_font.h"
#include "platform/log.h"
#include "platform/text_file.h"

namespace cornered {
namespace {

// What the game's texts use: printable ASCII, the common accented letters, and dashes,
// quotes, bullets, arrows and marks. Fewer glyphs bake faster at start-up.
std::vector<char32_t> WantedCodepoints() {
    // The 95 ASCII characters must stay first and in order: the kerning loops take indices 0 to 94
    // as exactly these.
    std::vector<char32_t> wanted;
    for (char32_t c = 32; c < 127; ++c) wanted.push_back(c);
    for (char32_t c : {0xA9,   0xB0,   0xC9,   0xD7,   0xE0,   0xE1,   0xE4,   0xE7,   0xE8,   0xE9,   0xEA,   0xED,
                       0xF1,   0xF3,   0xF6,   0xFA,   0xFC,   0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                       0x2026, 0x2190, 0x2191, 0x2192, 0x2193, 0x2605, 0x25B2, 0x25BC, 0x2713, 0xFFFD}) {
        wanted.push_back(c);
    }
    return wanted;
}

constexpr float TRUETYPE_EM_PIXELS = 36.0f;
constexpr int TRUETYPE_PADDING = 5;
constexpr int BUILTIN_CELL = 8;  // atlas texels per built-in font cell
constexpr int BUILTIN_PADDING = 6;

// Each code point fills its own 32 bits, so the key keeps the order: "AV" and "VA" are different
// pairs.
uint64_t PairKey(char32_t left, char32_t right) { return (static_cast<uint64_t>(left) << 32) | right; }

// An unreadable file and an empty one both give an empty vector, the one sign of failure Build
// tests; `problem` holds the words for its log line.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path, std::string& problem) {
    const std::optional<std::string> bytes = ReadTextFile(path, &problem);
    if (!bytes) return {};
    if (bytes->empty()) problem = "is empty";
    return {bytes->begin(), bytes->end()};
}

}  // namespace

// The lead byte tells how many continuation bytes follow, and each of them adds six bits. E2 82 AC
// starts as 2, becomes 0x82 and ends as 0x20AC.
std::vector<char32_t> DecodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        char32_t codepoint = lead;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            codepoint = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            codepoint = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            codepoint = lead & 0x07;
        } else if (lead >= 0x80) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The last byte of the sequence is at i + extra, so text cut off in the middle of a
        // character fails here before anything is read past its end.
        bool valid = i + extra < text.size();
        for (size_t k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            codepoint = (codepoint << 6) | (next & 0x3F);
        }
        if (!valid) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so a good character after a broken sequence survives:
            // E2 82 41 reads as two U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(codepoint);
        i += extra + 1;
    }
    return out;
}

void FontAtlas::Build(const std::filesystem::path& resourceFolder) {
    const std::filesystem::path path = resourceFolder / FONT_FILE;
    std::string problem;
    const std::vector<uint8_t> file = ReadFile(path, problem);
    if (file.empty()) {
        Log("Font " + path.string() + " " + problem + "; using the built-in font");
        BuildFromBuiltin();
    } else if (!BuildFromTrueType(file)) {
        Log("Font " + path.string() + " is not a usable TrueType font; using the built-in font");
        BuildFromBuiltin();
    }
}

// Glyphs fill a shelf from left to right, and a new shelf starts below the tallest glyph of the
// last one. The extra texel in each direction keeps neighbours apart.
std::pair<int, int> FontAtlas::Place(int glyphWidth, int glyphHeight) {
    if (shelfX + glyphWidth > ATLAS_WIDTH) {
        shelfX = 0;
        shelfY += shelfHeight;
        shelfHeight = 0;
    }
    const std::pair<int, int> at{shelfX, shelfY};
    shelfX += glyphWidth + 1;
    shelfHeight = std::max(shelfHeight, glyphHeight + 1);
    const int needed = shelfY + shelfHeight;
    if (needed > height) {
        int grown = std::max(height, 64);
        while (grown < needed) grown *= 2;
        // The width is fixed and only rows are added at the end, so glyphs already placed keep
        // their positions. The height doubles from 64: a need of 70 rows gives 128.
        pixels.resize(static_cast<size_t>(ATLAS_WIDTH) * static_cast<size_t>(grown), 0);
        height = grown;
    }
    return at;
}

// The target rows must exist already, so Place has to be called first with the same size. Source
// rows are packed tightly, while atlas rows are ATLAS_WIDTH apart.
void FontAtlas::Blit(const uint8_t* source, int sourceWidth, int sourceHeight, int x, int y) {
    for (int row = 0; row < sourceHeight; ++row) {
        std::copy_n(source + static_cast<size_t>(row) * static_cast<size_t>(sourceWidth), sourceWidth,
                    pixels.begin() + static_cast<std::ptrdiff_t>((y + row) * ATLAS_WIDTH + x));
    }
}

// May answer false after glyphs have been placed; the caller must then run BuildFromBuiltin, which
// clears them.
bool FontAtlas::BuildFromTrueType(const std::vector<uint8_t>& file) {
    stbtt_fontinfo font;
    const int offset = stbtt_GetFontOffsetForIndex(file.data(), 0);
    if (offset < 0 || stbtt_InitFont(&font, file.data(), offset) == 0) return false;
    const float scale = stbtt_ScaleForMappingEmToPixels(&font, TRUETYPE_EM_PIXELS);
    // `scale` takes font units to baked pixels and `emUnits` takes pixels to ems. In a font of
    // 2048 units per em, an advance of 1024 is 18 pixels, or 0.5 em.
    const float emUnits = scale > 0.0f ? 1.0f / TRUETYPE_EM_PIXELS : 0.0f;
    int fontAscent = 0, fontDescent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&font, &fontAscent, &fontDescent, &lineGap);
    ascent = static_cast<float>(fontAscent) * scale * emUnits;
    // The font gives its descent as a negative height below the baseline; Descent() is a positive
    // distance.
    descent = static_cast<float>(-fontDescent) * scale * emUnits;
    lineHeight = static_cast<float>(fontAscent - fontDescent + lineGap) * scale * emUnits;
    bakedEm = TRUETYPE_EM_PIXELS;
    // 128 is the edge; the field falls to 0 over the padding.
    const float pixelDistanceScale = 128.0f / static_cast<float>(TRUETYPE_PADDING);
    // The byte values span the padding on both sides of the edge: 5 texels outwards to 0 and about
    // 5 inwards to 255, 10 in all.
    distanceRange = 2.0f * static_cast<float>(TRUETYPE_PADDING);

    const std::vector<char32_t> wanted = WantedCodepoints();
    std::vector<int> glyphIndices;
    for (char32_t codepoint : wanted) {
        const int index = stbtt_FindGlyphIndex(&font, static_cast<int>(codepoint));
        // Index 0 means the font lacks the character. It gets no entry, so Glyph answers with '?',
        // but the 0 is still pushed to keep `glyphIndices` in step with `wanted`. A space is kept
        // regardless, for its advance.
        if (index == 0 && codepoint != U' ') {
            glyphIndices.push_back(0);
            continue;
        }
        glyphIndices.push_back(index);
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&font, index, &advance, &bearing);
        GlyphInfo info;
        info.advance = static_cast<float>(advance) * scale * emUnits;
        int width = 0, glyphHeight = 0, xoff = 0, yoff = 0;
        unsigned char* field = stbtt_GetGlyphSDF(&font, scale, index, TRUETYPE_PADDING, 128, pixelDistanceScale, &width,
                                                 &glyphHeight, &xoff, &yoff);
        // A glyph without an outline, such as the space, has no field: its rectangle stays empty
        // and only the advance counts.
        if (field != nullptr) {
            const auto [x, y] = Place(width, glyphHeight);
            Blit(field, width, glyphHeight, x, y);
            stbtt_FreeSDF(field, nullptr);
            info.atlasX = x;
            info.atlasY = y;
            info.width = width;
            info.height = glyphHeight;
            // These offsets are already in pixels, so unlike the advance they are not multiplied
            // by `scale`.
            info.offsetX = static_cast<float>(xoff) * emUnits;
            info.offsetY = static_cast<float>(yoff) * emUnits;
        }
        glyphs[codepoint] = info;
    }
    // Glyph falls back to '?', so a font without it cannot be used.
    if (glyphs.find(U'?') == glyphs.end()) return false;
    // Kerning of the ASCII pairs, which is nearly all the game writes.
    for (size_t a = 0; a < 95; ++a) {
        for (size_t b = 0; b < 95; ++b) {
            if (glyphIndices[a] == 0 || glyphIndices[b] == 0) continue;
            const int kern = stbtt_GetGlyphKernAdvance(&font, glyphIndices[a], glyphIndices[b]);
            if (kern != 0) kerning[PairKey(wanted[a], wanted[b])] = static_cast<float>(kern) * scale * emUnits;
        }
    }
    builtin = false;
    return true;
}

void FontAtlas::BuildFromBuiltin() {
    glyphs.clear();
    kerning.clear();
    pixels.clear();
    height = shelfX = shelfY = shelfHeight = 0;
    builtin = true;
    // One em is nine cells: seven of ink above the baseline and two below for spacing.
    const float cellEm = 1.0f / 9.0f;
    ascent = 7.0f * cellEm;
    descent = 2.0f * cellEm;
    lineHeight = 1.2f;
    // Nine cells of 8 texels make an em of 72 texels.
    bakedEm = 9.0f * BUILTIN_CELL;
    distanceRange = 2.0f * BUILTIN_CELL;
    // The bitmap is 5 * 8 + 12 = 52 texels wide and 7 * 8 + 12 = 68 high.
    const int width = BuiltinGlyph::WIDTH * BUILTIN_CELL + 2 * BUILTIN_PADDING;
    const int glyphHeight = BuiltinGlyph::HEIGHT * BUILTIN_CELL + 2 * BUILTIN_PADDING;
    for (char32_t codepoint : WantedCodepoints()) {
        const std::optional<BuiltinGlyph> glyph = FindBuiltinGlyph(codepoint);
        if (!glyph) continue;
        // Solid cells, softened twice with a box filter so the shader's half-way edge falls
        // on the cell border.
        std::vector<float> ink(static_cast<size_t>(width * glyphHeight), 0.0f);
        for (int row = 0; row < BuiltinGlyph::HEIGHT; ++row) {
            for (int column = 0; column < BuiltinGlyph::WIDTH; ++column) {
                if (glyph->rows[static_cast<size_t>(row)][column] != '#') continue;
                for (int dy = 0; dy < BUILTIN_CELL; ++dy) {
                    for (int dx = 0; dx < BUILTIN_CELL; ++dx) {
                        const int x = BUILTIN_PADDING + column * BUILTIN_CELL + dx;
                        const int y = BUILTIN_PADDING + row * BUILTIN_CELL + dy;
                        ink[static_cast<size_t>(y * width + x)] = 1.0f;
                    }
                }
            }
        }
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<float> soft(ink.size(), 0.0f);
            // The outermost texels are left at 0. Two passes spread the ink by 2 texels and the
            // padding is 6, so nothing is cut off.
            for (int y = 1; y + 1 < glyphHeight; ++y) {
                for (int x = 1; x + 1 < width; ++x) {
                    float sum = 0.0f;
                    for (int dy = -1; dy <= 1; ++dy) {
                        for (int dx = -1; dx <= 1; ++dx) sum += ink[static_cast<size_t>((y + dy) * width + x + dx)];
                    }
                    // Across a straight edge the two passes leave 1/9, 1/3, 2/3, 8/9, which puts
                    // one half exactly between the two middle texels.
                    soft[static_cast<size_t>(y * width + x)] = sum / 9.0f;
                }
            }
            ink.swap(soft);
        }
        std::vector<uint8_t> bytes(ink.size());
        for (size_t i = 0; i < ink.size(); ++i) bytes[i] = static_cast<uint8_t>(std::lround(ink[i] * 255.0f));
        const auto [x, y] = Place(width, glyphHeight);
        Blit(bytes.data(), width, glyphHeight, x, y);
        GlyphInfo info;
        info.atlasX = x;
        info.atlasY = y;
        info.width = width;
        info.height = glyphHeight;
        const float texelEm = cellEm / static_cast<float>(BUILTIN_CELL);
        // Moves the bitmap back by its padding, 6/72 em, so that the ink itself starts at the pen
        // and its top lies at the ascent.
        info.offsetX = -static_cast<float>(BUILTIN_PADDING) * texelEm;
        info.offsetY = -ascent - static_cast<float>(BUILTIN_PADDING) * texelEm;
        // Five cells of ink and one of space.
        info.advance = 6.0f * cellEm;
        glyphs[codepoint] = info;
    }
}

// With neither the character nor '?' stored, as before Build, at() throws.
const GlyphInfo& FontAtlas::Glyph(char32_t codepoint) const {
    const auto found = glyphs.find(codepoint);
    if (found != glyphs.end()) return found->second;
    return glyphs.at(U'?');
}

// Pairs without an entry need no adjustment; with the built-in font that is every pair.
float FontAtlas::Kerning(char32_t left, char32_t right) const {
    const auto found = kerning.find(PairKey(left, right));
    return found == kerning.end() ? 0.0f : found->second;
}

}  // namespace cornered
