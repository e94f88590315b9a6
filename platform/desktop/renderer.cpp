#include "platform/desktop/renderer.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/widgets/canvas.h"

namespace cornered {
namespace {

// The distance field is read with plain bilinear filtering at every size.
GLuint MakeFontTexture(int width, int height, const uint8_t* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
    if (imageTexture != 0) glDeleteTextures(1, &imageTexture);
    if (fontTexture != 0) glDeleteTextures(1, &fontTexture);
}

bool Renderer::Create(bool openGlEs, const std::filesystem::path& resourceFolder) {
    font.Build(resourceFolder);
    images.Build(resourceFolder);
    layouter = std::make_unique<TextLayouter>(font);
    widgets = std::make_unique<WidgetPainter>(images, *layouter);
    if (!painter.Create(openGlEs) || !world.Create(openGlEs)) return false;
    UploadTextures();
    return true;
}

void Renderer::UploadTextures() {
    imageTexture = CreateMipmappedTexture(4, ImageAtlas::SIZE, ImageAtlas::SIZE, images.Pixels().data());
    fontTexture = MakeFontTexture(font.Width(), font.Height(), font.Pixels().data());
}

void Renderer::DrawFrame(Engine& engine, int width, int height, float seconds) {
    stats.Reset();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, imageTexture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, fontTexture);

    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(SKY_BOTTOM.r, SKY_BOTTOM.g, SKY_BOTTOM.b, 1.0f);
    // Stencil is cleared with depth, though unused: a depth-only clear of a packed depth and
    // stencil buffer has to keep the stencil bits, which costs a software renderer a pass.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    Scene* scene = engine.CurrentScene();
    if (scene == nullptr) return;
    const float time = engine.GetClock().RealTime();
    world.Prepare(*scene, time, seconds, *layouter);

    std::vector<Camera*> cameras = scene->ActiveComponents<Camera>();
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    ui.Clear();
    for (size_t i = 0; i < cameras.size(); ++i) {
        const ViewportRect& v = cameras[i]->viewport;
        const int x = static_cast<int>(v.x * static_cast<float>(width) + 0.5f);
        const int y = static_cast<int>(v.y * static_cast<float>(height) + 0.5f);
        const int w = std::max(1, static_cast<int>(v.width * static_cast<float>(width) + 0.5f));
        const int h = std::max(1, static_cast<int>(v.height * static_cast<float>(height) + 0.5f));
        glViewport(x, y, w, h);
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        // The frame's clear has just emptied the depth of a first view over the whole frame.
        const bool wholeFrame = x == 0 && y == 0 && w == width && h == height;
        if (i > 0 || !wholeFrame) glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        // Each view has its own sky, drawn after the solid world at the far plane so only the
        // pixels the world left free are painted; a view over another (the first-person
        // inset) hides what lies beneath it.
        backdrop.Clear();
        backdrop.SetTransform(Mat4::Translation({0.0f, 0.0f, -1.0f}));
        backdrop.VerticalGradient({0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)}, SKY_TOP, SKY_BOTTOM);
        const Mat4 skyMatrix = Mat4::Ortho(static_cast<float>(w), static_cast<float>(h));
        world.DrawView(*cameras[i], w, h, painter, stats, [&] {
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            painter.Draw(backdrop, skyMatrix, stats);
            glDepthFunc(GL_LESS);
        });
        glDisable(GL_SCISSOR_TEST);
        if (i > 0) {
            // A frame round an inset view.
            const float border = std::max(2.0f, engine.GetCanvas().Scale() * 4.0f);
            const PixelRect outer{static_cast<float>(x) - border, static_cast<float>(y) - border,
                                  static_cast<float>(w) + 2.0f * border, static_cast<float>(h) + 2.0f * border};
            ui.Solid({outer.x, outer.y, outer.width, border}, {1, 1, 1, 0.9f});
            ui.Solid({outer.x, outer.y + outer.height - border, outer.width, border}, {1, 1, 1, 0.9f});
            ui.Solid({outer.x, outer.y, border, outer.height}, {1, 1, 1, 0.9f});
            ui.Solid({outer.x + outer.width - border, outer.y, border, outer.height}, {1, 1, 1, 0.9f});
        }
    }

    glViewport(0, 0, width, height);
    widgets->Paint(*scene, engine.GetCanvas(), ui);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    painter.Draw(ui, Mat4::Ortho(static_cast<float>(width), static_cast<float>(height)), stats);
}

FramePixels Renderer::ReadFrame(int width, int height) const {
    FramePixels frame;
    frame.width = width;
    frame.height = height;
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    frame.rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    // GL's rows start at the bottom; images start at the top.
    for (int row = 0; row < height; ++row) {
        const uint8_t* source = rgba.data() + static_cast<size_t>(height - 1 - row) * static_cast<size_t>(width) * 4;
        uint8_t* target = frame.rgb.data() + static_cast<size_t>(row) * static_cast<size_t>(width) * 3;
        for (int x = 0; x < width; ++x) {
            target[x * 3 + 0] = source[x * 4 + 0];
            target[x * 3 + 1] = source[x * 4 + 1];
            target[x * 3 + 2] = source[x * 4 + 2];
        }
    }
    return frame;
}

}  // namespace cornered
