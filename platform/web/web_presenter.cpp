#include "platform/web/web_presenter.h"

#include "platform/engine.h"
#include "platform/log.h"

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
    presenter->audio = std::make_unique<OpenAlAudio>(resourceFolder);
    return presenter;
}

bool WebPresenter::BuildRenderer() {
    // The old renderer's objects belong to the lost context; deleting them does nothing.
    renderer.reset();
    renderer = std::make_unique<Renderer>();
    return renderer->Create(true, resources);
}

void WebPresenter::MatchScreenSize(Engine& engine) {
    canvas->FollowPageSize();
    const int width = canvas->DrawableWidth();
    const int height = canvas->DrawableHeight();
    if (width != engine.ScreenWidth() || height != engine.ScreenHeight()) engine.SetScreenSize(width, height);
}

void WebPresenter::Present(Engine& engine) {
    audio->Sync(engine.CurrentScene(), engine.InBackground());
    if (canvas->TakeRestored() && !BuildRenderer()) Log("The restored WebGL2 context refused the game's shaders");
    if (canvas->ContextLost()) return;
    renderer->DrawFrame(engine, canvas->DrawableWidth(), canvas->DrawableHeight());
}

}  // namespace cornered
