// desktop_audio_probe RESOURCES CLIP VOLUME SECONDS: plays one clip through the game's audio
// backend for SECONDS of real time, as a scene's active audio source, then exits. The audio
// tests run it in a process of its own, so OpenAL reads the driver settings they give it.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/audio_source.h"
#include "platform/headless/headless_session.h"
#include "platform/openal/openal_audio.h"
#include "platform/scene.h"

int main(int argc, char** argv) {
    if (argc != 5) return 2;
    cornered::HeadlessOptions options;
    options.resourceFolder = argv[1];
    cornered::HeadlessSession session(std::move(options));
    const std::string clip = argv[2];
    const float volume = std::strtof(argv[3], nullptr);
    session.GetEngine().RegisterScene("Probe", [&](cornered::Scene& scene) {
        auto& source = scene.CreateObject("Music").AddComponent<cornered::AudioSource>();
        source.clip = clip;
        source.volume = volume;
        source.loop = true;
        source.playOnStart = true;
        return std::string();
    });
    session.LoadScene("Probe");
    cornered::OpenAlAudio audio(argv[1]);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(std::strtod(argv[4], nullptr));
    while (std::chrono::steady_clock::now() < end) {
        session.RunFrames(1);
        audio.Sync(session.GetEngine().CurrentScene(), session.GetEngine().InBackground());
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    return 0;
}
