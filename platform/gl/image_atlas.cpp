/*
 * Packs the PNG files of a folder into one RGBA texture and answers lookups by file name without
 * the extension. Build decodes the files in sorted order and hands each to Add, which reserves a
 * cell on the current shelf, copies the texels and records the region. A file that fails is logged
 * and left out, and the rest go on. Find reads only those regions, so Build must run before it.
 */
#include "platform/gl/image_atlas.h"

#include <stb_image.h>

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>

#include "platform/log.h"
#include "platform/resources.h"
#include "platform/text_file.h"

namespace cornered {

void ImageAtlas::Build(const std::filesystem::path& resourceFolder) {
    // Allocated before the folder is read, so Pixels() has its full size, all transparent, even
    // when there are no images.
    pixels.assign(static_cast<size_t>(SIZE) * SIZE * 4, 0);
    const std::filesystem::path folder = resourceFolder / "images";
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".png") files.push_back(entry.path());
    }
    if (error) {
        Log("Image folder " + folder.string() + " cannot be read (" + error.message() + "); widgets draw plain shapes");
        return;
    }
    std::sort(files.begin(), files.end());  // the same atlas on every run
    for (const auto& file : files) {
        const std::string name = file.stem().string();
        if (!ResourceLoader::IsValidName(name)) continue;
        std::string problem;
        const std::optional<std::string> bytes = ReadTextFile(file, &problem);
        if (!bytes) {
            Log("Image " + file.string() + " " + problem + "; skipped");
            continue;
        }
        int width = 0, height = 0, channels = 0;
        // The final 4 asks for RGBA whatever the file holds, which is the layout Add reads.
        stbi_uc* rgba = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                              static_cast<int>(bytes->size()), &width, &height, &channels, 4);
        if (rgba == nullptr) {
            Log("Image " + file.string() + " cannot be read (" + stbi_failure_reason() + "); skipped");
            continue;
        }
        if (!Add(name, rgba, width, height))
            Log("Image " + file.string() + " does not fit in the image atlas; skipped");
        // Add has copied the texels or refused them, so the decoded image is freed either way.
        stbi_image_free(rgba);
    }
}

bool ImageAtlas::Add(const std::string& name, const uint8_t* rgba, int width, int height) {
    const int cellWidth = width + 2 * PADDING;
    const int cellHeight = height + 2 * PADDING;
    if (cellWidth > SIZE) return false;
    if (shelfX + cellWidth > SIZE) {
        shelfX = 0;
        shelfY += shelfHeight;
        shelfHeight = 0;
    }
    // The texture does not grow. A refusal comes before any texel is written, and a later, lower
    // image may still fit.
    if (shelfY + cellHeight > SIZE) return false;
    const int originX = shelfX + PADDING;
    const int originY = shelfY + PADDING;
    // Premultiplied, with the edge texels repeated into the padding so filtering never
    // reaches a neighbour.
    for (int y = -PADDING; y < height + PADDING; ++y) {
        for (int x = -PADDING; x < width + PADDING; ++x) {
            const int sx = std::clamp(x, 0, width - 1);
            const int sy = std::clamp(y, 0, height - 1);
            const uint8_t* source =
                rgba + (static_cast<size_t>(sy) * static_cast<size_t>(width) + static_cast<size_t>(sx)) * 4;
            uint8_t* target =
                pixels.data() + (static_cast<size_t>(originY + y) * SIZE + static_cast<size_t>(originX + x)) * 4;
            const unsigned alpha = source[3];
            // Adding 127 rounds to the nearest value: 101 at alpha 128 is 50.7 and gives 51, where
            // plain division would give 50.
            for (int c = 0; c < 3; ++c) target[c] = static_cast<uint8_t>((source[c] * alpha + 127) / 255);
            target[3] = static_cast<uint8_t>(alpha);
        }
    }
    ImageRegion region;
    // The region leaves out the padding: a first image 64 texels wide runs from 4/1024 to 68/1024.
    region.u0 = static_cast<float>(originX) / SIZE;
    region.v0 = static_cast<float>(originY) / SIZE;
    region.u1 = static_cast<float>(originX + width) / SIZE;
    region.v1 = static_cast<float>(originY + height) / SIZE;
    region.width = width;
    region.height = height;
    regions[name] = region;
    shelfX += cellWidth;
    shelfHeight = std::max(shelfHeight, cellHeight);
    return true;
}

const ImageRegion* ImageAtlas::Find(std::string_view name) {
    const auto found = regions.find(name);
    if (found != regions.end()) return &found->second;
    // insert reports true only for a new name, so a widget that asks again every frame logs once.
    if (reportedMissing.insert(std::string(name)).second) {
        Log("Image \"" + std::string(name) + "\" is missing; drawing a plain shape instead");
    }
    return nullptr;
}

}  // namespace cornered
