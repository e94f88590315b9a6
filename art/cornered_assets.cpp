// cornered-assets: draws the game's icons and composes its sounds into a resource folder
// (images/<name>.png, sounds/<name>.wav), or draws the app's home-screen icons
// (icon-<size>.png) into the web page's icon folder. The builds run it; nothing it makes is
// committed.
//
//   cornered-assets --out RESOURCE_FOLDER
//   cornered-assets --app-icons FOLDER
#include <stb_image_write.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "art/icons.h"
#include "art/music.h"
#include "platform/wav_file.h"

namespace {

bool CreateFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        std::fprintf(stderr, "cornered-assets: cannot create %s: %s\n", folder.string().c_str(),
                     error.message().c_str());
    return !error;
}

bool WriteIcons(const std::vector<cornered::IconImage>& icons, const std::filesystem::path& folder) {
    for (const cornered::IconImage& icon : icons) {
        const std::string file = (folder / (icon.name + ".png")).string();
        if (stbi_write_png(file.c_str(), icon.width, icon.height, 4, icon.rgba.data(), icon.width * 4) == 0) {
            std::fprintf(stderr, "cornered-assets: cannot write %s\n", file.c_str());
            return false;
        }
    }
    return true;
}

int WriteResources(const std::filesystem::path& out) {
    if (!CreateFolder(out / "images") || !CreateFolder(out / "sounds")) return 1;
    if (!WriteIcons(cornered::DrawGameIcons(), out / "images")) return 1;
    for (const cornered::GameSound& sound : cornered::GAME_SOUNDS) {
        const std::filesystem::path file = out / "sounds" / (std::string(sound.name) + ".wav");
        if (!cornered::WriteWavFile(file, sound.score().TakeSound())) {
            std::fprintf(stderr, "cornered-assets: cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--out") == 0) return WriteResources(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--app-icons") == 0) {
        return CreateFolder(argv[2]) && WriteIcons(cornered::DrawAppIcons(), argv[2]) ? 0 : 1;
    }
    std::fputs("usage: cornered-assets --out RESOURCE_FOLDER\n       cornered-assets --app-icons FOLDER\n", stderr);
    return 2;
}
