/*
 * Joins engine, input and presenter into one browser frame: size first, then input, the engine's
 * step, and last sound and picture. The presenter is only borrowed and must outlive the game.
 */
#include "platform/web/web_game.h"

#include "platform/web/web_presenter.h"
#include "platform/web/web_system.h"

namespace cornered {

WebGame::WebGame(WebPresenter& shown, const WebGameOptions& options, const WebServicesFactory& makeServices)
    : presenter(shown), input(shown.Canvas()) {
    // Completions reach the engine once it exists; requests start only from its frames.
    EngineServices services =
        makeServices([this](std::function<void()> task) { engine->PostToMainThread(std::move(task)); });
    // Quitting only raises a flag, so the engine is not torn down in the middle of its own frame.
    services.system = std::make_unique<WebSystem>(options.packageIdentifier, [this] { quitRequested = true; });
    engine = std::make_unique<Engine>(std::move(services));
    if (options.seed) engine->Randomness().SetSeed(*options.seed);
    presenter.MatchScreenSize(*engine);
}

void WebGame::Frame(double nowSeconds) {
    // The first frame has no predecessor and counts as a sixtieth of a second.
    const double elapsed = lastFrame ? nowSeconds - *lastFrame : 1.0 / 60.0;
    lastFrame = nowSeconds;
    presenter.MatchScreenSize(*engine);
    WebFrameInput frame = input.TakeFrameInput();
    engine->GetInput().BeginFrame(frame.keys, std::move(frame.touches), frame.scroll);
    engine->RunFrame(elapsed);
    presenter.Present(*engine);
}

}  // namespace cornered
