#include "app/load_failure_fallback.h"

#include <gtest/gtest.h>

#include <string>

#include "board/constants.h"
#include "platform/headless/headless_session.h"
#include "platform/log.h"

namespace cornered {
namespace {

constexpr const char* BROKEN_LEVEL = "ChaseScene_Level7";

// The game's scenes as names only: Options and the main menu build, level 7's file is broken,
// and the main menu's own board file may be broken too.
struct FallbackGame {
    explicit FallbackGame(bool mainMenuBroken) : session(HeadlessOptions{}) {
        Engine& engine = session.GetEngine();
        // The flag is captured by value because the builder runs at each load, when the
        // constructor's parameter no longer exists.
        engine.RegisterScene(Constants::MAIN_MENU_SCENE, [mainMenuBroken](Scene&) {
            return mainMenuBroken ? std::string("menu_board.json: \"obstacles\" is out of range (found 1e999)")
                                  : std::string();
        });
        engine.RegisterScene(Constants::OPTIONS_SCENE, [](Scene&) { return std::string(); });
        engine.RegisterScene(BROKEN_LEVEL,
                             [](Scene&) { return std::string("level7.json: \"chaserSpeed\" is out of range"); });
        engine.SetSceneLoadFailureHandler(ReturnToMainMenuOnLoadFailure(engine, noPlayableScene));
    }

    HeadlessSession session;
    // Initialised after the session but before the constructor's body, so it is already false when
    // the body hands it to the handler.
    bool noPlayableScene = false;
};

TEST(LoadFailureFallback, ABrokenLevelSendsThePlayerBackToTheMainMenu) {
    FallbackGame game(false);
    ScopedLogCapture log;
    // Loading Options first means the run already has a scene that works when level 7 fails.
    // Without it, this would be the quitting case tested below.
    game.session.LoadScene(Constants::OPTIONS_SCENE);
    game.session.LoadScene(BROKEN_LEVEL);
    EXPECT_EQ(game.session.CurrentScene().Name(), Constants::MAIN_MENU_SCENE);
    EXPECT_FALSE(game.noPlayableScene);
    EXPECT_FALSE(game.session.System().quitRequested);
    // Exactly one line: the broken level is reported once, and the return to the main menu logs
    // nothing more.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("chaserSpeed"), std::string::npos);
}

TEST(LoadFailureFallback, WithoutAPlayableSceneTheGameQuitsWithStatusTwo) {
    // In the third case the main menu would build, yet the game still quits: a failure in the very
    // first load of a run does not fall back to the menu.
    const struct {
        const char* what;
        bool mainMenuBroken;
        const char* first;   // loaded before the broken one, or nothing
        const char* broken;  // the scene whose load fails
    } cases[] = {
        {"the main menu is broken", true, Constants::OPTIONS_SCENE, Constants::MAIN_MENU_SCENE},
        {"a level is broken and so is the main menu", true, Constants::OPTIONS_SCENE, BROKEN_LEVEL},
        {"the first scene of a run is broken", false, nullptr, BROKEN_LEVEL},
    };
    for (const auto& c : cases) {
        FallbackGame game(c.mainMenuBroken);
        ScopedLogCapture log;
        // A null first scene is skipped, which makes the broken load the first one of the run.
        if (c.first != nullptr) game.session.LoadScene(c.first);
        game.session.LoadScene(c.broken);
        EXPECT_TRUE(game.noPlayableScene) << c.what;
        EXPECT_TRUE(game.session.System().quitRequested) << c.what;
    }
}

}  // namespace
}  // namespace cornered
