// The main menu's controller: writes the first-run defaults (installation id, unlocked and
// selected level), sets the menu music, holds every button and the back key until the
// player has accepted the consent dialog once, shows the rate-us dialog at most once a day
// after level 6 is unlocked, slides the title in with its trail widgets, opens the quit
// dialog on the back key, and loads the chase, level-selection or options scene.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"

namespace cornered {

class SceneObject;

class MainMenuScript : public ClonableComponent<MainMenuScript, Behaviour> {
public:
    static constexpr float MUSIC_START_TIME = 10.0f;  // seconds into the track
    // The app store's page of this game, followed by the package identifier.
    static constexpr const char* STORE_PAGE_URI = "market://details?id=";

    // Scene wiring.
    SceneObject* gameTitle = nullptr;                 // with a RectTransform
    std::vector<SceneObject*> gameTitleTrailObjects;  // with RectTransforms
    SceneObject* chaseMusic = nullptr;                // with an AudioSource
    SceneObject* backButtonDialog = nullptr;          // Yes / No
    SceneObject* userConsentDialog = nullptr;         // OK
    SceneObject* rateUsDialog = nullptr;              // Rate / Later

    void Start() override;
    void Update() override;

    // Menu buttons: nothing happens before consent.
    void OnPlayButtonClick();
    void OnLevelsButtonClick();
    void OnOptionsButtonClick();
    void OnQuitButtonClick();
    // Quit dialog.
    void OnYesButtonClick();
    void OnNoButtonClick();
    // Consent dialog.
    void OnUserConsentOkClick();
    // Rate-us dialog.
    void OnLaterButtonClick();
    void OnRateUsButtonClick();

    // The store page the Rate button opens, for a package identifier.
    static std::string StorePageUri(const std::string& packageIdentifier);

private:
    // Installation id, unlocked and selected level, saved only once consent is given (else
    // with it); returns the unlocked level as read.
    int32_t WriteFirstRunDefaults();
    void SetUpMusic();
    bool IsRateUsDialogDue(int32_t maxUnlockedLevel) const;
    void HandleGameTitleAnimation();
    void HandleRateUsDialog();

    bool gameTitleAnimation = true;
    bool userConsent = false;
    bool showRateUsDialog = false;
};

}  // namespace cornered
