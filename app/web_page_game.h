// The game on the web page. Normally the player plays it (platform/web/web_game.h); for the
// autopilot (?autopilot=1 or a test's call) and for scripts the page instead runs a headless
// session of the game, one frame per browser frame, drawn on the same canvas — as the
// desktop game's --script does in its window. Either way the data folder is the one kept in
// IndexedDB, written back after every settings save and when the page is hidden.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/game_driver.h"
#include "app/script_player.h"
#include "match/match_config.h"

namespace cornered {

class Engine;
class HeadlessSession;
class MissingSoundMaker;
class SettingsStore;
class WebGame;
class WebPresenter;

struct WebPageOptions {
    std::optional<uint64_t> seed;
    std::optional<int32_t> level;
    bool autopilot = false;
    // Read by the game for this visit, never stored.
    std::optional<ConnectivityCheck> connectivityCheck;
};

class WebPageGame {
public:
    // Opens the canvas and starts the game (or the autopilot's session); null when there is
    // no WebGL2 (the page is told).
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
    // {"scene":NAME|null,"status":N|null,"chaser":{"x":..,"z":..}|null,"frame":N}: the match's
    // status and the chaser's place where there is a match.
    std::string StateJson();
    // {"x":..,"y":..,"width":..,"height":..,"touchWidth":..,"touchHeight":..}: the widget's
    // centre, drawn size and the size of the area that answers a finger, in CSS pixels of the
    // canvas, or null when no such widget is shown.
    std::string WidgetCenterJson(const std::string& name);
    void SetAutopilot(bool on);
    // Starts the script on a session from the scene shown now, on the headless runner's
    // screen (its touches are pixels of that screen; the frame is stretched over the canvas).
    // A script that does not parse ends at once with status 2.
    void RunScript(const std::string& text);
    // {"running":bool,"exitCode":N,"message":".."}; exitCode -1 before any script ran.
    std::string ScriptResultJson() const;

private:
    WebPageGame() = default;
    Engine& CurrentEngine();
    // Replaces the player's game by a session starting at `scene` (the session stays).
    void StartSession(const std::string& scene);
    void ApplyConnectivityCheck(SettingsStore& settings) const;
    // Opens what the address asks for (?level, ?autopilot); only once the player has consented.
    void FollowAddress();
    // One frame of the session: the script's, else the driver's (the autopilot's).
    void StepSession();
    // The back gesture as Escape held for one frame of the session.
    void PressBackInSession();
    void AfterFrame();
    // The cache folder's writes synced to IndexedDB, and the sounds made that are missing.
    void KeepWhatTheGameBuilds(Engine& engine);

    WebPageOptions options;
    std::unique_ptr<WebPresenter> presenter;
    std::unique_ptr<WebGame> play;
    bool noPlayableScene = false;
    // The main menu asks for consent before the address is followed.
    bool awaitingConsent = false;
    std::unique_ptr<HeadlessSession> session;
    std::unique_ptr<GameDriver> driver;
    std::unique_ptr<ScriptPlayer> script;
    std::unique_ptr<MissingSoundMaker> sounds;
    std::optional<DriveResult> scriptResult;
    bool backHeldInSession = false;
    int backPressesForSession = 0;
    int64_t frames = 0;
    int lastSaveCount = 0;
    bool quit = false;
};

}  // namespace cornered
