/*
 * Runs the game in a desktop window and measures its frames. RunDesktopGame opens the window,
 * builds the engine, lets the game set itself up, then repeats input, frame and drawing until the
 * window closes or the game asks to quit. FrameStatistics and ShowFrames serve runs where a script
 * plays the input.
 */
#include "platform/desktop/desktop_game.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/desktop/desktop_presenter.h"
#include "platform/desktop/desktop_system.h"
#include "platform/engine.h"
#include "platform/gl/gl.h"
#include "platform/log.h"

namespace cornered {
namespace {

// Kept on the heap because the callbacks made in MakeEngine hold its address, which must stay the
// same when ownership passes to the caller.
struct DesktopEngine {
    std::unique_ptr<Engine> engine;
    // Set by the system's quit callback and read by the main loop between frames, so the current
    // frame is still finished and drawn.
    bool quitRequested = false;
};

// The engine on the game's services and the system of a player's machine.
std::unique_ptr<DesktopEngine> MakeEngine(const DesktopOptions& options, const ServicesFactory& makeServices) {
    auto made = std::make_unique<DesktopEngine>();
    DesktopEngine* self = made.get();
    // Completions reach the engine once it exists; requests start only from its frames.
    EngineServices services =
        makeServices([self](std::function<void()> task) { self->engine->PostToMainThread(std::move(task)); });
    // Assigned after the factory returns, so it replaces any system the factory supplied, and
    // before the engine takes over the services.
    services.system =
        std::make_unique<DesktopSystem>(options.packageIdentifier, [self] { self->quitRequested = true; });
    self->engine = std::make_unique<Engine>(std::move(services));
    // Seeded before the game's set-up runs, so random draws made there repeat as well.
    if (options.seed) self->engine->Randomness().SetSeed(*options.seed);
    return made;
}

std::unique_ptr<DesktopPresenter> OpenOrExplain(const DesktopOptions& options) {
    std::string error;
    auto presenter = DesktopPresenter::Open(options.window, options.resourceFolder, error);
    if (!presenter) Log("The game cannot open its window: " + error);
    return presenter;
}

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Takes the list by value because sorting reorders it. Adding 0.5 rounds to the nearest index,
// with no averaging: for 10, 20, 30, 40 and share 0.5 the index is 0.5 * 3 + 0.5 = 2, giving 30.
double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<size_t>(
        std::clamp(share * static_cast<double>(values.size() - 1) + 0.5, 0.0, static_cast<double>(values.size() - 1)));
    return values[index];
}

}  // namespace

int RunDesktopGame(const DesktopOptions& options, const ServicesFactory& makeServices, const GameSetUp& setUp) {
    // Opened before the engine is built, so a failure ends early with exit code 1. As the earlier
    // local it is also destroyed later, so the window outlives the engine.
    auto presenter = OpenOrExplain(options);
    if (!presenter) return 1;
    auto game = MakeEngine(options, makeServices);
    Engine& engine = *game->engine;
    DesktopWindow& window = presenter->Window();
    // Done before set-up so that the game's first layout sees the real window size; the loop
    // repeats it to follow resizing.
    presenter->MatchScreenSize(engine);
    setUp(engine);

    double last = window.Seconds();
    bool first = true;
    while (!window.ShouldClose() && !game->quitRequested) {
        FrameInput input = window.PollInput();
        engine.SetInBackground(input.minimised);
        presenter->MatchScreenSize(engine);
        const double now = window.Seconds();
        // The first frame has no predecessor to measure from, so it counts as a sixtieth of a
        // second.
        const double elapsed = first ? 1.0 / 60.0 : now - last;
        last = now;
        // Input must be in place before RunFrame, which is where the game reads it.
        engine.GetInput().BeginFrame(input.keys, std::move(input.touches), input.scroll);
        engine.RunFrame(elapsed);
        presenter->Present(engine);
        if (first && options.quitAfterFirstFrame) {
            // Waits until the graphics commands have completed, so the printed time includes the
            // drawing and not just its queueing.
            glFinish();
            std::printf("first frame drawn %.1f ms after start\n",
                        Milliseconds(std::chrono::steady_clock::now() - options.startedAt));
            // Leaves the loop without returning, so the analytics flush below still happens.
            break;
        }
        first = false;
    }
    // Events of the last moments (an abandoned match) reach the log before the game exits.
    engine.Analytics().Flush();
    return 0;
}

// Adds one entry to each list, keeping them the same length; Summary takes its frame count from
// `times`.
void FrameStatistics::Record(double milliseconds, int calls) {
    times.push_back(milliseconds);
    drawCalls.push_back(calls);
}

// With nothing recorded, every figure comes out as 0 and no division by zero occurs.
std::string FrameStatistics::Summary(int width, int height) const {
    const int maxCalls = drawCalls.empty() ? 0 : *std::max_element(drawCalls.begin(), drawCalls.end());
    double meanCalls = 0.0;
    for (int calls : drawCalls) meanCalls += calls;
    meanCalls = drawCalls.empty() ? 0.0 : meanCalls / static_cast<double>(drawCalls.size());
    char line[200];
    // Text beyond the buffer is cut off, not written past its end.
    std::snprintf(line, sizeof line,
                  "frames %zu at %dx%d: median %.2f ms, p95 %.2f ms, draw calls per frame %.1f (max %d)", times.size(),
                  width, height, Percentile(times, 0.5), Percentile(times, 0.95), meanCalls, maxCalls);
    return line;
}

std::function<void(Engine&, double)> ShowFrames(DesktopPresenter& presenter) {
    // The returned function keeps only this pointer, so the presenter must outlive it.
    DesktopPresenter* shown = &presenter;
    return [shown](Engine& engine, double) {
        // The script plays the input; the window's events are only handled.
        shown->Window().PollInput();
        shown->MatchScreenSize(engine);
        shown->Present(engine);
    };
}

}  // namespace cornered
