/*
 * Opens a real window, draws a headless session's frames into it and measures the pixels that come
 * out. A test passes a scene builder to Show, which loads the scene and runs one frame; Capture
 * then reads that frame back and also writes it as a PNG. PixelRectOf turns a widget into a pixel
 * rectangle, Inside makes a region of it, and the measuring functions go over that region. Regions
 * count y from the bottom, and PixelAt alone converts to the frame's rows, which run from the top.
 */
#include "desktop_test_window.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <stdexcept>

#include "platform/engine.h"
#include "platform/widgets/canvas.h"

// The software GL driver keeps allocations it never frees, in modules it unloads, so they
// cannot be suppressed by name; the programs that open a window check no leaks. The address
// sanitizer reads this before the environment, so ASAN_OPTIONS can still turn it back on.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer's own hook has this name.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace cornered::testing {
namespace {

std::filesystem::path OutputFolder() {
    const char* folder = std::getenv("CORNERED_TEST_OUTPUT");
    return std::filesystem::path(folder != nullptr ? folder : ".") / "desktop-test-frames";
}

}  // namespace

TestWindow::TestWindow(const std::filesystem::path& resourceFolder, int width, int height) {
    WindowOptions window;
    window.width = width;
    window.height = height;
    window.title = "Cornered test";
    std::string error;
    // The window comes first because the session takes its screen size from the real framebuffer,
    // which may differ from the size asked for. The after-frame hook is built from the presenter
    // too, so the presenter must outlive the session; the member order in the class sees to that.
    presenter = DesktopPresenter::Open(window, resourceFolder, error);
    if (!presenter) throw std::runtime_error("no test window: " + error);
    HeadlessOptions options;
    options.resourceFolder = resourceFolder;
    options.seed = 7;
    options.screenWidth = presenter->Window().FramebufferWidth();
    options.screenHeight = presenter->Window().FramebufferHeight();
    options.afterFrame = ShowFrames(*presenter);
    session = std::make_unique<HeadlessSession>(std::move(options));
}

void TestWindow::Show(const std::function<void(Scene&)>& build) {
    // The builder is captured by copy, because the registered scene stays with the engine after
    // this call has returned.
    GetEngine().RegisterScene("TestScene", [build](Scene& scene) {
        build(scene);
        return std::string();
    });
    session->LoadScene("TestScene");
    session->RunFrames(1);
}

FramePixels TestWindow::Capture(const std::string& name) {
    FramePixels frame = presenter->CaptureFrame(GetEngine());
    // A folder that cannot be created does not throw here; the pixels are returned to the test all
    // the same.
    std::error_code ignored;
    std::filesystem::create_directories(OutputFolder(), ignored);
    WritePng(OutputFolder() / (name + ".png"), frame);
    return frame;
}

CanvasRect TestWindow::PixelRectOf(const std::string& objectName) {
    const SceneObject* object = session->CurrentScene().Find(objectName);
    if (object == nullptr) throw std::runtime_error("no active object " + objectName);
    const Canvas& canvas = GetEngine().GetCanvas();
    const CanvasRect r = canvas.RectOf(*object);
    // Canvas units times the scale give pixels: at scale 0.5 a widget at x 100 with width 60
    // covers pixels 50 to 80.
    return {r.x * canvas.Scale(), r.y * canvas.Scale(), r.width * canvas.Scale(), r.height * canvas.Scale()};
}

Region Whole(const FramePixels& frame) { return {0, 0, frame.width, frame.height}; }

// The margin comes off every side, so 100 by 40 with margin 5 leaves 90 by 30. A margin over half
// the size gives a negative extent, which the measuring functions treat as no pixels.
Region Inside(const CanvasRect& rect, int margin) {
    return {static_cast<int>(rect.x) + margin, static_cast<int>(rect.y) + margin,
            static_cast<int>(rect.width) - 2 * margin, static_cast<int>(rect.height) - 2 * margin};
}

Rgb PixelAt(const FramePixels& frame, int x, int yFromBottom) {
    const int cx = std::clamp(x, 0, frame.width - 1);
    // Flips the row: in a frame 360 high, 0 from the bottom is row 359. Positions outside are
    // clamped to the nearest edge pixel, so the frame must hold at least one.
    const int cy = std::clamp(frame.height - 1 - yFromBottom, 0, frame.height - 1);
    const uint8_t* p =
        frame.rgb.data() + (static_cast<size_t>(cy) * static_cast<size_t>(frame.width) + static_cast<size_t>(cx)) * 3;
    return {p[0], p[1], p[2]};
}

namespace {

template <typename Visit>
void ForEachPixel(const FramePixels& frame, const Region& region, Visit visit) {
    // Cuts the region to the frame, so pixels outside are skipped and the clamping in PixelAt
    // never counts an edge pixel twice. With x -10 and width 30, columns 0 to 19 are visited.
    const int x0 = std::max(0, region.x), y0 = std::max(0, region.y);
    const int x1 = std::min(frame.width, region.x + region.width),
              y1 = std::min(frame.height, region.y + region.height);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) visit(PixelAt(frame, x, y));
    }
}

}  // namespace

double MeanLuminance(const FramePixels& frame, const Region& region) {
    double sum = 0.0;
    long count = 0;
    ForEachPixel(frame, region, [&](const Rgb& p) {
        // The weights add up to 1, so the mean stays on the 0 to 255 scale of the channels.
        sum += 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b;
        ++count;
    });
    return count == 0 ? 0.0 : sum / static_cast<double>(count);
}

int DistinctColours(const FramePixels& frame, const Region& region) {
    std::set<int> colours;
    // Dropping the low three bits keeps slight shading from counting as new colours: 200 and 207
    // both become 25, while 208 becomes 26. The three 5-bit levels are packed into one integer
    // key.
    ForEachPixel(frame, region, [&](const Rgb& p) { colours.insert((p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3)); });
    return static_cast<int>(colours.size());
}

double ShareUnlike(const FramePixels& frame, const Region& region, const Rgb& colour, int tolerance) {
    long unlike = 0, count = 0;
    ForEachPixel(frame, region, [&](const Rgb& p) {
        ++count;
        // One channel is enough, and the limit itself still counts as alike: for 100 with
        // tolerance 10, 110 matches and 111 does not.
        if (std::abs(p.r - colour.r) > tolerance || std::abs(p.g - colour.g) > tolerance ||
            std::abs(p.b - colour.b) > tolerance) {
            ++unlike;
        }
    });
    return count == 0 ? 0.0 : static_cast<double>(unlike) / static_cast<double>(count);
}

}  // namespace cornered::testing

namespace cornered::testing {

double ShareAbove(const FramePixels& frame, const Region& region, int level) {
    long above = 0, count = 0;
    ForEachPixel(frame, region, [&](const Rgb& p) {
        ++count;
        // All three channels must be strictly above the level, so this finds bright, whitish
        // pixels; pure red is not counted, however strong.
        if (p.r > level && p.g > level && p.b > level) ++above;
    });
    return count == 0 ? 0.0 : static_cast<double>(above) / static_cast<double>(count);
}

}  // namespace cornered::testing
