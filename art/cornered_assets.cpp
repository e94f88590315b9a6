// cornered-assets: draws the game's icons and composes its sounds into a resource folder
// (images/<name>.png, sounds/<name>.wav). The build runs it; nothing it makes is committed.
//
//   cornered-assets --out RESOURCE_FOLDER
#include <stb_image_write.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "art/icons.h"
#include "art/music.h"
#include "platform/wav_file.h"

int main(int argc, char** argv) {
    if (argc != 3 || std::strcmp(argv[1], "--out") != 0) {
        std::fputs("usage: cornered-assets --out RESOURCE_FOLDER\n", stderr);
        return 2;
    }
    const std::filesystem::path out = argv[2];
    std::error_code error;
    std::filesystem::create_directories(out / "images", error);
    std::filesystem::create_directories(out / "sounds", error);
    if (error) {
        std::fprintf(stderr, "cornered-assets: cannot create %s: %s\n", out.string().c_str(), error.message().c_str());
        return 1;
    }
    for (const cornered::IconImage& icon : cornered::DrawGameIcons()) {
        const std::string file = (out / "images" / (icon.name + ".png")).string();
        if (stbi_write_png(file.c_str(), icon.width, icon.height, 4, icon.rgba.data(), icon.width * 4) == 0) {
            std::fprintf(stderr, "cornered-assets: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    for (const cornered::GameSound& sound : cornered::GAME_SOUNDS) {
        const std::filesystem::path file = out / "sounds" / (std::string(sound.name) + ".wav");
        if (!cornered::WriteWavFile(file, sound.score().TakeSound())) {
            std::fprintf(stderr, "cornered-assets: cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    return 0;
}
