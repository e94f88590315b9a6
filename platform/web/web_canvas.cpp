/*
 * Opens a WebGL2 context on the page's canvas and fits the drawing buffer to the element's CSS
 * size and the device pixel ratio. FollowPageSize keeps the last measured size, from which the
 * pixel conversions are made, so it has to run again after the page changes. Browser callbacks
 * record the loss and return of the context in flags, and TakeRestored hands the return on once.
 */
#include "platform/web/web_canvas.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace cornered {

std::unique_ptr<WebCanvas> WebCanvas::Open(std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle = emscripten_webgl_create_context(SELECTOR, &attributes);
    if (handle <= 0) {
        error = "the browser gives no WebGL2 context";
        return nullptr;
    }
    if (emscripten_webgl_make_context_current(handle) != EMSCRIPTEN_RESULT_SUCCESS) {
        // No WebCanvas owns the handle yet, so it has to be released here.
        emscripten_webgl_destroy_context(handle);
        error = "the WebGL2 context could not be used";
        return nullptr;
    }
    std::unique_ptr<WebCanvas> canvas(new WebCanvas());
    canvas->context = static_cast<int>(handle);
    // The callbacks keep this raw pointer. Moving the unique_ptr leaves the object where it is,
    // and the destructor unregisters them.
    WebCanvas* self = canvas.get();
    // Answering true keeps the default (no restore) from happening.
    emscripten_set_webglcontextlost_callback(SELECTOR, self, EM_TRUE, [](int, const void*, void* data) -> EM_BOOL {
        static_cast<WebCanvas*>(data)->lost = true;
        return EM_TRUE;
    });
    emscripten_set_webglcontextrestored_callback(SELECTOR, self, EM_TRUE, [](int, const void*, void* data) -> EM_BOOL {
        auto* restoredCanvas = static_cast<WebCanvas*>(data);
        restoredCanvas->lost = false;
        // Stays set until TakeRestored reads it, even if the context is lost again in between.
        restoredCanvas->restored = true;
        return EM_TRUE;
    });
    canvas->FollowPageSize();
    return canvas;
}

WebCanvas::~WebCanvas() {
    // Unregistered before the context goes, so that no later event reaches a destroyed object.
    emscripten_set_webglcontextlost_callback(SELECTOR, nullptr, EM_TRUE, nullptr);
    emscripten_set_webglcontextrestored_callback(SELECTOR, nullptr, EM_TRUE, nullptr);
    emscripten_webgl_destroy_context(context);
}

void WebCanvas::DrawableSize(double width, double height, double ratio, int& drawWidth, int& drawHeight) {
    width = std::max(width, 1.0);
    height = std::max(height, 1.0);
    // The scale at which the area equals the pixel limit. Taking the smaller scale for both sides
    // keeps the shape: 800 by 600 at ratio 1.5 gives 1200 by 900 if the limit allows it.
    const double fit = std::sqrt(MAX_DRAWABLE_PIXELS / (width * height));
    const double scale = std::min(ratio > 0.0 ? ratio : 1.0, fit);
    drawWidth = std::max(1, static_cast<int>(std::lround(width * scale)));
    drawHeight = std::max(1, static_cast<int>(std::lround(height * scale)));
}

void WebCanvas::FollowPageSize() {
    double width = 0.0;
    double height = 0.0;
    emscripten_get_element_css_size(SELECTOR, &width, &height);
    const double ratio = emscripten_get_device_pixel_ratio();
    // Setting a canvas's size clears it even when the size is the same, so an unchanged page must
    // stop here.
    if (width == cssWidth && height == cssHeight && ratio == pixelRatio) return;
    cssWidth = width;
    cssHeight = height;
    pixelRatio = ratio;
    DrawableSize(width, height, ratio, drawableWidth, drawableHeight);
    emscripten_set_canvas_element_size(SELECTOR, drawableWidth, drawableHeight);
}

float WebCanvas::PixelsPerCssPixel() const {
    // Taken from the real buffer height, since the pixel limit can push the scale below the device
    // ratio: 900 rows over 600 CSS pixels give 1.5.
    return cssHeight > 0.0 ? static_cast<float>(drawableHeight / cssHeight) : 1.0f;
}

ScreenInsets WebCanvas::SafeAreaPixels() const {
    const float ratio = PixelsPerCssPixel();
    return {safeAreaCss.left * ratio, safeAreaCss.top * ratio, safeAreaCss.right * ratio, safeAreaCss.bottom * ratio};
}

bool WebCanvas::TakeRestored() {
    const bool was = restored;
    restored = false;
    return was;
}

}  // namespace cornered
