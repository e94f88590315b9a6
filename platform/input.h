// What the player does, as seen in one frame: keys held, touches (pixel positions with the
// origin at the bottom left of the screen) and the scroll wheel. A backend fills it before
// each frame.
#pragma once

#include <array>
#include <vector>

namespace cornered {

enum class Key { Left, Right, Up, Down, Escape };
inline constexpr int KEY_COUNT = 5;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    float x = 0.0f;
    float y = 0.0f;
};

class Input {
public:
    // Held this frame. A key already held when the current scene was loaded reads as up
    // until it is released: that press belongs to the scene it left.
    bool GetKey(Key key) const { return held[Index(key)] && !heldSinceSceneLoad[Index(key)]; }
    // Went down this frame.
    bool GetKeyDown(Key key) const { return GetKey(key) && !heldBefore[Index(key)]; }
    const std::vector<Touch>& Touches() const { return touches; }
    // Wheel movement this frame; positive is away from the player (scroll up).
    float ScrollDelta() const { return scrollDelta; }

    // Backend side: called once per frame before the frame runs.
    void BeginFrame(const std::array<bool, KEY_COUNT>& keysHeld, std::vector<Touch> frameTouches, float scroll) {
        heldBefore = held;
        held = keysHeld;
        for (int i = 0; i < KEY_COUNT; ++i) heldSinceSceneLoad[i] = heldSinceSceneLoad[i] && held[i];
        touches = std::move(frameTouches);
        scrollDelta = scroll;
    }

    // Engine side: a scene was loaded; the keys held now are not its presses.
    void OnSceneLoaded() { heldSinceSceneLoad = held; }

private:
    static constexpr int Index(Key key) { return static_cast<int>(key); }

    std::array<bool, KEY_COUNT> held{};
    std::array<bool, KEY_COUNT> heldBefore{};
    std::array<bool, KEY_COUNT> heldSinceSceneLoad{};
    std::vector<Touch> touches;
    float scrollDelta = 0.0f;
};

}  // namespace cornered
