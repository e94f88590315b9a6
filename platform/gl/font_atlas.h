// The game's font as one signed-distance texture: every glyph the game writes (ASCII, Latin-1
// and a few typographic marks) baked once at start-up from the shipped TrueType file, so text
// stays sharp at every size, on the canvas and in the world. A missing or unreadable font file
// is logged once and the built-in font takes its place.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace cornered {

struct GlyphInfo {
    // Atlas rectangle in texels.
    int atlasX = 0;
    int atlasY = 0;
    int width = 0;
    int height = 0;
    // Offset of the rectangle's top left from the pen position, and the pen advance, in em
    // units (1 = the font size), y growing downward.
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float advance = 0.0f;
};

class FontAtlas {
public:
    static constexpr const char* FONT_FILE = "fonts/DejaVuSans-Bold.ttf";
    static constexpr int ATLAS_WIDTH = 1024;

    // Bakes the atlas from the resource folder's font, or from the built-in font.
    void Build(const std::filesystem::path& resourceFolder);

    const std::vector<uint8_t>& Pixels() const { return pixels; }
    int Width() const { return ATLAS_WIDTH; }
    int Height() const { return height; }
    bool UsesBuiltinFont() const { return builtin; }

    // The glyph of a code point, or of '?' when the font has none.
    const GlyphInfo& Glyph(char32_t codepoint) const;
    // Kerning between two glyphs, in em units.
    float Kerning(char32_t left, char32_t right) const;
    // Distance from the baseline to the top of capitals and to the bottom of descenders, and
    // the distance between baselines, in em units.
    float Ascent() const { return ascent; }
    float Descent() const { return descent; }
    float LineHeight() const { return lineHeight; }
    // How many texels of the atlas the distance field spreads over, for the shader's edge.
    float DistanceRange() const { return distanceRange; }
    float BakedEmPixels() const { return bakedEm; }

private:
    bool BuildFromTrueType(const std::vector<uint8_t>& file);
    void BuildFromBuiltin();
    // Places a glyph bitmap in the atlas and returns its position.
    std::pair<int, int> Place(int glyphWidth, int glyphHeight);
    void Blit(const uint8_t* source, int sourceWidth, int sourceHeight, int x, int y);

    std::vector<uint8_t> pixels;
    int height = 0;
    int shelfX = 0;
    int shelfY = 0;
    int shelfHeight = 0;
    std::unordered_map<char32_t, GlyphInfo> glyphs;
    std::unordered_map<uint64_t, float> kerning;
    float ascent = 0.8f;
    float descent = 0.2f;
    float lineHeight = 1.2f;
    float distanceRange = 8.0f;
    float bakedEm = 48.0f;
    bool builtin = false;
};

// Decodes UTF-8; malformed bytes read as U+FFFD.
std::vector<char32_t> DecodeUtf8(const std::string& text);

}  // namespace cornered
