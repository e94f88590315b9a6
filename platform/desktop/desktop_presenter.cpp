/*
 * Ties a window, a renderer and sound output together so that an engine's frame can be heard and
 * seen. Open must succeed first, since the other methods use the window and the audio unchecked.
 * Present and CaptureFrame both draw at the framebuffer's current size and end in a swap; SaveShot
 * goes through CaptureFrame to WritePng.
 */
#include "platform/desktop/desktop_presenter.h"

#include <stb_image_write.h>

#include "platform/engine.h"
#include "platform/log.h"

namespace cornered {

std::unique_ptr<DesktopPresenter> DesktopPresenter::Open(const WindowOptions& windowOptions,
                                                         const std::filesystem::path& resourceFolder,
                                                         std::string& error) {
    std::unique_ptr<DesktopPresenter> presenter(new DesktopPresenter());
    presenter->window = DesktopWindow::Open(windowOptions, error);
    if (!presenter->window) return nullptr;
    // The renderer needs the GL context that opening the window has just made current, so this
    // order is fixed.
    if (!presenter->renderer.Create(presenter->window->IsOpenGlEs(), resourceFolder)) {
        error = "the OpenGL driver refused the game's shaders (see the lines above)";
        return nullptr;
    }
    presenter->audio = std::make_unique<OpenAlAudio>(resourceFolder);
    return presenter;
}

void DesktopPresenter::MatchScreenSize(Engine& engine) {
    const int width = window->FramebufferWidth();
    const int height = window->FramebufferHeight();
    // A minimised window has no area; keep the last size until it comes back.
    if (width <= 0 || height <= 0) return;
    if (width != engine.ScreenWidth() || height != engine.ScreenHeight()) engine.SetScreenSize(width, height);
}

void DesktopPresenter::Present(Engine& engine) {
    audio->Sync(engine.CurrentScene(), engine.InBackground());
    renderer.DrawFrame(engine, window->FramebufferWidth(), window->FramebufferHeight());
    window->SwapBuffers();
}

FramePixels DesktopPresenter::CaptureFrame(Engine& engine) {
    const int width = window->FramebufferWidth();
    const int height = window->FramebufferHeight();
    renderer.DrawFrame(engine, width, height);
    // The pixels are read before the swap, because the back buffer's contents are undefined after
    // it.
    FramePixels frame = renderer.ReadFrame(width, height);
    window->SwapBuffers();
    return frame;
}

bool DesktopPresenter::SaveShot(Engine& engine, const std::filesystem::path& file) {
    const FramePixels frame = CaptureFrame(engine);
    if (!WritePng(file, frame)) {
        Log("Could not write the screenshot " + file.string());
        return false;
    }
    return true;
}

bool WritePng(const std::filesystem::path& file, const FramePixels& frame) {
    if (frame.width <= 0 || frame.height <= 0) return false;
    // A folder that cannot be made is not reported here; it shows up as a failed write below.
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    // Three bytes a pixel with no padding between rows: a frame 1280 pixels wide has a stride of
    // 3840 bytes.
    return stbi_write_png(file.string().c_str(), frame.width, frame.height, 3, frame.rgb.data(), frame.width * 3) != 0;
}

}  // namespace cornered
