// The names of the objects and widgets of a chase scene. Scripts, tests and the autopilot
// find things by these names, so they are part of the game's interface (listed in the
// README, "Scene object names (chase scenes)"). The direction-button names are the ones the
// controls tutorial looks up.
#pragma once

namespace cornered {

class ChaseSceneNames {
public:
    ChaseSceneNames() = delete;

    // World.
    static constexpr const char* MAIN_CAMERA = "MainCamera";
    static constexpr const char* FIRST_PERSON_CAMERA = "FirstPersonCamera";
    static constexpr const char* FLOOR = "Floor";
    static constexpr const char* EXIT_PREFIX = "Exit";  // Exit0, Exit1, ...
    static constexpr const char* CHASER = "Chaser";
    static constexpr const char* CHASER_CHARACTER_PREFIX = "ChaserCharacter";  // ChaserCharacter0..3
    static constexpr const char* CHASER_RED_GLOW = "ChaserRedGlow";
    static constexpr const char* ESCAPER = "Escaper";  // the primary escaper
    static constexpr const char* SECOND_ESCAPER = "SecondEscaper";
    // Followed by "Character0".."Character3", "BlueGlow" and "PathSegment" for each escaper.
    static constexpr const char* CHARACTER_SUFFIX = "Character";
    static constexpr const char* BLUE_GLOW_SUFFIX = "BlueGlow";
    static constexpr const char* PATH_SEGMENT_SUFFIX = "PathSegment";
    static constexpr const char* CHASE_MUSIC = "ChaseMusic";
    static constexpr const char* APPLAUSE_SOUND = "ApplauseSound";
    static constexpr const char* WIN_EFFECT_PREFIX = "WinEffect";  // WinEffect0..2

    // Canvas: the root of every widget.
    static constexpr const char* CANVAS = "Canvas";

    // Direction buttons: the one-sided block (layouts RIGHT and LEFT) and the split halves.
    static constexpr const char* CONTROLS = "Controls";
    static constexpr const char* LEFT_BUTTON = "LeftButton";
    static constexpr const char* RIGHT_BUTTON = "RightButton";
    static constexpr const char* UP_BUTTON = "UpButton";
    static constexpr const char* DOWN_BUTTON = "DownButton";
    static constexpr const char* SPLIT_CONTROLS_LEFT = "SplitControlsLeft";
    static constexpr const char* SPLIT_CONTROLS_RIGHT = "SplitControlsRight";
    static constexpr const char* SPLIT_LEFT_BUTTON = "SplitLeftButton";
    static constexpr const char* SPLIT_RIGHT_BUTTON = "SplitRightButton";
    static constexpr const char* SPLIT_UP_BUTTON = "SplitUpButton";
    static constexpr const char* SPLIT_DOWN_BUTTON = "SplitDownButton";

    // Controls tutorial.
    static constexpr const char* NAV_BUTTON_HIGHLIGHT = "NavButtonHighlight";
    static constexpr const char* NAV_CONTROLS_EDUCATION_TEXT = "NavControlsEducationText";
    static constexpr const char* SKIP_NAV_CONTROLS_EDUCATION_BUTTON = "SkipNavControlsEducationButton";

    // Loading and the start countdown.
    static constexpr const char* LOADING_BAR = "LoadingBar";
    static constexpr const char* LOADING_TEXT = "LoadingText";
    static constexpr const char* GOAL_TEXT = "GoalText";
    static constexpr const char* ONE_TEXT = "OneText";
    static constexpr const char* TWO_TEXT = "TwoText";
    static constexpr const char* GO_TEXT = "GoText";

    // In play.
    static constexpr const char* CHASE_TIME_OBJ = "ChaseTimeObj";
    static constexpr const char* CHASE_TIME_TEXT = "ChaseTimeText";
    static constexpr const char* CAUGHT_TEXT = "CaughtText";
    static constexpr const char* SPEED_UP_BUTTON = "SpeedUpButton";
    static constexpr const char* SLOW_DOWN_BUTTON = "SlowDownButton";
    static constexpr const char* SPEED_CONTROLS_STATUS = "SpeedControlsStatus";
    static constexpr const char* VIEW_ANGLE_SLIDER = "ViewAngleSlider";
    static constexpr const char* VIEW_ANGLE_LABEL = "ViewAngleLabel";
    static constexpr const char* FPS_CAMERA_BUTTON = "FpsCameraButton";
    static constexpr const char* FPS_CAMERA_TEXT = "FpsCameraText";
    static constexpr const char* FIRST_PERSON_INSET = "FirstPersonInset";
    static constexpr const char* COLLAPSED_BUTTON = "CollapsedButton";
    // "Collapsable" kept on purpose, as designed.
    static constexpr const char* COLLAPSABLE_PANEL = "CollapsablePanel";
    static constexpr const char* PATH_HIGHLIGHTING_CHECK_BOX = "PathHighlightingCheckBox";
    // The back key's way out of a chase, on the screen for a phone that has no back key.
    static constexpr const char* LEAVE_CHASE_BUTTON = "LeaveChaseButton";

    // Hints of the first levels.
    static constexpr const char* SPEED_UP_EDUCATION = "SpeedUpEducation";
    static constexpr const char* SLOW_DOWN_EDUCATION = "SlowDownEducation";
    static constexpr const char* VIEW_ANGLE_EDUCATION = "ViewAngleEducation";

    // The end of a match.
    static constexpr const char* YOU_WON_TEXT = "YouWonText";
    static constexpr const char* YOU_LOST_TEXT = "YouLostText";
    static constexpr const char* PLAY_AGAIN_BUTTON = "PlayAgainButton";
    static constexpr const char* MAIN_MENU_BUTTON = "MainMenuButton";

    // Dialogs.
    static constexpr const char* NO_INTERNET_CONNECTION_DIALOG = "NoInternetConnectionDialog";
    static constexpr const char* BACK_BUTTON_DIALOG = "BackButtonDialog";
    static constexpr const char* YES_BUTTON = "YesButton";
    static constexpr const char* NO_BUTTON = "NoButton";
    // Shown when the page or the app left a match in play: one tap anywhere plays on.
    static constexpr const char* PAUSE_OVERLAY = "PauseOverlay";
    static constexpr const char* RESUME_BUTTON = "ResumeButton";
};

}  // namespace cornered
