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
    // Held this frame. The back key already held when the current scene was loaded reads as
    // up until it is released: that press left the scene before and is no back action here.
    // A direction held through a load steers at once, as it is still held.
    bool GetKey(Key key) const { return held[Index(key)] && !(key == Key::Escape && backHeldSinceSceneLoad); }
    // Went down this frame.
    bool GetKeyDown(Key key) const { return GetKey(key) && !heldBefore[Index(key)]; }
    const std::vector<Touch>& Touches() const { return touches; }
    // Wheel movement this frame; positive is away from the player (scroll up).
    float ScrollDelta() const { return scrollDelta; }

    // Backend side: called once per frame before the frame runs.
    void BeginFrame(const std::array<bool, KEY_COUNT>& keysHeld, std::vector<Touch> frameTouches, float scroll) {
        heldBefore = held;
        held = keysHeld;
        backHeldSinceSceneLoad = backHeldSinceSceneLoad && held[Index(Key::Escape)];
        touches = std::move(frameTouches);
        scrollDelta = scroll;
    }

    // Engine side: a scene was loaded; a back key held now is not its press.
    void OnSceneLoaded() { backHeldSinceSceneLoad = held[Index(Key::Escape)]; }

private:
    static constexpr int Index(Key key) { return static_cast<int>(key); }

    std::array<bool, KEY_COUNT> held{};
    std::array<bool, KEY_COUNT> heldBefore{};
    bool backHeldSinceSceneLoad = false;
    std::vector<Touch> touches;
    float scrollDelta = 0.0f;
};

}  // namespace cornered
