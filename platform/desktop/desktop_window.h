// The game's window: a GLFW window with an OpenGL ES 3.0 context (or, where the driver has
// none, a desktop GL 3.3 core one), vsync, F11 for fullscreen, and the player's input
// gathered per frame: arrow keys and Escape held, the mouse as one finger, the wheel, and
// whether the window is minimised (the app in the background).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/mouse_finger.h"
#include "platform/input.h"

struct GLFWwindow;

namespace cornered {

struct WindowOptions {
    std::string title;
    int width = 1280;
    int height = 720;
    bool visible = true;
    bool vsync = true;
    bool fullscreen = false;
};

// What the player did since the previous frame.
struct FrameInput {
    std::array<bool, KEY_COUNT> keys{};
    std::vector<Touch> touches;
    float scroll = 0.0f;
    bool minimised = false;
};

class DesktopWindow {
public:
    // Opens the window, or answers null with the reason in `error`.
    static std::unique_ptr<DesktopWindow> Open(const WindowOptions& options, std::string& error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    bool ShouldClose() const;
    void RequestClose();
    // Handles pending window events and returns the input of the frame about to run.
    FrameInput PollInput();
    // The drawable size in pixels.
    int FramebufferWidth() const;
    int FramebufferHeight() const;
    void SwapBuffers();
    void SetVsync(bool on);
    void ToggleFullscreen();
    // True for an OpenGL ES context, false for desktop GL core.
    bool IsOpenGlEs() const { return openGlEs; }
    double Seconds() const;

private:
    DesktopWindow() = default;
    static void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void OnMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void OnScroll(GLFWwindow* window, double dx, double dy);
    std::array<float, 2> CursorPixels() const;

    GLFWwindow* window = nullptr;
    bool openGlEs = true;
    MouseFinger finger;
    std::array<bool, KEY_COUNT> pressedSincePoll{};
    float pendingScroll = 0.0f;
    std::array<int, 4> windowedPlacement{};  // x, y, width, height before fullscreen
};

}  // namespace cornered
