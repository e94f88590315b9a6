// The names of the objects and widgets of the main menu, the level selection and the options
// screen. Tests and scripts find things by these names, so they are part of the game's
// interface (listed in the README, "Scene object names (menus)").
#pragma once

namespace cornered {

class MenuSceneNames {
public:
    MenuSceneNames() = delete;

    // Every menu scene.
    static constexpr const char* MAIN_CAMERA = "MainCamera";
    static constexpr const char* CANVAS = "Canvas";

    // Main menu: the controller and the menu.
    static constexpr const char* MAIN_MENU = "MainMenu";
    static constexpr const char* MENU_MUSIC = "MenuMusic";
    static constexpr const char* GAME_TITLE = "GameTitle";
    static constexpr const char* GAME_TITLE_TRAIL_PREFIX = "GameTitleTrail";  // GameTitleTrail0..2
    static constexpr const char* PLAY_BUTTON = "PlayButton";
    static constexpr const char* LEVELS_BUTTON = "LevelsButton";
    static constexpr const char* OPTIONS_BUTTON = "OptionsButton";
    static constexpr const char* QUIT_BUTTON = "QuitButton";
    // Main menu: dialogs.
    static constexpr const char* USER_CONSENT_DIALOG = "UserConsentDialog";
    static constexpr const char* USER_CONSENT_OK_BUTTON = "UserConsentOkButton";
    static constexpr const char* RATE_US_DIALOG = "RateUsDialog";
    static constexpr const char* RATE_US_BUTTON = "RateUsButton";
    static constexpr const char* LATER_BUTTON = "LaterButton";
    static constexpr const char* BACK_BUTTON_DIALOG = "BackButtonDialog";
    static constexpr const char* YES_BUTTON = "YesButton";
    static constexpr const char* NO_BUTTON = "NoButton";
    // Main menu: the demo chase.
    static constexpr const char* FLOOR = "Floor";
    static constexpr const char* OBSTACLE_PREFIX = "Obstacle";  // Obstacle0, Obstacle1, ...
    static constexpr const char* DEMO_EXIT = "DemoExit";
    static constexpr const char* DEMO_CHASER = "DemoChaser";
    static constexpr const char* DEMO_CHASER_CHARACTER_PREFIX = "DemoChaserCharacter";  // ..0 to ..3
    static constexpr const char* DEMO_CHASER_RED_GLOW = "DemoChaserRedGlow";
    static constexpr const char* DEMO_PATH_SEGMENT = "DemoPathSegment";  // the template and its copies
    static constexpr const char* DEMO_ESCAPER = "DemoEscaper";
    static constexpr const char* DEMO_ESCAPER_CHARACTER_PREFIX = "DemoEscaperCharacter";  // ..0 to ..3
    static constexpr const char* DEMO_ESCAPER_BLUE_GLOW = "DemoEscaperBlueGlow";

    // Level selection.
    static constexpr const char* LEVELS_MANAGER = "LevelsManager";
    static constexpr const char* LEVEL_LABEL_PREFIX = "Level";  // Level1 .. Level15
    static constexpr const char* LEVEL_BUTTON = "LevelButton";
    static constexpr const char* LEVELS_HINT = "LevelsHint";
    // Level selection and options: the on-screen back key, top left.
    static constexpr const char* BACK_BUTTON = "BackButton";

    // Options.
    static constexpr const char* OPTIONS_MANAGER = "OptionsManager";
    static constexpr const char* OPTIONS_TITLE = "OptionsTitle";
    static constexpr const char* NAVIGATION_CONTROLS_DROP_DOWN = "NavigationControlsDropDown";
    static constexpr const char* MUSIC_VOLUME_SLIDER = "MusicVolumeSlider";
    static constexpr const char* CHASER_CHARACTER_DROP_DOWN = "ChaserCharacterDropDown";
    static constexpr const char* ESCAPER_CHARACTER_DROP_DOWN = "EscaperCharacterDropDown";
    static constexpr const char* OPTIONS_HINT = "OptionsHint";
};

}  // namespace cornered
