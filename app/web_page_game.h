// The game on the web page: the player plays it (platform/web/web_game.h), drawn on the
// page's canvas. The data folder is the one kept in IndexedDB, written back after every
// settings save and when the page is hidden. The test page (app/web_page_session.h) can put
// a driven session of the game in the player's place, drawn on the same canvas.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "match/match_config.h"

namespace cornered {

class Engine;
class MissingSoundMaker;
class SettingsStore;
class WebPageGame;
class WebPresenter;

// The resource package the page preloads.
inline constexpr const char* PAGE_RESOURCE_FOLDER = "/resources";

// What the page runs and shows each browser frame: the player's game, or on the test page
// a driven session.
class PageRun {
public:
    virtual ~PageRun() = default;
    virtual Engine& GetEngine() = 0;
    virtual void Frame(double nowSeconds) = 0;
    // The back gesture.
    virtual void Back() = 0;
    // The game has quit: the page runs no more frames.
    virtual bool QuitRequested() const = 0;
};

struct WebPageOptions {
    std::optional<uint64_t> seed;
    std::optional<int32_t> level;
    // Read by the game for this visit, never stored.
    std::optional<ConnectivityCheck> connectivityCheck;
    // Once the player has consented, what the address asks is followed: the player's game
    // loads the level it names. A page that follows it otherwise (the test page's
    // autopilot) does so here and answers true.
    std::function<bool(WebPageGame& page)> followAddress;
};

class WebPageGame {
public:
    // Opens the canvas and starts the game; null when there is no WebGL2 (the page is told).
    static std::unique_ptr<WebPageGame> Start(const WebPageOptions& options);
    ~WebPageGame();

    // One browser frame. Answers false once the game has quit: no more frames.
    bool Frame(double nowSeconds);

    // The page's calls (app/web_page_hooks.cpp).
    void Back();
    void SetPageHidden(bool hidden);
    // The page's env(safe-area-inset-*) in CSS pixels: the player's game keeps its widgets
    // inside.
    void SetSafeArea(double left, double top, double right, double bottom);

    const WebPageOptions& Options() const { return options; }
    WebPresenter& Presenter() { return *presenter; }
    PageRun& Run() { return *run; }
    Engine& CurrentEngine();
    int64_t FrameCount() const { return frames; }
    // Stores the level the address names as the selected one, as the level selection does,
    // and answers its chase scene; the main menu when the address names none.
    std::string AddressScene(SettingsStore& settings) const;
    // Ends the run shown as quitting would (its events reach the log, the storage is
    // synced), then shows the one `make` makes: it keeps what the game builds and reads the
    // address's connectivity check, and its store counts as having saved nothing yet.
    void ReplaceRun(const std::function<std::unique_ptr<PageRun>()>& make);

private:
    WebPageGame() = default;
    void ApplyConnectivityCheck(SettingsStore& settings) const;
    // Opens what the address asks for; only once the player has consented.
    void FollowAddress();
    void AfterFrame();
    // The cache folder's writes synced to IndexedDB, and the sounds made that are missing.
    void KeepWhatTheGameBuilds(Engine& engine);

    WebPageOptions options;
    std::unique_ptr<WebPresenter> presenter;
    std::unique_ptr<PageRun> run;
    bool noPlayableScene = false;
    // The main menu asks for consent before the address is followed.
    bool awaitingConsent = false;
    std::unique_ptr<MissingSoundMaker> sounds;
    int64_t frames = 0;
    int lastSaveCount = 0;
    bool quit = false;
};

}  // namespace cornered
