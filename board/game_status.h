// The states of a match, as the match controller keeps them and the escapers, the chaser
// and the match report read them.
#pragma once

#include <cstdint>

namespace cornered {

inline constexpr int32_t GAME_NOT_STARTED = -1;
inline constexpr int32_t GAME_IN_PLAY = 0;
inline constexpr int32_t GAME_PAUSED = 2;
inline constexpr int32_t GAME_WON = 3;
inline constexpr int32_t GAME_LOST = 4;

}  // namespace cornered
