#include "platform/pointer_fingers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cornered {
namespace {

// "finger phase x y" per touch, for readable failures.
std::vector<std::string> Text(const std::vector<Touch>& touches) {
    constexpr const char* PHASES[] = {"began", "moved", "stationary", "ended", "cancelled"};
    std::vector<std::string> lines;
    for (const Touch& touch : touches) {
        lines.push_back(std::to_string(touch.fingerId) + " " + PHASES[static_cast<int>(touch.phase)] + " " +
                        std::to_string(static_cast<int>(touch.x)) + " " + std::to_string(static_cast<int>(touch.y)));
    }
    return lines;
}

using Lines = std::vector<std::string>;

TEST(PointerFingers, EachPointerIsAFingerWithItsOwnPhases) {
    PointerFingers fingers;
    // A thumb holds a button; a browser's identifiers can be any number.
    fingers.Down(7'000'001, 10, 20);
    EXPECT_EQ(Text(fingers.TakeFrameTouches()), (Lines{"0 began 10 20"}));
    EXPECT_EQ(Text(fingers.TakeFrameTouches()), (Lines{"0 stationary 10 20"}));
    // Another finger taps while it is held: the held one stays still in the same frames.
    fingers.Down(7'000'002, 300, 40);
    EXPECT_EQ(Text(fingers.TakeFrameTouches()), (Lines{"1 began 300 40", "0 stationary 10 20"}));
    fingers.Up(7'000'002, 300, 40, false);
    EXPECT_EQ(Text(fingers.TakeFrameTouches()), (Lines{"1 ended 300 40", "0 stationary 10 20"}));
    // The held thumb slides and is then cancelled by the browser.
    fingers.Move(7'000'001, 12, 20);
    EXPECT_EQ(Text(fingers.TakeFrameTouches()), (Lines{"0 moved 12 20"}));
    fingers.Up(7'000'001, 12, 20, true);
    EXPECT_EQ(Text(fingers.TakeFrameTouches()), (Lines{"0 cancelled 12 20"}));
    EXPECT_TRUE(fingers.TakeFrameTouches().empty());
}

TEST(PointerFingers, AFreedFingerIdIsGivenToTheNextPointerAndUnknownPointersAreIgnored) {
    PointerFingers fingers;
    fingers.Down(PointerFingers::MOUSE, 1, 1);
    fingers.Down(5, 2, 2);
    fingers.Up(PointerFingers::MOUSE, 1, 1, false);
    fingers.TakeFrameTouches();
    // A move or a lift of a pointer that never went down, and a second press of a held
    // one, touch nothing.
    fingers.Move(9, 3, 3);
    fingers.Up(9, 3, 3, false);
    fingers.Down(5, 4, 4);
    EXPECT_EQ(Text(fingers.TakeFrameTouches()), (Lines{"1 stationary 2 2"}));
    fingers.Down(6, 8, 8);
    EXPECT_EQ(Text(fingers.TakeFrameTouches()), (Lines{"0 began 8 8", "1 stationary 2 2"}));
}

}  // namespace
}  // namespace cornered
