/*
 * Lays out the options screen on one canvas and ties its widgets to a single OptionsManagerScript
 * in both directions. The script gets a pointer to the slider and to each list, and every change
 * calls one of the script's handlers. The manager is created first because the pointers and
 * callbacks need it, and the callbacks keep its plain address, so it must live as long as the
 * widgets can fire. Creation order is also drawing order, which decides what an open list covers.
 * No stored setting is read here: the slider starts at 0 and the lists get options but no
 * selection.
 */
#include "scenes/options_scene_builder.h"

#include <array>
#include <string>

#include "menus/options_manager_script.h"
#include "platform/camera.h"
#include "platform/scene.h"
#include "platform/widgets/widgets.h"
#include "scenes/menu_scene_names.h"
#include "scenes/widget_factory.h"

namespace cornered {
namespace {

using Names = MenuSceneNames;

// Option i stands for the stored value i: the control layouts SPLIT, RIGHT, LEFT and the
// character indices 0..3 (the order of every character's models), then 4 for any.
constexpr std::array<const char*, 3> NAVIGATION_CONTROL_OPTIONS = {"Split: both sides", "Right side", "Left side"};
// Both character lists use this array, so moving an entry changes what a stored value means for
// the chaser and the escapers alike.
constexpr std::array<const char*, 5> CHARACTER_OPTIONS = {"Light-skinned man", "Dark-skinned man",
                                                          "Light-skinned woman", "Dark-skinned woman", "Any (random)"};

constexpr Color TITLE_COLOR{1.0f, 0.85f, 0.25f, 1.0f};
constexpr Color HINT_COLOR{0.85f, 0.85f, 0.9f, 1.0f};
// Caption and widget centres are 75 apart. Half the caption's height (30) and half the widget's
// (40) take 70, which leaves 5 units between them.
constexpr float LABEL_OFFSET_Y = 75.0f;
constexpr Vec2 LABEL_SIZE{620.0f, 60.0f};
constexpr Vec2 WIDGET_SIZE{620.0f, 80.0f};
// The lists open downwards over the widgets below them; the character lists stand side by
// side near the middle so their five options fit on the screen.
constexpr Vec2 NAVIGATION_CONTROLS_POSITION{0.0f, 300.0f};
// The rows are 160 apart: 300, 140 and -20. The list above ends at 260 and this slider's caption
// reaches up to 245, so a smaller step soon makes them overlap.
constexpr Vec2 MUSIC_VOLUME_POSITION{0.0f, 140.0f};
// With a width of 620, this list spans x -690 to -70 and its twin 70 to 690, leaving a gap of 140
// in the middle.
constexpr Vec2 CHASER_CHARACTER_POSITION{-380.0f, -20.0f};
constexpr Vec2 ESCAPER_CHARACTER_POSITION{380.0f, -20.0f};

void CreateCaption(Scene& scene, SceneObject& canvas, const std::string& name, const Vec2& widgetPosition,
                   const std::string& text) {
    CreateLabel(scene, name, &canvas, {{widgetPosition.x, widgetPosition.y + LABEL_OFFSET_Y}, LABEL_SIZE}, text);
}

// N is deduced from the array, so the lists of three and of five options share this code. The
// caption is a sibling under the canvas, not a child: moving or hiding the list's object leaves
// the caption where it is.
template <size_t N>
Dropdown& CreateDropdown(Scene& scene, SceneObject& canvas, const char* name, const Vec2& position,
                         const std::array<const char*, N>& options, const std::string& caption) {
    CreateCaption(scene, canvas, std::string(name) + "Label", position, caption);
    auto& dropdown = CreateWidgetGroup(scene, name, &canvas, {position, WIDGET_SIZE}).AddComponent<Dropdown>();
    dropdown.options.assign(options.begin(), options.end());
    return dropdown;
}

// The handlers take no argument, so the new index is dropped here. The lambda copies the script's
// address and the member pointer, because it runs long after this function has returned.
void OnChange(Dropdown& dropdown, OptionsManagerScript& manager, void (OptionsManagerScript::*handler)()) {
    OptionsManagerScript* script = &manager;
    dropdown.onValueChanged.push_back([script, handler](int) { (script->*handler)(); });
}

}  // namespace

std::string BuildOptionsScene(Scene& scene) {
    auto& manager = scene.CreateObject(Names::OPTIONS_MANAGER).AddComponent<OptionsManagerScript>();
    scene.CreateObject(Names::MAIN_CAMERA).AddComponent<Camera>();

    SceneObject& canvas = scene.CreateObject(Names::CANVAS);
    CreateLabel(scene, Names::OPTIONS_TITLE, &canvas, {{0.0f, -90.0f}, {900.0f, 120.0f}, WidgetRect::TOP}, "Options",
                {LabelStyle::LARGE, TITLE_COLOR});
    CreateLabel(scene, Names::OPTIONS_HINT, &canvas, {{0.0f, 60.0f}, {1400.0f, 60.0f}, WidgetRect::BOTTOM},
                "Changes are saved at once. Press Back to return to the menu.", {LabelStyle::SMALL, HINT_COLOR});

    // The slider comes first: the lists drawn later lie over it when they open.
    CreateCaption(scene, canvas, std::string(Names::MUSIC_VOLUME_SLIDER) + "Label", MUSIC_VOLUME_POSITION,
                  "Music volume");
    // The start value is set silently and the callback is added only afterwards, so building the
    // screen does not report a volume change of 0 to the script.
    Slider& volume = CreateSlider(scene, Names::MUSIC_VOLUME_SLIDER, &canvas, {MUSIC_VOLUME_POSITION, WIDGET_SIZE},
                                  0.0f, 1.0f, 0.0f);
    OptionsManagerScript* script = &manager;
    volume.onValueChanged.push_back([script](float) { script->OnMusicVolumeSliderChange(); });
    manager.musicVolumeSlider = &volume;

    Dropdown& chaser = CreateDropdown(scene, canvas, Names::CHASER_CHARACTER_DROP_DOWN, CHASER_CHARACTER_POSITION,
                                      CHARACTER_OPTIONS, "Chaser");
    OnChange(chaser, manager, &OptionsManagerScript::OnChaserCharacterChange);
    manager.chaserCharacterDropDown = &chaser;

    Dropdown& escaper = CreateDropdown(scene, canvas, Names::ESCAPER_CHARACTER_DROP_DOWN, ESCAPER_CHARACTER_POSITION,
                                       CHARACTER_OPTIONS, "Escapers");
    OnChange(escaper, manager, &OptionsManagerScript::OnEscaperCharacterChange);
    manager.escaperCharacterDropDown = &escaper;

    // Created after the other lists because it stands highest, at y 300, and opens down towards
    // the slider and the character lists. Created earlier, it would be drawn under them.
    Dropdown& controls = CreateDropdown(scene, canvas, Names::NAVIGATION_CONTROLS_DROP_DOWN,
                                        NAVIGATION_CONTROLS_POSITION, NAVIGATION_CONTROL_OPTIONS, "Direction controls");
    OnChange(controls, manager, &OptionsManagerScript::OnNavigationControlsChange);
    manager.navigationControlsDropDown = &controls;

    CreateBackButton(scene, Names::BACK_BUTTON, canvas).onClick.push_back([script] { script->OnBackButtonClick(); });
    return "";
}

}  // namespace cornered
