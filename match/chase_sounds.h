// The chase's two sounds: their volume, the switch between the chase music and the applause,
// and holding them while the pause overlay keeps a match waiting for the player.
#pragma once

#include <vector>

namespace cornered {

class AudioSource;
struct MatchWidgets;

class ChaseSounds {
public:
    static void SetVolume(const MatchWidgets& widgets, float volume);
    // The music comes back 10 s into its clip.
    static void PlayChaseMusic(const MatchWidgets& widgets);
    static void PlayApplause(const MatchWidgets& widgets);

    // Pauses the sounds that play, until Resume.
    void Hold(const MatchWidgets& widgets);
    void Resume();

private:
    std::vector<AudioSource*> heldSounds;
};

}  // namespace cornered
