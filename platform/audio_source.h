// A sound player on a scene object: which clip, how loud, whether it loops, whether it
// plays and where in the clip it is. The audio backend reads and advances it.
#pragma once

#include <string>

#include "platform/component.h"

namespace cornered {

class AudioSource : public ClonableComponent<AudioSource> {
public:
    std::string clip;     // sound resource name: "Theme" plays sounds/Theme.wav
    float volume = 1.0f;  // 0..1
    bool loop = false;
    bool playOnStart = false;

    void Play() { playing = true; }
    void Stop() {
        playing = false;
        time = 0.0f;
    }
    void Pause() { playing = false; }
    bool IsPlaying() const { return playing; }

    // Playback position in seconds.
    float Time() const { return time; }
    void SetTime(float seconds) { time = seconds < 0.0f ? 0.0f : seconds; }

private:
    bool playing = false;
    float time = 0.0f;
};

}  // namespace cornered
