// desktop_audio_probe RESOURCES CLIP FRAMES: plays one clip through the game's audio backend
// for FRAMES frames, as a scene's active audio source, then exits. The audio tests run it in a
// process of its own, so OpenAL reads the driver settings they give it.
#include <cstdlib>
#include <string>

#include "platform/audio_source.h"
#include "platform/headless/headless_session.h"
#include "platform/openal/openal_audio.h"
#include "platform/scene.h"

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    cornered::HeadlessOptions options;
    options.resourceFolder = argv[1];
    cornered::HeadlessSession session(std::move(options));
    const std::string clip = argv[2];
    session.GetEngine().RegisterScene("Probe", [&](cornered::Scene& scene) {
        auto& source = scene.CreateObject("Music").AddComponent<cornered::AudioSource>();
        source.clip = clip;
        source.loop = true;
        source.playOnStart = true;
        return std::string();
    });
    session.LoadScene("Probe");
    cornered::OpenAlAudio audio;
    for (int frame = std::atoi(argv[3]); frame > 0; --frame) {
        session.RunFrames(1);
        audio.Sync(session.GetEngine().CurrentScene(), session.GetEngine().InBackground());
    }
    return 0;
}
