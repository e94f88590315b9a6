// The page the browser tests and the web benchmarks play (the test build of the page): the
// player's page, and a driven session of the game that can take the player's place, one
// frame per browser frame, drawn on the same canvas as the desktop game's --script does in
// its window. The session starts from the scene shown then: for the autopilot (?autopilot=1
// or a test's call) and for scripts, which run on the headless runner's screen (their
// touches are pixels of that screen; the frame is stretched over the canvas). The page's
// back gesture is Escape held for one frame of the session.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/game_driver.h"
#include "app/script_player.h"

namespace cornered {

class WebPageGame;

class WebTestPage {
public:
    // Follows an address that asks for the autopilot: a session from the main menu, at the
    // address's level if it names one, played by the autopilot. Answers whether it asked.
    bool FollowAddress(WebPageGame& page, bool autopilot);

    // {"scene":NAME|null,"status":N|null,"chaser":{"x":..,"z":..}|null,"frame":N}: the match's
    // status and the chaser's place where there is a match.
    std::string StateJson(WebPageGame& page) const;
    // {"x":..,"y":..,"width":..,"height":..,"touchWidth":..,"touchHeight":..}: the widget's
    // centre, drawn size and the size of the area that answers a finger, in CSS pixels of the
    // canvas, or null when no such widget is shown.
    std::string WidgetCenterJson(WebPageGame& page, const std::string& name) const;
    void SetAutopilot(WebPageGame& page, bool on);
    // Starts the script on the session. A script that does not parse ends at once with
    // status 2.
    void RunScript(WebPageGame& page, const std::string& text);
    // {"running":bool,"exitCode":N,"message":".."}; exitCode -1 before any script ran.
    std::string ScriptResultJson() const;

    // The script the session plays, and the last one's result.
    struct Script {
        std::unique_ptr<ScriptPlayer> player;
        std::optional<DriveResult> result;
    };

private:
    Script script;
};

// The test page's one.
WebTestPage& TestPage();

}  // namespace cornered
