// The icons cornered-assets writes: each a whole image under its own name, drawn with clear
// corners, and the padlock of a locked level shaped as a padlock.
#include "art/icons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace cornered::testing {
namespace {

// Channels are held as int, so the checks compare and print them as numbers rather than as
// characters.
struct Pixel {
    int r = 0, g = 0, b = 0, a = 0;
};

// Pixels lie row by row from the top, four bytes each: in the padlock, 96 wide, point (48, 84)
// starts at byte (84 * 96 + 48) * 4 = 32448. The coordinates are not checked and must lie inside
// the image.
Pixel PixelAt(const IconImage& icon, int x, int y) {
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(icon.width) + static_cast<size_t>(x)) * 4;
    return {icon.rgba[at], icon.rgba[at + 1], icon.rgba[at + 2], icon.rgba[at + 3]};
}

// Counts a pixel only when its alpha, every fourth byte starting at 3, is above 200, so the faint
// pixels of a soft edge do not add to the share.
double OpaqueShare(const IconImage& icon) {
    size_t opaque = 0;
    for (size_t i = 3; i < icon.rgba.size(); i += 4) opaque += icon.rgba[i] > 200 ? 1 : 0;
    return static_cast<double>(opaque) / static_cast<double>(icon.width * icon.height);
}

// The result points into the given list, which must outlive it. A missing name throws, which fails
// the test with that name instead of dereferencing the end iterator.
const IconImage& IconNamed(const std::vector<IconImage>& icons, const std::string& name) {
    const auto found = std::find_if(icons.begin(), icons.end(), [&](const IconImage& i) { return i.name == name; });
    if (found == icons.end()) throw std::runtime_error("no icon " + name);
    return *found;
}

TEST(Icons, EveryIconIsAWholeImageUnderItsOwnNameWithClearCorners) {
    const std::vector<IconImage> icons = DrawGameIcons();
    std::set<std::string> names;
    for (const IconImage& icon : icons) {
        SCOPED_TRACE(icon.name);
        EXPECT_TRUE(names.insert(icon.name).second) << "a second icon of that name would overwrite the first";
        ASSERT_GE(icon.width, 32);
        ASSERT_GE(icon.height, 32);
        // Fatal on a mismatch, because the pixel reads below index the buffer by width and height.
        ASSERT_EQ(icon.rgba.size(), static_cast<size_t>(icon.width * icon.height * 4));
        EXPECT_GT(OpaqueShare(icon), 0.1) << "something is drawn";
        for (const auto& [x, y] : {std::pair{0, 0}, {icon.width - 1, 0}, {0, icon.height - 1}}) {
            EXPECT_EQ(PixelAt(icon, x, y).a, 0) << "corner " << x << "," << y;
        }
    }
    EXPECT_TRUE(names.count("Padlock"));
}

TEST(Icons, ThePadlockIsALightLockWithAnOpenShackleAndADarkKeyhole) {
    const std::vector<IconImage> icons = DrawGameIcons();
    const IconImage& padlock = IconNamed(icons, "Padlock");
    // Taller than wide, so beside a label it stands as high as the capitals and stays narrow.
    EXPECT_EQ(padlock.width, 96);
    EXPECT_EQ(padlock.height, 128);
    // Each spot is a point in the 96 by 128 picture with y growing downwards; light has no effect
    // where opaque is false.
    const struct {
        const char* what;
        int x, y;
        bool opaque;
        bool light;
    } spots[] = {
        {"the body, left of the keyhole", 25, 90, true, true},
        {"the body, below the keyhole", 48, 112, true, true},
        {"the top of the shackle", 48, 22, true, true},
        {"the shackle's left leg", 24, 58, true, true},
        {"the keyhole", 48, 84, true, false},
        {"inside the shackle", 48, 44, false, false},
        {"above the shackle", 48, 6, false, false},
        {"beside the shackle", 6, 40, false, false},
    };
    for (const auto& spot : spots) {
        SCOPED_TRACE(spot.what);
        const Pixel p = PixelAt(padlock, spot.x, spot.y);
        // At a clear spot only alpha is checked, since the colour under zero alpha does not show.
        if (!spot.opaque) {
            EXPECT_EQ(p.a, 0);
            continue;
        }
        EXPECT_GT(p.a, 190);
        if (spot.light) {
            // The darkest channel must pass 230, so a strong tint in one channel fails too.
            EXPECT_GT(std::min({p.r, p.g, p.b}), 230) << "white, so the label's colours tint it";
        } else {
            // The brightest channel must stay below 90, so the spot is dark in all three.
            EXPECT_LT(std::max({p.r, p.g, p.b}), 90) << "dark against the body";
        }
    }
}

}  // namespace
}  // namespace cornered::testing
