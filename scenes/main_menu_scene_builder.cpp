/*
 * Assembles the main menu scene and connects its widgets to the MainMenuScript. The board file is
 * loaded and checked before anything is created, so a bad board returns a message and leaves the
 * scene untouched. After that come the demo chase, the script with its music, and the canvas with
 * title, buttons and dialogs. Each widget builder stores the objects the script needs in its
 * fields or adds its handlers to the buttons. Drawing follows creation order, so the dialogs are
 * built last to lie over the rest of the menu.
 */
#include "scenes/main_menu_scene_builder.h"

#include <functional>

#include "escaper/board_layout.h"
#include "menus/main_menu_script.h"
#include "platform/audio_source.h"
#include "platform/scene.h"
#include "scenes/main_menu_demo.h"
#include "scenes/menu_scene_names.h"
#include "scenes/widget_factory.h"

namespace cornered {
namespace {

using Names = MenuSceneNames;

constexpr const char* BUTTON_IMAGE = "Button";
constexpr const char* MENU_MUSIC_CLIP = "MenuMusic";

constexpr Color DIM{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color DIALOG{0.10f, 0.12f, 0.18f, 0.95f};
constexpr Color TITLE_COLOR{1.0f, 0.85f, 0.25f, 1.0f};
constexpr Color TRAIL_COLOR{1.0f, 0.55f, 0.15f, 0.8f};

// The title slides in from the left until its x reaches MAIN_MENU_GAME_TITLE_POS_X (-100),
// about four seconds at its speed. Anchored at the top of the canvas.
constexpr Vec2 TITLE_START{-500.0f, -140.0f};
constexpr Vec2 TITLE_SIZE{900.0f, 170.0f};
// Trails start with no width at the title's starting left edge; growing by the title's step
// while moving by half of it keeps them there, so they stretch from it to the title.
constexpr int TRAIL_COUNT = 3;
// The title is 900 wide and centred on x = -500, so its left edge is at -500 - 450 = -950.
constexpr float TRAIL_START_X = TITLE_START.x - TITLE_SIZE.x * 0.5f;
constexpr float TRAIL_HEIGHT = 10.0f;
constexpr float TRAIL_SPACING = 45.0f;

// The menu buttons: a column over the right side of the view.
constexpr float MENU_BUTTON_X = 640.0f;
// The four buttons stand at y = 170, 45, -80 and -205. At a height of 100, the spacing of 125
// leaves a gap of 25 between neighbours.
constexpr float MENU_BUTTON_TOP_Y = 170.0f;
constexpr float MENU_BUTTON_SPACING = 125.0f;
constexpr Vec2 MENU_BUTTON_SIZE{380.0f, 100.0f};

// A dim layer larger than any screen's canvas, so a dialog holds every touch.
constexpr Vec2 FULL_SCREEN{4000.0f, 4000.0f};
// Half the height is 240, so the box reaches from y = -240 to 240. The title (110 to 190), the
// body (-25 to 105) and the buttons (-190 to -90) fit inside without touching; a taller body text
// or button needs these offsets worked out again.
constexpr Vec2 DIALOG_SIZE{1000.0f, 480.0f};
constexpr Vec2 DIALOG_BUTTON_SIZE{280.0f, 100.0f};

// Adds a click handler that calls a member function of the script. The handler keeps the script's
// plain address, so the script has to live as long as the button can be clicked. A second call for
// the same button adds a handler and does not replace the first.
void OnClick(Button& button, MainMenuScript& menu, void (MainMenuScript::*handler)()) {
    MainMenuScript* script = &menu;
    button.onClick.push_back([script, handler] { (script->*handler)(); });
}

void BuildTitle(Scene& scene, SceneObject& canvas, MainMenuScript& menu) {
    // The trails come first so the title is drawn over them.
    for (int i = 0; i < TRAIL_COUNT; ++i) {
        // Subtracting 1 centres three trails on the title: y = -185, -140 and -95. A different
        // TRAIL_COUNT needs a different offset to stay centred.
        const float y = TITLE_START.y + static_cast<float>(i - 1) * TRAIL_SPACING;
        Panel& trail = CreatePanel(scene, Names::GAME_TITLE_TRAIL_PREFIX + std::to_string(i), &canvas,
                                   {{TRAIL_START_X, y}, {0.0f, TRAIL_HEIGHT}, WidgetRect::TOP}, TRAIL_COLOR, "", false);
        // The trails start inactive as well as without width, and the script receives them in
        // index order.
        trail.Owner().SetActive(false);
        menu.gameTitleTrailObjects.push_back(&trail.Owner());
    }
    TextLabel& title = CreateLabel(scene, Names::GAME_TITLE, &canvas, {TITLE_START, TITLE_SIZE, WidgetRect::TOP},
                                   "Cornered", {LabelStyle::TITLE, TITLE_COLOR});
    menu.gameTitle = &title.Owner();
}

void BuildMenuButtons(Scene& scene, SceneObject& canvas, MainMenuScript& menu) {
    struct MenuButton {
        const char* name;
        const char* label;
        void (MainMenuScript::*handler)();
    };
    // Each row keeps a button's object name, text and handler together, and the row order is the
    // order down the screen. A fifth row would land at y = -330.
    const MenuButton buttons[] = {{Names::PLAY_BUTTON, "Play", &MainMenuScript::OnPlayButtonClick},
                                  {Names::LEVELS_BUTTON, "Levels", &MainMenuScript::OnLevelsButtonClick},
                                  {Names::OPTIONS_BUTTON, "Options", &MainMenuScript::OnOptionsButtonClick},
                                  {Names::QUIT_BUTTON, "Quit", &MainMenuScript::OnQuitButtonClick}};
    float y = MENU_BUTTON_TOP_Y;
    for (const MenuButton& entry : buttons) {
        OnClick(
            CreateButton(scene, entry.name, &canvas, {{MENU_BUTTON_X, y}, MENU_BUTTON_SIZE}, BUTTON_IMAGE, entry.label),
            menu, entry.handler);
        y -= MENU_BUTTON_SPACING;
    }
}

// A hidden dialog: a dim layer over the whole screen holding a box, a title and a body
// (none when empty).
SceneObject& CreateDialog(Scene& scene, SceneObject& canvas, const char* name, const std::string& title,
                          const std::string& body) {
    // The dim layer is itself the dialog object and the parent of everything in it, so switching
    // this one object shows or hides the whole dialog.
    SceneObject& dialog = CreatePanel(scene, name, &canvas, {{0.0f, 0.0f}, FULL_SCREEN}, DIM).Owner();
    // The part names are built from the dialog's name, as in RateUsDialogBox, so renaming a dialog
    // renames its parts too.
    CreatePanel(scene, std::string(name) + "Box", &dialog, {{0.0f, 0.0f}, DIALOG_SIZE}, DIALOG);
    CreateLabel(scene, std::string(name) + "Title", &dialog, {{0.0f, 150.0f}, {950.0f, 80.0f}}, title,
                {LabelStyle::LARGE});
    if (!body.empty()) {
        CreateLabel(scene, std::string(name) + "Body", &dialog, {{0.0f, 40.0f}, {950.0f, 130.0f}}, body,
                    {LabelStyle::SMALL});
    }
    // Callers add their buttons after this, as children of the returned object, so those are
    // hidden along with it.
    dialog.SetActive(false);
    return dialog;
}

void BuildDialogs(Scene& scene, SceneObject& canvas, MainMenuScript& menu) {
    // Creation order is drawing order: the quit dialog lies over the rate-us dialog.
    SceneObject& consent =
        CreateDialog(scene, canvas, Names::USER_CONSENT_DIALOG, "Welcome to Cornered",
                     "After every match the game records its level, result, time and the aids and options used, "
                     "with a random id for this installation. Press OK to agree and play.");
    // The consent dialog has a single button, centred, where the other two dialogs offer a pair.
    OnClick(CreateButton(scene, Names::USER_CONSENT_OK_BUTTON, &consent, {{0.0f, -140.0f}, DIALOG_BUTTON_SIZE},
                         BUTTON_IMAGE, "OK"),
            menu, &MainMenuScript::OnUserConsentOkClick);
    menu.userConsentDialog = &consent;

    SceneObject& rateUs = CreateDialog(scene, canvas, Names::RATE_US_DIALOG, "Enjoying Cornered?",
                                       "A rating in the store helps other players find the game.");
    // The pair stands at x = -170 and 170; with buttons 280 wide that leaves a gap of 60 in the
    // middle.
    OnClick(CreateButton(scene, Names::RATE_US_BUTTON, &rateUs, {{-170.0f, -140.0f}, DIALOG_BUTTON_SIZE}, BUTTON_IMAGE,
                         "Rate"),
            menu, &MainMenuScript::OnRateUsButtonClick);
    OnClick(CreateButton(scene, Names::LATER_BUTTON, &rateUs, {{170.0f, -140.0f}, DIALOG_BUTTON_SIZE}, BUTTON_IMAGE,
                         "Later"),
            menu, &MainMenuScript::OnLaterButtonClick);
    menu.rateUsDialog = &rateUs;

    // The empty body means that no body label is created, so this dialog shows only its title and
    // buttons.
    SceneObject& quit = CreateDialog(scene, canvas, Names::BACK_BUTTON_DIALOG, "Quit Cornered?", "");
    OnClick(
        CreateButton(scene, Names::YES_BUTTON, &quit, {{-170.0f, -140.0f}, DIALOG_BUTTON_SIZE}, BUTTON_IMAGE, "Yes"),
        menu, &MainMenuScript::OnYesButtonClick);
    OnClick(CreateButton(scene, Names::NO_BUTTON, &quit, {{170.0f, -140.0f}, DIALOG_BUTTON_SIZE}, BUTTON_IMAGE, "No"),
            menu, &MainMenuScript::OnNoButtonClick);
    menu.backButtonDialog = &quit;
}

SceneObject& BuildMusic(Scene& scene) {
    SceneObject& music = scene.CreateObject(Names::MENU_MUSIC);
    auto& source = music.AddComponent<AudioSource>();
    // The clip and the loop flag are set before Play, so that playback starts with them in place.
    source.clip = MENU_MUSIC_CLIP;
    source.loop = true;
    source.playOnStart = true;
    source.Play();
    return music;
}

}  // namespace

std::filesystem::path MainMenuBoardPath(const std::filesystem::path& resourceFolder) {
    return resourceFolder / "layouts" / "menu_board.json";
}

std::string BuildMainMenuScene(Scene& scene, const std::filesystem::path& resourceFolder) {
    const std::filesystem::path boardFile = MainMenuBoardPath(resourceFolder);
    const BoardLayoutResult board = LoadBoardLayout(boardFile);
    if (!board.layout) return board.error;
    if (const std::string problem = CheckMainMenuDemoLayout(*board.layout); !problem.empty()) {
        // The layout check knows nothing of the file, so its path is added here; an error from
        // LoadBoardLayout is passed on as it is.
        return boardFile.string() + ": " + problem;
    }

    // The returned pointers are not needed, because the two demo characters are already linked to
    // each other.
    BuildMainMenuDemo(scene, *board.layout);
    auto& menu = scene.CreateObject(Names::MAIN_MENU).AddComponent<MainMenuScript>();
    // The script's chaseMusic field holds the menu's looping music in this scene.
    menu.chaseMusic = &BuildMusic(scene);

    SceneObject& canvas = scene.CreateObject(Names::CANVAS);
    BuildTitle(scene, canvas, menu);
    BuildMenuButtons(scene, canvas, menu);
    BuildDialogs(scene, canvas, menu);
    return "";
}

}  // namespace cornered
