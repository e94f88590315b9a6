// The game's shared constants: scene and object names, board extent, separators, the
// values of the control-layout and character settings, and the keys of every stored
// setting. Never instantiated.
#pragma once

#include <cstdint>

#include "platform/vec3.h"

namespace cornered {

class Constants {
public:
    Constants() = delete;

    // Scenes and objects.
    static constexpr const char* MAIN_MENU_SCENE = "MainMenuScene";
    static constexpr const char* LEVELS_SCENE = "LevelsScene";
    static constexpr const char* OPTIONS_SCENE = "OptionsScene";
    static constexpr const char* CHASE_SCENE = "ChaseScene_Level";  // followed by the level number
    static constexpr const char* GAME_MANAGER = "GameManager";

    // The app's identity in the app stores.
    static constexpr const char* PACKAGE_IDENTIFIER = "com.cornered.game";

    static constexpr int32_t MAX_LEVEL = 15;

    // Navigation-control layouts (values of NAVIGATION_CONTROLS).
    static constexpr int32_t SPLIT = 0;
    static constexpr int32_t RIGHT = 1;
    static constexpr int32_t LEFT = 2;

    // Character choice: 0..3 pick a model, 4 means a random one per scene.
    static constexpr int32_t ANY_CHARACTER_INDEX = 4;
    static constexpr int32_t DEFAULT_CHARACTER_INDEX = 4;

    // Sound, camera and title.
    static constexpr float DEFAULT_MUSIC_VOLUME = 0.5f;
    static constexpr float DEFAULT_CAMERA_VIEW_ANGLE = 0.0f;
    static constexpr int32_t MIN_CAMERA_X_ANGLE = 35;
    static constexpr Vec3 CAMERA_INIT_POS = {0.0f, 50.0f, -30.0f};
    static constexpr float MAIN_MENU_GAME_TITLE_POS_X = -100.0f;
    static constexpr float GAME_TITLE_MOVE_DIST_X = 100.0f;

    // Consent and rating prompt.
    static constexpr const char* YES = "Yes";
    static constexpr int64_t RATE_US_WAIT_TIME_IN_SEC = 86400;
    static constexpr int32_t MAX_UNLOCKED_LEVEL_FOR_RATE_US = 5;

    // Separators of the game's texts.
    static constexpr const char* COLON = ":";
    static constexpr const char* COMMA = ",";
    static constexpr const char* SPACE = " ";
    static constexpr const char* EQUAL_TO = "=";
    static constexpr const char* UNDERSCORE = "_";
    static constexpr const char* EMPTY_STRING = "";

    // Board extent and grid step, in world units.
    static constexpr int32_t MIN_X = -60;
    static constexpr int32_t MAX_X = 50;
    static constexpr int32_t MIN_Z = -10;
    static constexpr int32_t MAX_Z = 100;
    static constexpr float MIN_Y = -2.5f;
    static constexpr int32_t MIN_X_BOUNDARY = -50;
    static constexpr int32_t MIN_Z_BOUNDARY = 0;
    static constexpr int32_t RESOLUTION_FACTOR = 5;

    // Marks on the floor: the glow discs under the characters lie just above it, the path
    // segments just below the discs.
    static constexpr float GLOW_DISC_Y = -4.98f;
    static constexpr float PATH_SEGMENT_Y = -5.0f;

    // Keys of the stored settings.
    static constexpr const char* MAX_UNLOCKED_LEVEL = "maxUnlockedLevel";
    static constexpr const char* SELECTED_LEVEL = "selectedLevel";
    static constexpr const char* NAVIGATION_CONTROLS = "navigationControls";
    static constexpr const char* MUSIC_VOLUME = "musicVolume";
    static constexpr const char* CAMERA_VIEW_ANGLE = "cameraViewAngle";
    static constexpr const char* CHASER_CHARACTER_INDEX = "chaserCharacterIndex";
    static constexpr const char* ESCAPER_CHARACTER_INDEX = "escaperCharacterIndex";
    static constexpr const char* USER_CONSENT = "UserConsent";
    static constexpr const char* RATE_US_DIALOG_SHOWN_TIMESTAMP = "rateUsDialogShownTimestamp";
    static constexpr const char* RATE_US_CLICKED_COUNT = "rateUsClickedCount";
    static constexpr const char* TOTAL_SPEED_UPS_USED = "totalSpeedUpsUsed";
    static constexpr const char* TOTAL_SLOW_DOWNS_USED = "totalSlowDownsUsed";
    static constexpr const char* TOTAL_VIEW_ANGLES_USED = "totalViewAnglesUsed";
    // The lower-case "l" is kept on purpose: the name is the one the game was designed with.
    static constexpr const char* LAST_SHOWN_EDUCATIONAl_TEXT_INDEX = "lastShownEducationalTextIndex";
    static constexpr const char* FIRST_PERSON_VIEW = "firstPersonView";
    static constexpr const char* NAVIGATION_CONTROLS_EDUCATION = "navigationControlsEducation";
    static constexpr const char* PATH_HIGHLIGHTING = "pathHighlighting";
};

}  // namespace cornered
