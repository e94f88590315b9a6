#include "platform/gl/renderer.h"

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

// A camera's viewport in framebuffer pixels.
struct PixelViewport {
    int x = 0;
    int y = 0;
    int width = 1;
    int height = 1;
};

bool Covers(const PixelViewport& view, int frameWidth, int frameHeight) {
    return view.x <= 0 && view.y <= 0 && view.x + view.width >= frameWidth && view.y + view.height >= frameHeight;
}

PixelViewport PixelViewportOf(const Camera& camera, int frameWidth, int frameHeight) {
    const ViewportRect& v = camera.viewport;
    const auto fw = static_cast<float>(frameWidth), fh = static_cast<float>(frameHeight);
    return {static_cast<int>(v.x * fw + 0.5f), static_cast<int>(v.y * fh + 0.5f),
            std::max(1, static_cast<int>(v.width * fw + 0.5f)), std::max(1, static_cast<int>(v.height * fh + 0.5f))};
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

void Renderer::DrawFrame(Engine& engine, int width, int height) {
    stats.Reset();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, imageTexture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, fontTexture);

    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    // Stencil is cleared with depth, though unused: a depth-only clear of a packed depth and
    // stencil buffer has to keep the stencil bits, which costs a software renderer a pass.
    glClearColor(SKY_BOTTOM.r, SKY_BOTTOM.g, SKY_BOTTOM.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    Scene* scene = engine.CurrentScene();
    if (scene == nullptr) return;
    const float time = engine.GetClock().RealTime();
    world.Prepare(*scene, time);

    std::vector<Camera*> cameras = scene->ActiveComponents<Camera>();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    ui.Clear();
    for (size_t i = 0; i < cameras.size(); ++i) {
        const auto [x, y, w, h] = PixelViewportOf(*cameras[i], width, height);
        glViewport(x, y, w, h);
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        // The frame's clear has just done this for a first view over the whole frame; a view
        // over another (the first-person inset) hides what lies beneath it.
        if (i > 0 || !Covers({x, y, w, h}, width, height)) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        }
        // The sky darkens towards the top of the view. Below its gradient, the sky is the clear
        // colour: drawing the gradient over the whole view would cost a software renderer a
        // pass over every pixel, most of which the world then covers.
        const float gradientHeight = SKY_GRADIENT_SHARE * static_cast<float>(h);
        backdrop.Clear();
        backdrop.VerticalGradient({0.0f, static_cast<float>(h) - gradientHeight, static_cast<float>(w), gradientHeight},
                                  SKY_TOP, SKY_BOTTOM);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        painter.Draw(backdrop, Mat4::Ortho(static_cast<float>(w), static_cast<float>(h)), stats);
        world.DrawView(*cameras[i], w, h, painter, *layouter, images, stats);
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
