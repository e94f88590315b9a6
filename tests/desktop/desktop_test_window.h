// A small window for the desktop backend's tests: a headless session whose frames are drawn
// by the real renderer into a window on the test's virtual display, and helpers that look
// at the pixels the way a person looks at a screen.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/desktop/desktop_game.h"
#include "platform/desktop/desktop_presenter.h"
#include "platform/headless/headless_session.h"
#include "platform/widgets/rect_transform.h"

namespace cornered::testing {

class TestWindow {
public:
    static constexpr int WIDTH = 640;
    static constexpr int HEIGHT = 360;

    explicit TestWindow(const std::filesystem::path& resourceFolder = CORNERED_BUILD_RESOURCES, int width = WIDTH,
                        int height = HEIGHT);

    HeadlessSession& Session() { return *session; }
    Engine& GetEngine() { return session->GetEngine(); }
    DesktopPresenter& Presenter() { return *presenter; }

    // Registers a scene built by `build` and shows its first frame.
    void Show(const std::function<void(Scene&)>& build);
    // The frame as it stands now; also written to the test output folder under `name`.
    FramePixels Capture(const std::string& name);
    // A widget's rectangle in pixels, origin bottom left.
    CanvasRect PixelRectOf(const std::string& objectName);

private:
    std::unique_ptr<DesktopPresenter> presenter;
    std::unique_ptr<HeadlessSession> session;
};

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// A region of a frame in pixels, origin bottom left (as widget rectangles are).
struct Region {
    int x = 0, y = 0, width = 0, height = 0;
};

Region Whole(const FramePixels& frame);
Region Inside(const CanvasRect& rect, int margin = 0);
Rgb PixelAt(const FramePixels& frame, int x, int yFromBottom);
double MeanLuminance(const FramePixels& frame, const Region& region);
// The number of distinct colours in the region (counted on a coarse grid of 5-bit levels).
int DistinctColours(const FramePixels& frame, const Region& region);
// How much of the region differs from `colour` by more than `tolerance` on any channel.
double ShareAbove(const FramePixels& frame, const Region& region, int level);
// How much of the region has every channel above `level`.
double ShareUnlike(const FramePixels& frame, const Region& region, const Rgb& colour, int tolerance);

}  // namespace cornered::testing
