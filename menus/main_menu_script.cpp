/*
 * Runs the menu from its opening to the change of scene. Start reads the consent first, because
 * saving the defaults and showing the consent dialog depend on it; the unlocked level found on the
 * way then decides whether the rate-us dialog is due. Update slides the title in with or without
 * consent, but goes on to the dialogs and the back key only with it. The main buttons test the
 * same userConsent flag, which OnUserConsentOkClick sets.
 */
#include "menus/main_menu_script.h"

#include <cstdint>
#include <string>

#include "board/analytics_constants.h"
#include "board/constants.h"
#include "board/stored_progress.h"
#include "menus/stored_choices.h"
#include "platform/audio_source.h"
#include "platform/engine.h"
#include "platform/guid.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/widgets/rect_transform.h"

namespace cornered {
namespace {

// The trail widgets stretch behind the title: they move half as fast as it does and grow by
// its full step, so with a centred pivot their left edge stays where it is.
constexpr float TRAIL_MOVE_FACTOR = 0.5f;

void SetActiveIfPresent(SceneObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

// Plain range tests do not depend on the locale, and a byte above 127 matches none of them whether
// char is signed or not, so it gets escaped.
bool IsUnreserved(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

}  // namespace

void MainMenuScript::Start() {
    userConsent = ReadStoredUserConsent(GetEngine().Settings());
    const int32_t maxUnlockedLevel = WriteFirstRunDefaults();
    SetUpMusic();
    if (!userConsent) SetActiveIfPresent(userConsentDialog, true);
    showRateUsDialog = IsRateUsDialogDue(maxUnlockedLevel);
}

int32_t MainMenuScript::WriteFirstRunDefaults() {
    SettingsStore& settings = GetEngine().Settings();
    bool changed = false;
    // An id that parses is kept, so it stays the same from run to run. The log line needs a stored
    // value, so a first run stays quiet.
    if (!Guid::Parse(settings.GetString(AnalyticsConstants::APP_UUID, Constants::EMPTY_STRING))) {
        if (settings.HasKey(AnalyticsConstants::APP_UUID)) {
            Log(std::string("Main menu: stored ") + AnalyticsConstants::APP_UUID +
                " is not a GUID; the installation gets a new id");
        }
        Random random = GetEngine().NewRandom();
        settings.SetString(AnalyticsConstants::APP_UUID, Guid::New(random).ToString());
        changed = true;
    }
    // Read before the level defaults are written, so the rate-us decision rests on what the store
    // held at the start.
    const int32_t maxUnlockedLevel = StoredProgress::MaxUnlockedLevel(settings);
    if (StoredProgress::WriteLevelDefaults(settings)) changed = true;
    // Before consent nothing is written: the defaults are saved with the player's OK.
    if (changed && userConsent) settings.Save();
    return maxUnlockedLevel;
}

void MainMenuScript::SetUpMusic() {
    AudioSource* const music = chaseMusic != nullptr ? chaseMusic->GetComponent<AudioSource>() : nullptr;
    if (music == nullptr) return;
    music->volume = ReadStoredMusicVolume(GetEngine().Settings());
    music->SetTime(MUSIC_START_TIME);
}

// Strict on both limits. With a wait of 100 and a current time of 1000, a last showing at 899
// makes the dialog due and one at 900 does not; a time in the future does not either. A dialog
// never shown reads as 0 and is due once the level is high enough.
bool MainMenuScript::IsRateUsDialogDue(int32_t maxUnlockedLevel) const {
    if (maxUnlockedLevel <= Constants::MAX_UNLOCKED_LEVEL_FOR_RATE_US) return false;
    const int64_t now = GetEngine().System().UtcNowSeconds();
    const int64_t last = ReadStoredRateUsTimestamp(GetEngine().Settings());
    // now - last > wait, written so that no stored value can overflow it.
    return last < now - Constants::RATE_US_WAIT_TIME_IN_SEC;
}

void MainMenuScript::Update() {
    if (gameTitleAnimation) HandleGameTitleAnimation();
    // Until consent the rate-us flag just keeps its value, so that dialog cannot open over the
    // consent dialog.
    if (!userConsent) return;
    HandleRateUsDialog();
    if (GetEngine().GetInput().GetKey(Key::Escape)) SetActiveIfPresent(backButtonDialog, true);
}

void MainMenuScript::HandleGameTitleAnimation() {
    RectTransform* const title = gameTitle != nullptr ? gameTitle->GetComponent<RectTransform>() : nullptr;
    // The title is not pulled back to the target: at 3 units short with a step of 8 it ends 5 past
    // it, and the next frame hides the trails. A missing title ends the animation at once.
    if (title == nullptr || title->anchoredPosition.x >= Constants::MAIN_MENU_GAME_TITLE_POS_X) {
        gameTitleAnimation = false;
        for (SceneObject* trail : gameTitleTrailObjects) SetActiveIfPresent(trail, false);
        return;
    }
    const float step = GetEngine().GetClock().FrameTime() * Constants::GAME_TITLE_MOVE_DIST_X;
    title->anchoredPosition.x += step;
    for (SceneObject* trail : gameTitleTrailObjects) {
        RectTransform* const rect = trail != nullptr ? trail->GetComponent<RectTransform>() : nullptr;
        if (rect == nullptr) continue;
        if (!trail->ActiveSelf()) trail->SetActive(true);
        // For a step of 8 the centre moves 4 and the width grows 8, so the right edge moves 8 and
        // keeps pace with the title.
        rect->anchoredPosition.x += step * TRAIL_MOVE_FACTOR;
        rect->size.x += step;
    }
}

void MainMenuScript::HandleRateUsDialog() {
    if (!showRateUsDialog) return;
    SetActiveIfPresent(rateUsDialog, true);
    showRateUsDialog = false;
    SettingsStore& settings = GetEngine().Settings();
    // The time is stored when the dialog appears, not when it is answered, so the wait starts anew
    // even if the player picks Later or leaves.
    settings.SetString(Constants::RATE_US_DIALOG_SHOWN_TIMESTAMP, std::to_string(GetEngine().System().UtcNowSeconds()));
    settings.Save();
}

void MainMenuScript::OnPlayButtonClick() {
    if (!userConsent) return;
    const int32_t level = StoredProgress::SelectedLevel(GetEngine().Settings());
    // The level number is the end of the scene's name: level 3 loads CHASE_SCENE followed by "3".
    GetEngine().LoadScene(Constants::CHASE_SCENE + std::to_string(level));
}

void MainMenuScript::OnLevelsButtonClick() {
    if (userConsent) GetEngine().LoadScene(Constants::LEVELS_SCENE);
}

void MainMenuScript::OnOptionsButtonClick() {
    if (userConsent) GetEngine().LoadScene(Constants::OPTIONS_SCENE);
}

void MainMenuScript::OnQuitButtonClick() {
    if (userConsent) GetEngine().System().Quit();
}

// Needs no consent test, since Update opens the quit dialog only after consent.
void MainMenuScript::OnYesButtonClick() { GetEngine().System().Quit(); }

void MainMenuScript::OnNoButtonClick() { SetActiveIfPresent(backButtonDialog, false); }

void MainMenuScript::OnUserConsentOkClick() {
    SettingsStore& settings = GetEngine().Settings();
    settings.SetString(Constants::USER_CONSENT, Constants::YES);
    // This also saves the first-run defaults that WriteFirstRunDefaults set but left unsaved.
    settings.Save();
    SetActiveIfPresent(userConsentDialog, false);
    userConsent = true;
}

void MainMenuScript::OnLaterButtonClick() { SetActiveIfPresent(rateUsDialog, false); }

void MainMenuScript::OnRateUsButtonClick() {
    GetEngine().System().OpenUri(StorePageUri(GetEngine().System().PackageIdentifier()));
    SetActiveIfPresent(rateUsDialog, false);
    SettingsStore& settings = GetEngine().Settings();
    const int32_t count = settings.GetInt(Constants::RATE_US_CLICKED_COUNT, 0);
    // A hand-edited count at the top of the range stays there instead of overflowing.
    settings.SetInt(Constants::RATE_US_CLICKED_COUNT, count < INT32_MAX ? count + 1 : count);
    settings.Save();
}

// Percent-encodes each byte that is not unreserved: a space, 0x20, becomes "%20", while letters,
// digits and dots pass unchanged.
std::string MainMenuScript::StorePageUri(const std::string& packageIdentifier) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string uri = STORE_PAGE_URI;
    for (const char c : packageIdentifier) {
        if (IsUnreserved(c)) {
            uri += c;
            continue;
        }
        // Where char is signed, the byte 0xC3 would be -61, and shifting it would give a negative
        // index into HEX.
        const auto byte = static_cast<unsigned char>(c);
        uri += '%';
        uri += HEX[byte >> 4];
        uri += HEX[byte & 0x0F];
    }
    return uri;
}

}  // namespace cornered
