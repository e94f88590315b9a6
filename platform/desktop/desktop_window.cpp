/*
 * Opens a GLFW window with the first kind of GL context the driver grants and turns its events
 * into per-frame input. GLFW calls the static callbacks while PollInput pumps events; they find
 * their object through the window's user pointer and leave presses, touches and scrolling in its
 * fields, which PollInput then reads and empties. Open starts the GLFW library and the destructor
 * shuts it down for the whole process, so two of these windows must not overlap in life.
 */
#include "platform/desktop/desktop_window.h"

#include <GLFW/glfw3.h>

namespace cornered {
namespace {

constexpr std::array<int, KEY_COUNT> GLFW_KEYS = {GLFW_KEY_LEFT, GLFW_KEY_RIGHT, GLFW_KEY_UP, GLFW_KEY_DOWN,
                                                  GLFW_KEY_ESCAPE};

// GLFW reports errors through a bare function pointer; the last text waits here until the
// call that failed reads it.
std::string lastGlfwError;

// The text is copied because GLFW keeps it valid only until the callback returns; a null one
// becomes empty, as a string cannot be assigned from null.
void RememberGlfwError(int, const char* description) { lastGlfwError = description == nullptr ? "" : description; }

struct ContextKind {
    int clientApi;
    int creationApi;
    int major;
    int minor;
    bool openGlEs;
};

// The ES context first (the same API as the web build), then through EGL, then desktop GL.
constexpr std::array<ContextKind, 3> CONTEXT_KINDS = {{
    {GLFW_OPENGL_ES_API, GLFW_NATIVE_CONTEXT_API, 3, 0, true},
    {GLFW_OPENGL_ES_API, GLFW_EGL_CONTEXT_API, 3, 0, true},
    {GLFW_OPENGL_API, GLFW_NATIVE_CONTEXT_API, 3, 3, false},
}};

DesktopWindow& Self(GLFWwindow* window) { return *static_cast<DesktopWindow*>(glfwGetWindowUserPointer(window)); }

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const WindowOptions& options, std::string& error) {
    glfwSetErrorCallback(RememberGlfwError);
    if (glfwInit() != GLFW_TRUE) {
        error = "no display could be opened (" + lastGlfwError + ")";
        return nullptr;
    }
    std::unique_ptr<DesktopWindow> self(new DesktopWindow());
    std::string failures;
    for (const ContextKind& kind : CONTEXT_KINDS) {
        // Hints persist from one window creation to the next, so each attempt starts again from
        // the defaults.
        glfwDefaultWindowHints();
        glfwWindowHint(GLFW_CLIENT_API, kind.clientApi);
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, kind.creationApi);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, kind.major);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, kind.minor);
        if (!kind.openGlEs) {
            glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
            glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
        }
        glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
        glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
        glfwWindowHint(GLFW_DEPTH_BITS, 24);
        glfwWindowHint(GLFW_SAMPLES, 0);
        // Fullscreen takes the monitor's current video mode, so the display keeps its resolution.
        // With no monitor found, the window opens at the size in the options instead.
        GLFWmonitor* monitor = options.fullscreen ? glfwGetPrimaryMonitor() : nullptr;
        int width = options.width, height = options.height;
        if (monitor != nullptr) {
            const GLFWvidmode* mode = glfwGetVideoMode(monitor);
            width = mode->width;
            height = mode->height;
        }
        // Cleared so that the text added to the failures belongs to this attempt and not to an
        // earlier one.
        lastGlfwError.clear();
        self->window = glfwCreateWindow(width, height, options.title.c_str(), monitor, nullptr);
        if (self->window != nullptr) {
            self->openGlEs = kind.openGlEs;
            break;
        }
        failures += (failures.empty() ? "" : "; ") + lastGlfwError;
    }
    if (self->window == nullptr) {
        error = "no OpenGL ES 3.0 or OpenGL 3.3 context could be created (" + failures + ")";
        glfwTerminate();
        return nullptr;
    }
    // The context has to be current before SetVsync, because the swap interval applies to the
    // current context.
    glfwMakeContextCurrent(self->window);
    // Set before the callbacks, which dereference it. The raw pointer stays valid when the
    // unique_ptr is handed to the caller, since the object itself does not move.
    glfwSetWindowUserPointer(self->window, self.get());
    glfwSetKeyCallback(self->window, OnKey);
    glfwSetMouseButtonCallback(self->window, OnMouseButton);
    glfwSetScrollCallback(self->window, OnScroll);
    glfwGetWindowPos(self->window, &self->windowedPlacement[0], &self->windowedPlacement[1]);
    // A window opened fullscreen has no earlier windowed size, so leaving fullscreen falls back to
    // the size in the options.
    self->windowedPlacement[2] = options.width;
    self->windowedPlacement[3] = options.height;
    self->SetVsync(options.vsync);
    return self;
}

DesktopWindow::~DesktopWindow() {
    // The window is null when Open gave up after constructing the object; the second glfwTerminate
    // that follows then has no effect.
    if (window != nullptr) glfwDestroyWindow(window);
    glfwTerminate();
}

bool DesktopWindow::ShouldClose() const { return glfwWindowShouldClose(window) == GLFW_TRUE; }

void DesktopWindow::RequestClose() { glfwSetWindowShouldClose(window, GLFW_TRUE); }

int DesktopWindow::FramebufferWidth() const {
    int width = 0, height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    return width;
}

int DesktopWindow::FramebufferHeight() const {
    int width = 0, height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    return height;
}

void DesktopWindow::SwapBuffers() { glfwSwapBuffers(window); }

void DesktopWindow::SetVsync(bool on) { glfwSwapInterval(on ? 1 : 0); }

double DesktopWindow::Seconds() const { return glfwGetTime(); }

void DesktopWindow::ToggleFullscreen() {
    GLFWmonitor* current = glfwGetWindowMonitor(window);
    if (current != nullptr) {
        glfwSetWindowMonitor(window, nullptr, windowedPlacement[0], windowedPlacement[1], windowedPlacement[2],
                             windowedPlacement[3], GLFW_DONT_CARE);
        return;
    }
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    if (monitor == nullptr) return;
    // The placement is saved before the switch, since afterwards GLFW would report the fullscreen
    // geometry; the branch above restores it.
    glfwGetWindowPos(window, &windowedPlacement[0], &windowedPlacement[1]);
    glfwGetWindowSize(window, &windowedPlacement[2], &windowedPlacement[3]);
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
}

// GLFW gives the cursor in window coordinates, which can differ from pixels on a scaled display,
// so each axis is multiplied by framebuffer size over window size. With a 1280x720 window and a
// 2560x1440 framebuffer, a cursor at (100, 50) becomes (200, 1440 - 100) = (200, 1340). A window
// size of zero is replaced by 1 to avoid dividing by it.
std::array<float, 2> DesktopWindow::CursorPixels() const {
    double x = 0.0, y = 0.0;
    glfwGetCursorPos(window, &x, &y);
    int windowWidth = 1, windowHeight = 1;
    glfwGetWindowSize(window, &windowWidth, &windowHeight);
    const float scaleX = static_cast<float>(FramebufferWidth()) / static_cast<float>(windowWidth > 0 ? windowWidth : 1);
    const float scaleY =
        static_cast<float>(FramebufferHeight()) / static_cast<float>(windowHeight > 0 ? windowHeight : 1);
    // Touches count from the bottom left, the window system from the top left.
    return {static_cast<float>(x) * scaleX, static_cast<float>(FramebufferHeight()) - static_cast<float>(y) * scaleY};
}

void DesktopWindow::OnKey(GLFWwindow* glfwWindow, int key, int, int action, int) {
    DesktopWindow& self = Self(glfwWindow);
    if (key == GLFW_KEY_F11 && action == GLFW_PRESS) {
        self.ToggleFullscreen();
        return;
    }
    // Repeats and releases are dropped here; whether a key is still held is asked of GLFW in
    // PollInput.
    if (action != GLFW_PRESS) return;
    for (size_t i = 0; i < GLFW_KEYS.size(); ++i) {
        if (GLFW_KEYS[i] == key) self.pressedSincePoll[i] = true;
    }
}

void DesktopWindow::OnMouseButton(GLFWwindow* glfwWindow, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    DesktopWindow& self = Self(glfwWindow);
    const std::array<float, 2> cursor = self.CursorPixels();
    if (action == GLFW_PRESS) self.finger.Press(cursor[0], cursor[1]);
    if (action == GLFW_RELEASE) self.finger.Release(cursor[0], cursor[1]);
}

void DesktopWindow::OnScroll(GLFWwindow* glfwWindow, double, double dy) {
    // Several wheel events can arrive between two polls, so they add up: steps of 1, 1 and -1 give
    // 1.
    Self(glfwWindow).pendingScroll += static_cast<float>(dy);
}

FrameInput DesktopWindow::PollInput() {
    // Runs the callbacks before returning, so the fields read below already hold this frame's
    // events.
    glfwPollEvents();
    FrameInput input;
    for (size_t i = 0; i < GLFW_KEYS.size(); ++i) {
        // A tap shorter than a frame still counts as held for that frame.
        input.keys[i] = glfwGetKey(window, GLFW_KEYS[i]) == GLFW_PRESS || pressedSincePoll[i];
    }
    // Cleared only after the keys are read. A key pressed and released between two polls is thus
    // held for one frame and up in the next.
    pressedSincePoll = {};
    const std::array<float, 2> cursor = CursorPixels();
    input.touches = finger.TakeFrameTouches(cursor[0], cursor[1]);
    input.scroll = pendingScroll;
    pendingScroll = 0.0f;
    input.minimised = glfwGetWindowAttrib(window, GLFW_ICONIFIED) == GLFW_TRUE;
    return input;
}

}  // namespace cornered
