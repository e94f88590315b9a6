// The home-screen icons are cut to a launcher's shape (circle, squircle), so every pixel must
// be opaque, and a smaller size must show the same picture as the larger.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "art/icons.h"

namespace cornered::testing {
namespace {

TEST(AppIcons, AreOpaqueSquaresOfTheSizesTheManifestNames) {
    const std::vector<IconImage> icons = DrawAppIcons();
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0].name, "icon-192");
    EXPECT_EQ(icons[1].name, "icon-512");
    for (const IconImage& icon : icons) {
        SCOPED_TRACE(icon.name);
        const int size = icon.name == "icon-192" ? 192 : 512;
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        ASSERT_EQ(icon.rgba.size(), static_cast<size_t>(size) * size * 4);
        int seeThrough = 0;
        for (size_t alpha = 3; alpha < icon.rgba.size(); alpha += 4) seeThrough += icon.rgba[alpha] != 255;
        EXPECT_EQ(seeThrough, 0);
    }
}

TEST(AppIcons, TheSmallIconIsTheLargeOneScaledDown) {
    const std::vector<IconImage> icons = DrawAppIcons();
    const IconImage& small = icons[0];
    const IconImage& large = icons[1];
    // Points of the picture away from edges: the sky, the board, a wall, the escaper, the chaser.
    for (const auto& [u, v] : {std::pair{0.05f, 0.05f}, std::pair{0.35f, 0.75f}, std::pair{0.75f, 0.234f},
                               std::pair{0.695f, 0.30f}, std::pair{0.51f, 0.49f}}) {
        SCOPED_TRACE(::testing::Message() << u << "," << v);
        const size_t inSmall = (static_cast<size_t>(v * 192) * 192 + static_cast<size_t>(u * 192)) * 4;
        const size_t inLarge = (static_cast<size_t>(v * 512) * 512 + static_cast<size_t>(u * 512)) * 4;
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_NEAR(small.rgba[inSmall + channel], large.rgba[inLarge + channel], 12);
        }
    }
}

}  // namespace
}  // namespace cornered::testing
