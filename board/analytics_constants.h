// Names and value texts of the match report event. APP_UUID is also the settings key
// under which the installation identifier is kept. Never instantiated.
#pragma once

namespace cornered {

class AnalyticsConstants {
public:
    AnalyticsConstants() = delete;

    static constexpr const char* CHASE_LEVEL_EVENT = "ChaseLevelEvent";

    // Parameter names.
    static constexpr const char* APP_UUID = "AppUuid";
    static constexpr const char* SELECTED_LEVEL = "SelectedLevel";
    static constexpr const char* MAX_UNLOCKED_LEVEL = "MaxUnlockedLevel";
    static constexpr const char* GAME_STATUS = "GameStatus";
    static constexpr const char* CHASE_TIME = "ChaseTime";
    static constexpr const char* ANY_CAUGHT = "AnyCaught";
    static constexpr const char* SPEED_UP_COUNT = "SpeedUpCount";
    static constexpr const char* SLOW_DOWN_COUNT = "SlowDownCount";
    static constexpr const char* NAVIGATION_CONTROLS = "NavigationControls";
    static constexpr const char* MUSIC_VOLUME = "MusicVolume";
    static constexpr const char* CHASER_CHARACTER = "ChaserCharacter";
    static constexpr const char* ESCAPER_CHARACTER = "EscaperCharacter";
    static constexpr const char* CAMERA_VIEW_ANGLE = "CameraViewAngle";
    // After the settings: the level the match was played on (a won match's "SelectedLevel"
    // is already the next one), and where the escaper that got away stood (a position
    // text; empty unless one got away).
    static constexpr const char* PLAYED_LEVEL = "PlayedLevel";
    static constexpr const char* ESCAPE_POSITION = "EscapePosition";

    // Match states.
    static constexpr const char* GAME_NOT_STARTED = "GAME_NOT_STARTED";
    static constexpr const char* GAME_IN_PLAY = "GAME_IN_PLAY";
    static constexpr const char* GAME_PAUSED = "GAME_PAUSED";
    static constexpr const char* GAME_WON = "GAME_WON";
    static constexpr const char* GAME_LOST = "GAME_LOST";

    // Control layouts.
    static constexpr const char* SPLIT = "SPLIT";
    static constexpr const char* RIGHT = "RIGHT";
    static constexpr const char* LEFT = "LEFT";

    // Character models, and the two sides.
    static constexpr const char* LIGHT_SKINNED_MAN = "LIGHT_SKINNED_MAN";
    static constexpr const char* DARK_SKINNED_MAN = "DARK_SKINNED_MAN";
    static constexpr const char* LIGHT_SKINNED_WOMAN = "LIGHT_SKINNED_WOMAN";
    static constexpr const char* DARK_SKINNED_WOMAN = "DARK_SKINNED_WOMAN";
    static constexpr const char* ANY = "ANY";
    static constexpr const char* RED = "RED";
    static constexpr const char* BLUE = "BLUE";
};

}  // namespace cornered
