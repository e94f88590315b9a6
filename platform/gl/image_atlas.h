// The game's images: every PNG in the resource folder's images/ packed at start-up into one
// texture, found by name ("Star" is images/Star.png). A name with no image is logged
// once; widgets then draw a plain shape in its place.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace cornered {

struct ImageRegion {
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 0.0f;
    float v1 = 0.0f;
    int width = 0;  // texels of the image
    int height = 0;
};

class ImageAtlas {
public:
    static constexpr int SIZE = 1024;
    static constexpr int PADDING = 4;

    // Packs images/*.png of the resource folder; unreadable files are logged and skipped.
    void Build(const std::filesystem::path& resourceFolder);

    // The image's place in the atlas, or null (logged the first time) when it has none.
    const ImageRegion* Find(std::string_view name);

    // Premultiplied RGBA texels, SIZE x SIZE.
    const std::vector<uint8_t>& Pixels() const { return pixels; }
    size_t ImageCount() const { return regions.size(); }

private:
    bool Add(const std::string& name, const uint8_t* rgba, int width, int height);

    std::vector<uint8_t> pixels;
    std::map<std::string, ImageRegion, std::less<>> regions;
    std::set<std::string, std::less<>> reportedMissing;
    int shelfX = 0;
    int shelfY = 0;
    int shelfHeight = 0;
};

}  // namespace cornered
