// Shows an engine in a window: after each engine frame it plays the frame's sound, draws the
// scene and swaps. Used by the desktop game loop and, for scripted runs in a window, after
// each frame of the script's session. It can also save the current frame as a PNG.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/desktop/desktop_window.h"
#include "platform/gl/renderer.h"
#include "platform/openal/openal_audio.h"

namespace cornered {

class Engine;

class DesktopPresenter {
public:
    // Opens the window and builds the renderer; null, with the reason, when there is no GL
    // context to be had.
    static std::unique_ptr<DesktopPresenter> Open(const WindowOptions& window,
                                                  const std::filesystem::path& resourceFolder, std::string& error);

    DesktopWindow& Window() { return *window; }
    Renderer& GetRenderer() { return renderer; }

    // Keeps the engine's screen and canvas the size of the drawable area.
    void MatchScreenSize(Engine& engine);
    // Sound, drawing and the swap for the frame the engine just ran.
    void Present(Engine& engine);
    // Draws the engine's current state again and writes it to `file` as a PNG, read back
    // before the swap. Logs and answers false when the file cannot be written.
    bool SaveShot(Engine& engine, const std::filesystem::path& file);
    // Draws the engine's current state again and reads it back (then shows it).
    FramePixels CaptureFrame(Engine& engine);

private:
    DesktopPresenter() = default;

    std::unique_ptr<DesktopWindow> window;
    std::unique_ptr<OpenAlAudio> audio;
    Renderer renderer;
};

// Writes RGB pixels (rows from the top) as a PNG.
bool WritePng(const std::filesystem::path& file, const FramePixels& frame);

}  // namespace cornered
