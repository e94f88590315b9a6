// The game's sounds, composed for it: calm menu music and driving chase music (both loop
// seamlessly and are longer than the 10 s the game starts them at), and applause. Each is a
// score in a track, rendered in one go (Track::TakeSound) or a slice at a time
// (Track::Render) where a long step would hold up a frame.
#pragma once

#include <array>

#include "platform/tools/synthesizer.h"

namespace cornered {

Track MenuMusicScore();
Track ChaseMusicScore();
Track ApplauseScore();

struct GameSound {
    const char* name;  // the clip name: sounds/<name>.wav
    Track (*score)();
};

// The menu music first: the first scene plays it.
inline constexpr std::array<GameSound, 3> GAME_SOUNDS = {
    {{"MenuMusic", MenuMusicScore}, {"ChaseMusic", ChaseMusicScore}, {"Applause", ApplauseScore}}};

}  // namespace cornered
