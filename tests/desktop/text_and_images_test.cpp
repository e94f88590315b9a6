// Text stays inside its box, and missing fonts and images fall back instead of failing.
#include <gtest/gtest.h>

#include <filesystem>

#include "desktop_test_window.h"
#include "platform/gl/font_atlas.h"
#include "platform/gl/image_atlas.h"
#include "platform/gl/text_layout.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/widgets/widgets.h"

namespace cornered::testing {
namespace {

// Starts inside out, so the first glyph sets all four sides. With no glyphs it stays that way,
// which is why the test checks for glyphs before using it.
struct Bounds {
    float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
};

Bounds InkOf(const TextLayout& layout) {
    Bounds b;
    for (const PlacedGlyph& g : layout.glyphs) {
        b.left = std::min(b.left, g.left);
        b.bottom = std::min(b.bottom, g.bottom);
        b.right = std::max(b.right, g.right);
        b.top = std::max(b.top, g.top);
    }
    return b;
}

TEST(TextLayout, TextWrapsOrShrinksToStayInsideItsBox) {
    FontAtlas font;
    font.Build(CORNERED_SOURCE_RESOURCES);
    // The built-in font would give other widths, and the cases below are chosen for the real one.
    ASSERT_FALSE(font.UsesBuiltinFont());
    const TextLayouter layouter(font);
    const struct {
        const char* what;
        std::string text;
        float size;
        TextBox box;
        bool shrinks;
    } cases[] = {
        {"a short word keeps its size", "Go!", 80.0f, {0, 0, 400, 200}, false},
        {"a long sentence in a tall box wraps",
         "Tap the speed-up button to run faster for five seconds",
         34.0f,
         {0, 0, 420, 200},
         false},
        {"a long sentence in a flat box shrinks",
         "Tap the slow-down button (top left) to slow the escapers for five seconds",
         34.0f,
         {0, 0, 820, 60},
         true},
    };
    for (const auto& c : cases) {
        const TextLayout layout = layouter.Layout(c.text, c.size, TextAlignment::Center, c.box);
        ASSERT_FALSE(layout.glyphs.empty()) << c.what;
        // A smaller size than the one asked for means the text was shrunk. At size 34 a box 200
        // high has room for several lines, so the text can wrap; one 60 high has not even room for
        // two.
        EXPECT_EQ(layout.size < c.size, c.shrinks) << c.what;
        // The ink (glyph boxes less their distance-field margin) stays inside.
        const float margin = layout.size * 0.15f;
        // At size 34 the margin taken off each side is 5.1 units. The vertical checks need none,
        // since the layout reports its ink's top and bottom itself.
        const Bounds ink = InkOf(layout);
        EXPECT_GE(ink.left + margin, c.box.x) << c.what;
        EXPECT_LE(ink.right - margin, c.box.x + c.box.width) << c.what;
        EXPECT_GE(layout.inkBottom, c.box.y - 1.0f) << c.what;
        EXPECT_LE(layout.inkTop, c.box.y + c.box.height + 1.0f) << c.what;
    }
}

TEST(TextLayout, Utf8IsDecodedAndBrokenBytesShowAsReplacements) {
    EXPECT_EQ(DecodeUtf8("Go!"), (std::vector<char32_t>{U'G', U'o', U'!'}));
    // Two bytes make one character: the low bits of C3 and A9, 3 * 64 + 41, give 0xE9.
    EXPECT_EQ(DecodeUtf8("\xC3\xA9t\xC3\xA9"), (std::vector<char32_t>{0xE9, U't', 0xE9}));
    EXPECT_EQ(DecodeUtf8("\xE2\x86\x92"), (std::vector<char32_t>{0x2192}));
    // The literal is split because a hex escape takes in all hex digits that follow, and b is one.
    EXPECT_EQ(DecodeUtf8("a\xFF"
                         "b"),
              (std::vector<char32_t>{U'a', 0xFFFD, U'b'}));
    // A sequence cut short gives one replacement for each of its bytes, not one for the whole.
    EXPECT_EQ(DecodeUtf8("\xE2\x86"), (std::vector<char32_t>{0xFFFD, 0xFFFD}));
}

// A resource folder with nothing in it: no font, no images.
std::filesystem::path EmptyResources() {
    // The folder is shared between runs and simply reused if it exists, so nothing may be written
    // into it.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "cornered-empty-resources";
    std::filesystem::create_directories(folder);
    return folder;
}

TEST(Fallbacks, WithoutTheFontFileLabelsAreWrittenInTheBuiltInFont) {
    // Made before the window, so that messages logged while the window opens are caught as well.
    ScopedLogCapture log;
    TestWindow window(EmptyResources());
    window.Show([](Scene& scene) {
        SceneObject& label = scene.CreateObject("Label");
        label.AddComponent<RectTransform>().size = {1200.0f, 200.0f};
        label.AddComponent<TextLabel>().text = "You won!";
    });
    window.Session().RunFrames(3);
    EXPECT_TRUE(log.Contains("using the built-in font"));
    const FramePixels frame = window.Capture("builtin-font");
    const Region text = Inside(window.PixelRectOf("Label"));
    EXPECT_GT(ShareAbove(frame, text, 200), 0.005) << "white letters are written";
    // Looks at the full-width strip from the bottom of the screen up to the label.
    EXPECT_EQ(ShareAbove(frame, {0, 0, frame.width, text.y}, 200), 0.0) << "and only inside the label";
}

TEST(Fallbacks, AMissingImageIsLoggedOnceAndDrawnAsAPlainShape) {
    ScopedLogCapture log;
    TestWindow window;
    window.Show([](Scene& scene) {
        SceneObject& button = scene.CreateObject("Mystery");
        button.AddComponent<RectTransform>().size = {300.0f, 300.0f};
        button.AddComponent<Button>().image = "NoSuchImage";
    });
    // Several frames go by before the count, so a report repeated in each frame would show up as
    // more than one line.
    window.Session().RunFrames(5);
    const FramePixels frame = window.Capture("missing-image");
    int reports = 0;
    for (const std::string& line : log.Lines()) reports += line.find("NoSuchImage") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1);
    // The pixel at (2, 2) stands for the background; more than nine tenths of the button's inner
    // area must differ from it.
    EXPECT_GT(ShareUnlike(frame, Inside(window.PixelRectOf("Mystery"), 20), PixelAt(frame, 2, 2), 30), 0.9)
        << "a plate stands in for the image";
}

TEST(ImageAtlas, EveryGeneratedIconIsFoundByName) {
    ImageAtlas atlas;
    atlas.Build(CORNERED_BUILD_RESOURCES);
    for (const char* name :
         {"SpeedUp", "SlowDown", "GreyLeftArrow", "GreyDownArrow", "CollapsedButton", "CollapsableButton", "LeftArrow",
          "RightArrow", "UpArrow", "DownArrow", "Button", "NavButtonHighlight", "Padlock"}) {
        // The result is a pointer, null for an unknown name, so it is asserted before its width is
        // read.
        const ImageRegion* region = atlas.Find(name);
        ASSERT_NE(region, nullptr) << name;
        EXPECT_GT(region->width, 32) << name;
    }
}

}  // namespace
}  // namespace cornered::testing
