/*
 * Runs the game on a web page: Start opens the canvas, makes the player's run and picks its first
 * scene, and Frame then drives that run once per browser frame. After each frame AfterFrame makes
 * missing sounds, carries new saves to the persistent storage and follows the address once consent
 * is stored. ReplaceRun can swap the run while the presenter stays, so code here asks for the
 * current engine again after anything that may swap it.
 */
#include "app/web_page_game.h"

#include <utility>

#include "app/game_services.h"
#include "app/game_setup.h"
#include "app/load_failure_fallback.h"
#include "art/sound_maker.h"
#include "board/constants.h"
#include "board/stored_progress.h"
#include "menus/stored_choices.h"
#include "platform/engine.h"
#include "platform/frame_boundary_task_runner.h"
#include "platform/log.h"
#include "platform/web/fetch_http_client.h"
#include "platform/web/persistent_storage.h"
#include "platform/web/web_game.h"
#include "platform/web/web_page.h"
#include "platform/web/web_presenter.h"
#include "scenes/chase_scene_builder.h"

namespace cornered {
namespace {

// The player's game: the page's touches, mouse and keys, its back gesture as the back key.
class PlayersRun : public PageRun {
public:
    PlayersRun(WebPresenter& presenter, const WebGameOptions& options, const WebServicesFactory& makeServices)
        : game(presenter, options, makeServices) {}

    Engine& GetEngine() override { return game.GetEngine(); }
    void Frame(double nowSeconds) override { game.Frame(nowSeconds); }
    void Back() override { game.GetInput().PressBack(); }
    bool QuitRequested() const override { return game.QuitRequested(); }

private:
    WebGame game;
};

}  // namespace

std::unique_ptr<WebPageGame> WebPageGame::Start(const WebPageOptions& options) {
    std::string error;
    std::unique_ptr<WebPresenter> presenter = WebPresenter::Open(PAGE_RESOURCE_FOLDER, error);
    if (!presenter) {
        Log("The game cannot draw on this page: " + error);
        PageNoWebGl2();
        return nullptr;
    }
    // The constructor is private, which make_unique cannot reach.
    std::unique_ptr<WebPageGame> page(new WebPageGame());
    page->options = options;
    page->presenter = std::move(presenter);
    WebGameOptions game;
    game.seed = options.seed;
    game.packageIdentifier = Constants::PACKAGE_IDENTIFIER;
    // The services need the poster, which arrives only as the argument of this factory.
    page->run = std::make_unique<PlayersRun>(*page->presenter, game, [](MainThreadPoster post) {
        return MakeEngineServices(PERSISTENT_DATA_FOLDER, PAGE_RESOURCE_FOLDER,
                                  std::make_unique<FrameBoundaryTaskRunner>(), std::move(post),
                                  PERSISTENT_CACHE_FOLDER);
    });
    Engine& engine = page->run->GetEngine();
    page->KeepWhatTheGameBuilds(engine);
    page->ApplyConnectivityCheck(engine.Settings());
    // The player sees the consent dialog first, whatever the address asks; what it asks
    // follows the OK.
    page->awaitingConsent = !ReadStoredUserConsent(engine.Settings());
    // Answering true means the callback has opened what the page shows, so the set-up of the
    // player's game below is skipped.
    if (!page->awaitingConsent && options.followAddress && options.followAddress(*page)) return page;
    // AddressScene also stores the level, so it is not called while consent is awaited. With level
    // 7 and no consent the main menu opens first, and FollowAddress selects and loads level 7
    // later.
    const std::string firstScene =
        page->awaitingConsent ? std::string(Constants::MAIN_MENU_SCENE) : page->AddressScene(engine.Settings());
    SetUpGame(engine, PAGE_RESOURCE_FOLDER, ReturnToMainMenuOnLoadFailure(engine, page->noPlayableScene), firstScene);
    return page;
}

// Defined here because the header only forward-declares the types its unique_ptr members delete.
WebPageGame::~WebPageGame() = default;

std::string WebPageGame::AddressScene(SettingsStore& settings) const {
    if (!options.level) return Constants::MAIN_MENU_SCENE;
    StoredProgress::SelectLevel(settings, *options.level);
    return ChaseSceneName(*options.level);
}

void WebPageGame::FollowAddress() {
    if (options.followAddress && options.followAddress(*this)) return;
    Engine& engine = run->GetEngine();
    // With no level in the address the player stays in the scene already shown.
    if (options.level) engine.LoadScene(AddressScene(engine.Settings()));
}

Engine& WebPageGame::CurrentEngine() { return run->GetEngine(); }

// `make` is called while there is no run, so it must not ask this page for its engine, and it must
// not answer null. The sound maker goes before the run because it was made from that run's
// resources. The sync waits until the old run is destroyed, so it covers what was written up to
// then.
void WebPageGame::ReplaceRun(const std::function<std::unique_ptr<PageRun>()>& make) {
    run->GetEngine().Analytics().Flush();
    sounds.reset();
    run.reset();
    SyncPersistentStorage();
    run = make();
    KeepWhatTheGameBuilds(run->GetEngine());
    ApplyConnectivityCheck(run->GetEngine().Settings());
    lastSaveCount = 0;
}

void WebPageGame::ApplyConnectivityCheck(SettingsStore& settings) const {
    if (options.connectivityCheck) {
        settings.SetStringForThisRun(MatchConfig::CONNECTIVITY_CHECK_KEY,
                                     ConnectivityCheckText(*options.connectivityCheck));
    }
}

bool WebPageGame::Frame(double nowSeconds) {
    // Once set, `quit` stays set, and a later call answers false without running the game.
    if (quit) return false;
    run->Frame(nowSeconds);
    quit = run->QuitRequested();
    AfterFrame();
    if (quit) {
        CurrentEngine().Analytics().Flush();
        SyncPersistentStorage();
        if (noPlayableScene) Log("The game has no scene it can play");
    }
    return !quit;
}

void WebPageGame::AfterFrame() {
    if (++frames == 1) PageFirstFrame();
    // One step a frame; the maker is dropped when Step answers true.
    if (sounds && sounds->Step()) sounds.reset();
    SettingsStore& settings = CurrentEngine().Settings();
    const int saves = settings.SaveCount();
    // Compares counts, so several saves in one frame, say from 3 to 5, cost one write and one
    // sync.
    if (saves != lastSaveCount) {
        // Before the frame that shows the change reaches the screen: a reload right after it
        // must not lose what the player saw taken.
        WriteThrough(settings.File());
        SyncPersistentStorage();
    }
    // Must come before FollowAddress, which may lead to ReplaceRun: that sets the count to 0 for
    // the new store, and a later assignment would overwrite it with the old store's count.
    // `settings` may belong to a destroyed run by then, so nothing after the call may use it.
    lastSaveCount = saves;
    if (awaitingConsent && ReadStoredUserConsent(settings)) {
        awaitingConsent = false;
        FollowAddress();
    }
}

void WebPageGame::Back() { run->Back(); }

void WebPageGame::SetPageHidden(bool hidden) {
    Engine& engine = CurrentEngine();
    engine.SetInBackground(hidden);
    // A browser may discard a hidden page without calling it again, so what is pending is sent and
    // synced now. Coming back only ends the background state.
    if (!hidden) return;
    engine.Analytics().Flush();
    SendPendingPostsByBeacon();
    SyncPersistentStorage();
}

void WebPageGame::SetSafeArea(double left, double top, double right, double bottom) {
    // Goes to the presenter, which ReplaceRun keeps, and not to the run.
    presenter->Canvas().SetSafeArea(
        {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right), static_cast<float>(bottom)});
}

void WebPageGame::KeepWhatTheGameBuilds(Engine& engine) {
    // The page ships neither maps nor sounds: what the game builds goes to the cache folder in
    // IndexedDB, so a second visit finds it.
    engine.Resources().SetAfterWrite(SyncPersistentStorage);
    engine.Analytics().SetAfterWrite(SyncPersistentStorage);
    sounds = std::make_unique<MissingSoundMaker>(engine.Resources());
}

}  // namespace cornered
