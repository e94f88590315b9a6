// The game's sound through OpenAL: after every frame it plays what the scene's active audio
// sources say (clip, volume, loop, playing or not) and writes their playback position back,
// and it seeks when the game sets a position. An object that becomes active starts its
// source when `playOnStart` is set; one that becomes inactive stops it.
//
// Clips are the sounds the scene's resource loader finds by name (sounds/<clip>.wav, in its
// cache folder first). A missing clip is logged once and stays silent until the loader writes
// a file (on the web the game makes its sounds as it runs), when it is looked for again;
// without an audio device the game runs silently after one log line. While the app is in the
// background every voice is held; sources that come or go meanwhile start or stop when it is
// back.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

namespace cornered {

class AudioSource;
class ResourceLoader;
class Scene;

class OpenAlAudio {
public:
    // Plays through the system's default device.
    OpenAlAudio();
    // Plays through a device the caller opened (an ALCdevice*; nullptr is no device), its
    // context made with `contextAttributes` (a list of ALCint pairs ended by 0, or nullptr).
    // The audio closes the device.
    OpenAlAudio(void* openedDevice, const int* contextAttributes);
    ~OpenAlAudio();
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    bool HasDevice() const { return context != nullptr; }
    void* Device() const { return device; }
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

    const Clip* ClipNamed(const ResourceLoader& resources, const std::string& name);
    void SyncVoice(const ResourceLoader& resources, AudioSource& audio, Voice& voice);
    void Silence(Voice& voice);

    void* device = nullptr;   // ALCdevice
    void* context = nullptr;  // ALCcontext
    std::map<std::string, Clip, std::less<>> clips;
    std::set<std::string, std::less<>> missingClips;
    uint64_t missingSinceWrite = 0;  // the loader's write count when they were missed
    const Scene* lastScene = nullptr;
    std::unordered_map<AudioSource*, Voice> voices;
};

}  // namespace cornered
