// The game's sound through OpenAL: after every frame it plays what the scene's active audio
// sources say (clip, volume, loop, playing or not) and writes their playback position back,
// and it seeks when the game sets a position. An object that becomes active starts its
// source when `playOnStart` is set; one that becomes inactive stops it.
//
// Clips are sounds/<clip>.wav in the resource folder. A missing clip is logged once and
// stays silent; without an audio device the game runs silently after one log line. While the
// app is in the background every voice is held; sources that come or go meanwhile start or
// stop when it is back.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

namespace cornered {

class AudioSource;
class Scene;

class OpenAlAudio {
public:
    explicit OpenAlAudio(std::filesystem::path resourceFolder);
    ~OpenAlAudio();
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    bool HasDevice() const { return context != nullptr; }
    // Call after each frame with the current scene (or null) and whether the app is in the
    // background.
    void Sync(Scene* scene, bool inBackground);

private:
    struct Clip {
        unsigned buffer = 0;
        float seconds = 0.0f;
    };
    struct Voice {
        unsigned source = 0;
        std::string clip;
        float lastWritten = -1.0f;
        bool wasActive = false;
    };

    const Clip* ClipNamed(const std::string& name);
    void SyncVoice(AudioSource& audio, Voice& voice);
    void Silence(Voice& voice);

    std::filesystem::path folder;
    void* device = nullptr;   // ALCdevice
    void* context = nullptr;  // ALCcontext
    std::map<std::string, Clip, std::less<>> clips;
    std::set<std::string, std::less<>> missingClips;
    const Scene* lastScene = nullptr;
    std::unordered_map<AudioSource*, Voice> voices;
};

}  // namespace cornered
