// The renderer of the desktop and the web backend: one frame of the current scene —
// every active camera in depth order (an inset camera drawn over the main view), then the
// widget canvas on top. It owns the font and image textures, counts draw calls and can read
// the finished frame back for screenshots.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl/font_atlas.h"
#include "platform/gl/gl_program.h"
#include "platform/gl/image_atlas.h"
#include "platform/gl/scene_renderer.h"
#include "platform/gl/text_layout.h"
#include "platform/gl/ui_batch.h"
#include "platform/gl/widget_painter.h"

namespace cornered {

class Engine;

struct FramePixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // rows from the top, 3 bytes a pixel
};

class Renderer {
public:
    static constexpr Color SKY_TOP{0.10f, 0.13f, 0.21f, 1.0f};
    static constexpr Color SKY_BOTTOM{0.27f, 0.32f, 0.40f, 1.0f};
    static constexpr float SKY_GRADIENT_SHARE = 0.35f;  // of a view's height, from its top

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Builds programs and textures; logs and answers false when the driver refuses them.
    bool Create(bool openGlEs, const std::filesystem::path& resourceFolder);
    // Draws the engine's current scene into the default framebuffer of the given size.
    void DrawFrame(Engine& engine, int width, int height);
    // The frame just drawn, before it is shown.
    FramePixels ReadFrame(int width, int height) const;

    int DrawCallsLastFrame() const { return stats.drawCalls; }
    const FontAtlas& Font() const { return font; }

private:
    void UploadTextures();

    FontAtlas font;
    ImageAtlas images;
    std::unique_ptr<TextLayouter> layouter;
    std::unique_ptr<WidgetPainter> widgets;
    SceneRenderer world;
    UiPainter painter;
    UiBatch ui;
    UiBatch backdrop;
    GLuint imageTexture = 0;
    GLuint fontTexture = 0;
    DrawStats stats;
};

}  // namespace cornered
