#include "platform/web/web_presenter.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/widgets/canvas.h"

namespace cornered {

std::unique_ptr<WebPresenter> WebPresenter::Open(const std::filesystem::path& resourceFolder, std::string& error) {
    std::unique_ptr<WebPresenter> presenter(new WebPresenter());
    presenter->resources = resourceFolder;
    presenter->canvas = WebCanvas::Open(error);
    if (!presenter->canvas) return nullptr;
    if (!presenter->BuildRenderer()) {
        error = "WebGL2 refused the game's shaders (see the lines above)";
        return nullptr;
    }
    presenter->audio = std::make_unique<OpenAlAudio>();
    return presenter;
}

bool WebPresenter::BuildRenderer() {
    renderer = std::make_unique<Renderer>();
    if (renderer->Create(true, resources)) return true;
    renderer.reset();
    return false;
}

void WebPresenter::MatchScreenSize(Engine& engine) {
    canvas->FollowPageSize();
    const int width = canvas->DrawableWidth();
    const int height = canvas->DrawableHeight();
    if (width != engine.ScreenWidth() || height != engine.ScreenHeight()) engine.SetScreenSize(width, height);
    engine.GetCanvas().SetPixelsPerPoint(canvas->PixelsPerCssPixel());
    engine.GetCanvas().SetSafeArea(canvas->SafeAreaPixels());
}

void WebPresenter::Present(Engine& engine) {
    audio->Sync(engine.CurrentScene(), engine.InBackground());
    if (canvas->ContextLost()) {
        // While the context is lost deleting its objects is a quiet no-op; after the restore
        // they would belong to no context and every deletion would be an error.
        renderer.reset();
        return;
    }
    if (canvas->TakeRestored() && !BuildRenderer()) Log("The restored WebGL2 context refused the game's shaders");
    // A scene loaded at the end of this frame is drawn from its first frame on: before its
    // set-ups it shows what they hide, and drawing that as well made the load's frame long.
    // A canvas not drawn keeps the last frame on the screen.
    const Scene* scene = engine.CurrentScene();
    if (scene != nullptr && !scene->HasRunFrame()) return;
    if (renderer) renderer->DrawFrame(engine, canvas->DrawableWidth(), canvas->DrawableHeight());
}

}  // namespace cornered
