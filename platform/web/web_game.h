// The game played on the page: the engine on the services the game hands it and the page's
// system, fed each browser frame with the player's touches, mouse and keys, then heard and
// drawn on the canvas. The caller runs Frame() from the browser's frame callback.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine.h"
#include "platform/web/web_input.h"

namespace cornered {

class WebPresenter;

struct WebGameOptions {
    std::optional<uint64_t> seed;
    // The app's identity as the system reports it (the store page names it).
    std::string packageIdentifier;
};

// Makes every service but the system; `post` hands work to the main thread between frames.
using WebServicesFactory = std::function<EngineServices(MainThreadPoster post)>;

class WebGame {
public:
    WebGame(WebPresenter& presenter, const WebGameOptions& options, const WebServicesFactory& makeServices);

    Engine& GetEngine() { return *engine; }
    WebInput& GetInput() { return input; }
    // Input, one engine frame, sound and drawing.
    void Frame(double nowSeconds);
    // Quit's Yes was pressed; the game runs no more frames.
    bool QuitRequested() const { return quitRequested; }

private:
    WebPresenter& presenter;
    WebInput input;
    std::unique_ptr<Engine> engine;
    std::optional<double> lastFrame;
    bool quitRequested = false;
};

}  // namespace cornered
