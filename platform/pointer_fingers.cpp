/*
 * Queues touches in the order pointer events arrive between frames. TakeFrameTouches completes the
 * queue with a Stationary touch for each held finger that has none yet, then hands it over and
 * starts the next frame. Events for unknown pointers, and a second Down of a held one, are
 * ignored.
 */
#include "platform/pointer_fingers.h"

namespace cornered {

int PointerFingers::FreeId() const {
    // With ids 0 and 2 held, the answer is 1.
    for (int id = 0;; ++id) {
        bool taken = false;
        for (const auto& [pointer, finger] : fingers) taken = taken || finger.id == id;
        if (!taken) return id;
    }
}

void PointerFingers::Down(long pointer, float x, float y) {
    if (fingers.count(pointer) != 0) return;
    Finger finger{FreeId(), x, y, true};
    fingers[pointer] = finger;
    pending.push_back({finger.id, TouchPhase::Began, x, y});
}

void PointerFingers::Move(long pointer, float x, float y) {
    const auto found = fingers.find(pointer);
    if (found == fingers.end()) return;
    Finger& finger = found->second;
    if (finger.x == x && finger.y == y) return;
    finger.x = x;
    finger.y = y;
    finger.reported = true;
    pending.push_back({finger.id, TouchPhase::Moved, x, y});
}

void PointerFingers::Up(long pointer, float x, float y, bool cancelled) {
    const auto found = fingers.find(pointer);
    if (found == fingers.end()) return;
    pending.push_back({found->second.id, cancelled ? TouchPhase::Cancelled : TouchPhase::Ended, x, y});
    // Frees the id at once, so a Down later in the same frame can reuse it.
    fingers.erase(found);
}

std::vector<Touch> PointerFingers::TakeFrameTouches() {
    for (auto& [pointer, finger] : fingers) {
        if (!finger.reported) pending.push_back({finger.id, TouchPhase::Stationary, finger.x, finger.y});
        finger.reported = false;
    }
    std::vector<Touch> touches = std::move(pending);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    pending.clear();
    return touches;
}

}  // namespace cornered
