// The page's <canvas id="canvas"> with a WebGL2 context for the renderer. Its drawable is
// the canvas's CSS size times the device pixel ratio, held to at most MAX_DRAWABLE_PIXELS,
// and follows resizes and rotation. It notices when the browser takes the context away and
// when it gives it back.
#pragma once

#include <memory>
#include <string>

#include "platform/widgets/canvas.h"

namespace cornered {

class WebCanvas {
public:
    static constexpr const char* SELECTOR = "#canvas";
    // About 2560×1440. A phone's drawable is below it (a 2400×1080 screen is 2.6 million
    // pixels); a large desktop display at a high ratio would be 8 million or more, four times
    // the fill work of a 1080p frame for detail nobody sees from a sofa's distance.
    static constexpr double MAX_DRAWABLE_PIXELS = 2560.0 * 1440.0;

    // Null, with the reason, when the browser gives no WebGL2 context.
    static std::unique_ptr<WebCanvas> Open(std::string& error);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Sizes the drawable to the canvas's current CSS size and pixel ratio (a no-op when
    // nothing changed).
    void FollowPageSize();
    int DrawableWidth() const { return drawableWidth; }
    int DrawableHeight() const { return drawableHeight; }
    double CssWidth() const { return cssWidth; }
    double CssHeight() const { return cssHeight; }
    // Drawable pixels per CSS pixel.
    float PixelsPerCssPixel() const;

    // The page's safe-area insets (its env(safe-area-inset-*)), in CSS pixels, and in
    // drawable pixels.
    void SetSafeArea(const ScreenInsets& css) { safeAreaCss = css; }
    ScreenInsets SafeAreaPixels() const;

    // The context is gone (drawing does nothing) until the browser restores it.
    bool ContextLost() const { return lost; }
    // True once after the context came back: everything made on it must be made again.
    bool TakeRestored();

    // The drawable's size for a CSS size and pixel ratio, held to MAX_DRAWABLE_PIXELS.
    static void DrawableSize(double cssWidth, double cssHeight, double pixelRatio, int& width, int& height);

private:
    WebCanvas() = default;

    int context = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    double pixelRatio = 0.0;
    int drawableWidth = 0;
    int drawableHeight = 0;
    ScreenInsets safeAreaCss;
    bool lost = false;
    bool restored = false;
};

}  // namespace cornered
