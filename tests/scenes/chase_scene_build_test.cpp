// Every chase scene builds from its files, holds every object the scripts and the README
// name, and is wired as the match controller, the chaser and the escapers expect.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "board/constants.h"
#include "board/utils.h"
#include "chaser/chaser_script.h"
#include "escaper/board_layout.h"
#include "escaper/escaper_script.h"
#include "match/game_manager_script.h"
#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/headless/headless_session.h"
#include "platform/scene.h"
#include "platform/settings_store.h"
#include "platform/widgets/widgets.h"
#include "scenes/chase_scene_builder.h"
#include "scenes/chase_scene_names.h"
#include "scenes/level_config.h"
#include "scenes_test_support.h"

namespace cornered {
namespace {

using Names = ChaseSceneNames;

// The names the README lists, with whether the object is shown when the scene starts.
struct NamedObject {
    // Looked up with FindIncludingInactive and compared with Name(), so it must match the object's
    // name in the scene exactly.
    const char* name;
    // Compared with ActiveInHierarchy, not with the object's own flag: a child whose own flag is
    // on still belongs here as false when an ancestor starts hidden.
    bool activeAtStart;
};

// Expected at each level from 1 to 15. An object that depends on the level file belongs in one of
// the two tables below instead, or the levels without it fail. A name listed here may occur once
// in a scene.
const std::vector<NamedObject> EVERY_LEVEL_OBJECTS = {
    {Constants::GAME_MANAGER, true},
    {Names::MAIN_CAMERA, true},
    {Names::FIRST_PERSON_CAMERA, true},
    {Names::FLOOR, true},
    {"Exit0", true},
    {"Obstacle0", true},
    {Names::CHASER, true},
    {"ChaserCharacter0", true},
    {"ChaserCharacter3", true},
    {Names::CHASER_RED_GLOW, true},
    {Names::ESCAPER, true},
    {"EscaperCharacter0", true},
    {"EscaperCharacter3", true},
    {"EscaperBlueGlow", true},
    {"EscaperPathSegment", false},
    {Names::CHASE_MUSIC, true},
    {Names::APPLAUSE_SOUND, false},
    {"WinEffect0", false},
    {"WinEffect2", false},
    {Names::CANVAS, true},
    {Names::CONTROLS, true},
    {Names::LEFT_BUTTON, true},
    {Names::RIGHT_BUTTON, true},
    {Names::UP_BUTTON, true},
    {Names::DOWN_BUTTON, true},
    {Names::SPLIT_CONTROLS_LEFT, true},
    {Names::SPLIT_CONTROLS_RIGHT, true},
    {Names::SPLIT_LEFT_BUTTON, true},
    {Names::SPLIT_RIGHT_BUTTON, true},
    {Names::SPLIT_UP_BUTTON, true},
    {Names::SPLIT_DOWN_BUTTON, true},
    {Names::NAV_BUTTON_HIGHLIGHT, false},
    {Names::NAV_CONTROLS_EDUCATION_TEXT, false},
    {Names::SKIP_NAV_CONTROLS_EDUCATION_BUTTON, false},
    {Names::LOADING_BAR, true},
    {Names::LOADING_TEXT, true},
    {Names::GOAL_TEXT, false},
    {Names::ONE_TEXT, false},
    {Names::TWO_TEXT, false},
    {Names::GO_TEXT, false},
    {Names::CHASE_TIME_OBJ, false},
    {Names::CHASE_TIME_TEXT, false},
    {Names::CAUGHT_TEXT, false},
    {Names::SPEED_UP_BUTTON, true},
    {Names::SLOW_DOWN_BUTTON, true},
    {Names::SPEED_CONTROLS_STATUS, true},
    {Names::VIEW_ANGLE_SLIDER, true},
    {Names::VIEW_ANGLE_LABEL, true},
    {Names::FPS_CAMERA_BUTTON, true},
    {Names::FPS_CAMERA_TEXT, true},
    {Names::FIRST_PERSON_INSET, true},
    {Names::COLLAPSED_BUTTON, true},
    {Names::COLLAPSABLE_PANEL, false},
    {Names::PATH_HIGHLIGHTING_CHECK_BOX, false},
    {Names::YOU_WON_TEXT, false},
    {Names::YOU_LOST_TEXT, false},
    {Names::PLAY_AGAIN_BUTTON, false},
    {Names::MAIN_MENU_BUTTON, false},
    {Names::NO_INTERNET_CONNECTION_DIALOG, false},
    {Names::BACK_BUTTON_DIALOG, false},
    {Names::YES_BUTTON, false},
    {Names::NO_BUTTON, false},
};
// Added to the expected list when the level file asks for two escapers. With one escaper the test
// checks that the second escaper itself is absent.
const std::vector<NamedObject> SECOND_ESCAPER_OBJECTS = {
    {Names::SECOND_ESCAPER, true},   {"SecondEscaperCharacter0", true},   {"SecondEscaperCharacter3", true},
    {"SecondEscaperBlueGlow", true}, {"SecondEscaperPathSegment", false},
};
// Added when the level file turns hints on. With hints off the test checks that the first of these
// is absent.
const std::vector<NamedObject> HINT_OBJECTS = {
    {Names::SPEED_UP_EDUCATION, false},
    {Names::SLOW_DOWN_EDUCATION, false},
    {Names::VIEW_ANGLE_EDUCATION, false},
};

// The test parameter is the level number. The constructor registers the scenes but loads none, so
// a test has to call Built() before it has a chase scene to look at; Layout() and Config() read
// the level's files separately and give the values to compare that scene with.
class ChaseSceneBuild : public ::testing::TestWithParam<int> {
protected:
    // Both the session and the scene registration get the same resource folder, the one Layout()
    // and Config() read, so scene and expectation come from the same files.
    ChaseSceneBuild() : session(Options()) { RegisterChaseScenes(session.GetEngine(), scenes_test::SOURCE_RESOURCES); }

    // Static because it runs in the constructor's initialiser list, before the session member
    // exists.
    static HeadlessOptions Options() {
        HeadlessOptions options;
        options.resourceFolder = scenes_test::SOURCE_RESOURCES;
        return options;
    }

    int Level() const { return GetParam(); }
    // Loads the level of the test parameter and returns the session's current scene. The scene
    // belongs to the session, so another load through the session may replace what the reference
    // points at.
    Scene& Built() {
        // The selected level has to be stored before the load. A chase scene whose layout differs
        // from the selected level's is refused; with nothing stored the selection reads as level
        // 1, and scene 3, for example, would not load.
        session.GetEngine().Settings().SetInt(Constants::SELECTED_LEVEL, Level());
        session.LoadScene(ChaseSceneName(Level()));
        return session.CurrentScene();
    }
    // Goes from level to layout number to layout file, since several levels can share one layout.
    // Both results are dereferenced unchecked, so the level must have a layout and its file must
    // load.
    BoardLayout Layout() const {
        return *LoadBoardLayout(LayoutFilePath(scenes_test::SOURCE_RESOURCES, *Utils::GetLayoutForLevel(Level())))
                    .layout;
    }
    // Reads the level's own file, with the same precondition as Layout(): the result is
    // dereferenced without a check.
    LevelConfig Config() const { return *LoadLevelConfig(LevelFilePath(scenes_test::SOURCE_RESOURCES, Level())).level; }

    // Fetches a component by object name and fails the test when it cannot. It returns a
    // reference, so callers need no null check of their own.
    template <typename T>
    static T& Component(const Scene& scene, const char* name) {
        // Includes inactive objects because many of the widgets asked for, such as the play again
        // button, start hidden.
        SceneObject* object = scene.FindIncludingInactive(name);
        // Records a missing object by name but does not stop the test. A gtest ASSERT cannot be
        // used here, since it returns without a value and this function has to return a reference.
        EXPECT_NE(object, nullptr) << name;
        T* component = object != nullptr ? object->GetComponent<T>() : nullptr;
        // Reached both when the object is missing and when it lacks the component. Throwing leaves
        // the test body at once, so a null component is never dereferenced.
        if (component == nullptr) throw std::runtime_error(std::string(name) + " lacks the component");
        return *component;
    }

    HeadlessSession session;
};

// Compares the freshly loaded scene with the tables above. The test runs no frames itself, so the
// states are those the load leaves behind.
TEST_P(ChaseSceneBuild, HoldsEveryNamedObjectInItsStartingState) {
    const Scene& scene = Built();
    EXPECT_EQ(scene.Name(), "ChaseScene_Level" + std::to_string(Level()));
    // A copy, because the level's extra objects are appended to it and the shared table is const.
    std::vector<NamedObject> expected = EVERY_LEVEL_OBJECTS;
    if (Config().escapers == 2)
        expected.insert(expected.end(), SECOND_ESCAPER_OBJECTS.begin(), SECOND_ESCAPER_OBJECTS.end());
    if (Config().hints) expected.insert(expected.end(), HINT_OBJECTS.begin(), HINT_OBJECTS.end());
    for (const NamedObject& object : expected) {
        const SceneObject* found = scene.FindIncludingInactive(object.name);
        // Ends the test here, as the next line dereferences the result.
        ASSERT_NE(found, nullptr) << object.name;
        EXPECT_EQ(found->ActiveInHierarchy(), object.activeAtStart) << object.name;
    }
    // Names must not be ambiguous: scripts and the tutorial find the first object of a name.
    for (const NamedObject& object : expected) {
        // Counts over all objects of the scene, hidden ones included, because a hidden duplicate
        // could be found first just as well as a shown one.
        const auto count = std::count_if(scene.Objects().begin(), scene.Objects().end(),
                                         [&](const auto& candidate) { return candidate->Name() == object.name; });
        EXPECT_EQ(count, 1) << object.name;
    }
    // Checks both directions: the second escaper is present at a level with two escapers and
    // absent at a level with one. The loops above could not notice an object that should not be
    // there.
    EXPECT_EQ(scene.FindIncludingInactive(Names::SECOND_ESCAPER) != nullptr, Config().escapers == 2);
    EXPECT_EQ(scene.FindIncludingInactive(Names::SPEED_UP_EDUCATION) != nullptr, Config().hints);
}

TEST_P(ChaseSceneBuild, PutsTheBoardAndTheCharactersWhereTheLayoutSays) {
    const Scene& scene = Built();
    const BoardLayout layout = Layout();
    const LevelConfig config = Config();

    const auto& chaser = Component<ChaserScript>(scene, Names::CHASER);
    // Positions, scales and distances are compared exactly, so the builder has to pass the file's
    // values through without recalculating them.
    EXPECT_EQ(chaser.Owner().Position(), layout.chaserStart);
    EXPECT_EQ(chaser.speed, config.chaserSpeed);
    EXPECT_EQ(chaser.characters.size(), 4u);
    // Guards the loop below, which uses one index for both lists.
    ASSERT_EQ(chaser.obstacles.size(), layout.obstacles.size());
    // Obstacles are matched by index, so the chaser's list has to keep the order of the layout
    // file.
    for (size_t i = 0; i < layout.obstacles.size(); ++i) {
        const Aabb expected = Aabb::FromCenterAndSize(layout.obstacles[i].center, layout.obstacles[i].size);
        // Compares world bounds, not position and size apart, so a wrong scale or parent offset
        // shows up too.
        const Aabb bounds = chaser.obstacles[i]->GetComponent<BoxCollider>()->WorldBounds();
        EXPECT_EQ(bounds.min, expected.min) << i;
        EXPECT_EQ(bounds.max, expected.max) << i;
    }

    const auto& primary = Component<EscaperScript>(scene, Names::ESCAPER);
    EXPECT_TRUE(primary.isPrimaryEscaper);
    EXPECT_EQ(primary.Owner().Position(), layout.escaperStart);
    EXPECT_EQ(primary.Owner().LocalScale(), layout.escaperScale);
    // The primary escaper takes its two distances from the layout file. The second escaper takes
    // its own from the level file, as checked further down.
    EXPECT_EQ(primary.closenessDistance, layout.closenessDistance);
    EXPECT_EQ(primary.chaserSafeDistance, layout.chaserSafeDistance);
    EXPECT_EQ(primary.destinations, layout.destinations);
    // Compares addresses: the escaper must refer to the chaser object in this scene, not to an
    // equal one.
    EXPECT_EQ(primary.chaser, &chaser.Owner());
    EXPECT_EQ(primary.characters.size(), 4u);
    // Same objects in the same order as the chaser's list, whose bounds were checked above, so the
    // escaper's obstacles need no loop of their own.
    EXPECT_EQ(primary.obstacles, chaser.obstacles);
    for (const char* name : {Names::ESCAPER, Names::SECOND_ESCAPER}) {
        // Has to come before Component(), which would fail the test for a level without a second
        // escaper.
        if (scene.FindIncludingInactive(name) == nullptr) continue;
        const auto& escaper = Component<EscaperScript>(scene, name);
        // A level has one speed band, and both escapers must carry it.
        EXPECT_EQ(escaper.speedBand.slowestTenths, config.escaperSpeed.slowestTenths) << name;
        EXPECT_EQ(escaper.speedBand.fastestTenths, config.escaperSpeed.fastestTenths) << name;
    }
    if (config.escapers == 2) {
        const auto& second = Component<EscaperScript>(scene, Names::SECOND_ESCAPER);
        EXPECT_FALSE(second.isPrimaryEscaper);
        EXPECT_EQ(second.Owner().Position(), layout.secondEscaperStart);
        EXPECT_EQ(second.Owner().LocalScale(), layout.escaperScale);
        // The level file's settings for the second escaper are dereferenced here, which is why
        // this stays inside the branch for two escapers.
        EXPECT_EQ(second.closenessDistance, config.secondEscaper->closenessDistance);
        EXPECT_EQ(second.chaserSafeDistance, config.secondEscaper->chaserSafeDistance);
        EXPECT_EQ(second.destinations, layout.destinations);
        // The link has to run both ways, each escaper holding the other. An escaper on its own
        // holds null.
        EXPECT_EQ(primary.otherEscaper, &second.Owner());
        EXPECT_EQ(second.otherEscaper, &primary.Owner());
    } else {
        EXPECT_EQ(primary.otherEscaper, nullptr);
    }

    // The models stand on the floor whatever the character's collision box.
    for (const SceneObject* model : chaser.characters) EXPECT_FLOAT_EQ(model->Position().y, -5.0f);
    for (const SceneObject* model : primary.characters) EXPECT_FLOAT_EQ(model->Position().y, -5.0f);

    const auto& camera = Component<Camera>(scene, Names::MAIN_CAMERA);
    EXPECT_EQ(camera.Owner().Position(), Constants::CAMERA_INIT_POS);
    // Looking down on the board: its middle is in the picture.
    const Vec3 middle = camera.WorldToScreenPoint({-5.0f, -5.0f, 45.0f});
    // Depth is checked as well as x and y, because a point behind a camera can still project to
    // coordinates inside the picture.
    EXPECT_GT(middle.z, 0.0f);
    EXPECT_GT(middle.x, 0.0f);
    // The picture is taken to be 1920 by 1080, so x has to lie strictly between 0 and 1920 and y
    // between 0 and 1080.
    EXPECT_LT(middle.x, 1920.0f);
    EXPECT_GT(middle.y, 0.0f);
    EXPECT_LT(middle.y, 1080.0f);
}

// Checks the references between objects and the number of handlers on each control. It does not
// press anything.
TEST_P(ChaseSceneBuild, WiresTheMatchControllerAndBindsEveryControl) {
    const Scene& scene = Built();
    const auto& manager = Component<GameManagerScript>(scene, Constants::GAME_MANAGER);
    // Widgets of different types are held as plain addresses so that one loop can check them all.
    // A new required widget has to be added here by hand, or its absence goes unnoticed.
    const std::vector<const void*> wired = {manager.widgets.mainCamera,
                                            manager.widgets.chaseMusic,
                                            manager.widgets.applauseSound,
                                            manager.widgets.controls,
                                            manager.widgets.splitControlsLeft,
                                            manager.widgets.splitControlsRight,
                                            manager.widgets.viewAngle,
                                            manager.widgets.youWonText,
                                            manager.widgets.youLostText,
                                            manager.widgets.playAgainButton,
                                            manager.widgets.mainMenuButton,
                                            manager.widgets.backButtonDialog,
                                            manager.widgets.goalText,
                                            manager.widgets.oneText,
                                            manager.widgets.twoText,
                                            manager.widgets.goText,
                                            manager.widgets.chaseTimeObj,
                                            manager.widgets.chaser,
                                            manager.widgets.noInternetConnectionDialog,
                                            manager.widgets.speedUpButton,
                                            manager.widgets.slowDownButton,
                                            manager.widgets.speedControlsStatus,
                                            manager.widgets.chaseTimeText,
                                            manager.widgets.firstPersonCamera,
                                            manager.widgets.fpsCameraButton,
                                            manager.widgets.fpsCameraText,
                                            manager.widgets.navControlsEducationText,
                                            manager.widgets.skipNavControlsEducationButton,
                                            manager.widgets.collapsedButton,
                                            manager.widgets.collapsablePanel,
                                            manager.widgets.pathHighlightingCheckBox};
    // The number in the message is the position in the list above, counted from 0: "member 17" is
    // the chaser.
    for (size_t i = 0; i < wired.size(); ++i) EXPECT_NE(wired[i], nullptr) << "member " << i;
    EXPECT_EQ(manager.widgets.escapers.size(), static_cast<size_t>(Config().escapers));
    EXPECT_EQ(manager.widgets.winEffects.size(), 3u);
    // Stops the test when the optional is empty, since the next line dereferences it.
    ASSERT_TRUE(manager.widgets.uiObjectsToDisable.has_value());
    EXPECT_FALSE(manager.widgets.uiObjectsToDisable->empty());
    const bool hints = Config().hints;
    EXPECT_EQ(manager.levelShowsHints, hints);
    // The hint widgets are left out of the list above because they must be null at a level without
    // hints.
    EXPECT_EQ(manager.widgets.speedUpEducation != nullptr, hints);
    EXPECT_EQ(manager.widgets.slowDownEducation != nullptr, hints);
    EXPECT_EQ(manager.widgets.viewAngleEducation != nullptr, hints);

    for (const char* name :
         {Names::LEFT_BUTTON, Names::RIGHT_BUTTON, Names::UP_BUTTON, Names::DOWN_BUTTON, Names::SPLIT_LEFT_BUTTON,
          Names::SPLIT_RIGHT_BUTTON, Names::SPLIT_UP_BUTTON, Names::SPLIT_DOWN_BUTTON}) {
        // The same count is expected for both control layouts. With no handler a button does
        // nothing; with two, one press would be handled twice. A direction button needs press and
        // release as well as click.
        const auto& button = Component<Button>(scene, name);
        EXPECT_EQ(button.onPressed.size(), 1u) << name;
        EXPECT_EQ(button.onReleased.size(), 1u) << name;
        EXPECT_EQ(button.onClick.size(), 1u) << name;
    }
    for (const char* name : {Names::PLAY_AGAIN_BUTTON, Names::MAIN_MENU_BUTTON, Names::YES_BUTTON, Names::NO_BUTTON,
                             Names::SPEED_UP_BUTTON, Names::SLOW_DOWN_BUTTON, Names::FPS_CAMERA_BUTTON,
                             Names::COLLAPSED_BUTTON, Names::SKIP_NAV_CONTROLS_EDUCATION_BUTTON}) {
        // For these buttons only the click handlers are counted.
        EXPECT_EQ(Component<Button>(scene, name).onClick.size(), 1u) << name;
    }
    EXPECT_EQ(Component<Slider>(scene, Names::VIEW_ANGLE_SLIDER).onValueChanged.size(), 1u);
    EXPECT_EQ(Component<Toggle>(scene, Names::PATH_HIGHLIGHTING_CHECK_BOX).onValueChanged.size(), 1u);
    // The loading bar shows progress; the player cannot drag it.
    EXPECT_FALSE(Component<Slider>(scene, Names::LOADING_BAR).interactable);

    const auto& chaser = Component<ChaserScript>(scene, Names::CHASER);
    // The chaser and the match controller must hold the same camera and the same label; two
    // separate objects would let one change what the other never sees.
    EXPECT_EQ(chaser.firstPersonCamera, manager.widgets.firstPersonCamera);
    EXPECT_EQ(chaser.navControlsEducationText, manager.widgets.navControlsEducationText);
    EXPECT_EQ(chaser.navButtonHighlight, scene.FindIncludingInactive(Names::NAV_BUTTON_HIGHLIGHT));
    for (const SceneObject* escaper : manager.widgets.escapers) {
        const auto* script = escaper->GetComponent<EscaperScript>();
        // Escapers share one loading bar and one caught text, found by the same name for each of
        // them.
        EXPECT_EQ(script->loadingBar, scene.FindIncludingInactive(Names::LOADING_BAR));
        EXPECT_EQ(script->caughtText, scene.FindIncludingInactive(Names::CAUGHT_TEXT));
        EXPECT_NE(script->blueGlowDisc, nullptr);
        // Guards the dereference on the next line.
        ASSERT_NE(script->pathHighlightSegment, nullptr);
        // Looks at the segment's own flag, so a segment switched on under a hidden parent would
        // fail as well.
        EXPECT_FALSE(script->pathHighlightSegment->ActiveSelf());
    }
}

// The end of the range is exclusive: levels 1 to 15, which gives 45 tests from the three above.
INSTANTIATE_TEST_SUITE_P(EveryLevel, ChaseSceneBuild, ::testing::Range(1, 16));

TEST(ChaseSceneFiles, ABrokenOrMissingFileFailsTheLoadNamingFileAndKey) {
    // The files are damaged in a copy, so the source resources used by the other tests stay as
    // they are.
    const scenes_test::TempFolder folder("broken-levels");
    const std::filesystem::path& resources = folder.Path();
    std::filesystem::copy(scenes_test::SOURCE_RESOURCES / "layouts", resources / "layouts");
    std::filesystem::copy(scenes_test::SOURCE_RESOURCES / "levels", resources / "levels");
    // A speed of -4 is outside the accepted 1 to 50.
    folder.Write("levels/level3.json", R"({"chaserSpeed": -4, "escapers": 1})");
    // Gives the first escaper's start and leaves out the rest; the error is expected to name the
    // second escaper's start.
    folder.Write("layouts/layout4.json", R"({"escaperStart": [5, -2.5, 85]})");
    std::filesystem::remove(resources / "levels" / "level5.json");

    struct Case {
        int level;
        // Each fragment must occur somewhere in the single failure message; the wording between
        // them is free.
        std::vector<std::string> fragments;
    };
    // Levels 4 and 9 share layout 4, so one broken layout file has to fail both of them, with the
    // layout's name in the message and not the level's.
    const std::vector<Case> cases = {
        {3, {"level3.json", "\"chaserSpeed\"", "must be 1 to 50"}},
        {4, {"layout4.json", "\"secondEscaperStart\"", "is missing"}},
        {9, {"layout4.json", "\"secondEscaperStart\"", "is missing"}},
        {5, {"level5.json", "cannot be read"}},
    };
    HeadlessOptions options;
    options.resourceFolder = resources;
    HeadlessSession session(std::move(options));
    RegisterChaseScenes(session.GetEngine(), resources);
    std::vector<std::string> failures;
    // A failed load reports through this handler, which lets the test read the message and carry
    // on.
    session.GetEngine().SetSceneLoadFailureHandler([&](const std::string& message) { failures.push_back(message); });
    // Level 1 is left intact and loaded first, so that there is a shown scene for the failed loads
    // to leave in place. No level is stored yet, which reads as level 1.
    session.LoadScene(ChaseSceneName(1));
    ASSERT_EQ(session.CurrentScene().Name(), "ChaseScene_Level1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Cleared for each case, so that the count below covers one load.
        failures.clear();
        // Selecting the level first keeps the layout check from refusing the scene, which would
        // hide the file error this case is about.
        session.GetEngine().Settings().SetInt(Constants::SELECTED_LEVEL, c.level);
        session.LoadScene(ChaseSceneName(c.level));
        ASSERT_EQ(failures.size(), 1u);
        for (const std::string& fragment : c.fragments)
            EXPECT_NE(failures[0].find(fragment), std::string::npos) << failures[0];
        // The scene that was shown stays.
        EXPECT_EQ(session.CurrentScene().Name(), "ChaseScene_Level1");
    }
}

// A level's speed band and hints come from its file: level 4 set to hints, level 1 to none,
// each to a band of one speed.
TEST(ChaseSceneFiles, TheLevelFileDecidesTheEscapersSpeedAndTheHints) {
    const scenes_test::TempFolder folder("tuned-levels");
    const std::filesystem::path& resources = folder.Path();
    std::filesystem::copy(scenes_test::SOURCE_RESOURCES / "layouts", resources / "layouts");
    std::filesystem::copy(scenes_test::SOURCE_RESOURCES / "levels", resources / "levels");
    // Both ends of the band are 2.7, so whatever is picked within it can only be 2.7 and the speed
    // can be checked exactly.
    folder.Write("levels/level4.json",
                 R"({"chaserSpeed": 16, "escaperSpeed": [2.7, 2.7], "escapers": 1, "hints": true})");
    folder.Write("levels/level1.json",
                 R"({"chaserSpeed": 17, "escaperSpeed": [3.8, 3.8], "escapers": 1, "hints": false})");
    struct Case {
        int32_t level;
        float speed;
        bool hints;
    };
    for (const Case& c : std::vector<Case>{{4, 2.7f, true}, {1, 3.8f, false}}) {
        SCOPED_TRACE(c.level);
        HeadlessOptions options;
        options.resourceFolder = resources;
        // A new session for each case, so neither the stored level nor the scene of the first case
        // reaches the second.
        HeadlessSession session(std::move(options));
        RegisterChaseScenes(session.GetEngine(), resources);
        session.GetEngine().Settings().SetInt(Constants::SELECTED_LEVEL, c.level);
        session.LoadScene(ChaseSceneName(c.level));
        ASSERT_EQ(session.CurrentScene().Name(), ChaseSceneName(c.level));
        // The speed is read after one frame has run, not straight after the load.
        session.RunFrames(1);
        const Scene& scene = session.CurrentScene();
        const auto* escaper = scene.FindIncludingInactive(Names::ESCAPER)->GetComponent<EscaperScript>();
        EXPECT_EQ(escaper->Speed(), c.speed);
        const auto* manager = scene.FindIncludingInactive(Constants::GAME_MANAGER)->GetComponent<GameManagerScript>();
        EXPECT_EQ(manager->levelShowsHints, c.hints);
        // The file's hints flag has to reach both places: the controller's setting and the
        // presence of the hint objects.
        EXPECT_EQ(scene.FindIncludingInactive(Names::SPEED_UP_EDUCATION) != nullptr, c.hints);
    }
}

// The scene to load and the stored level must agree on the layout, not on the level number.
TEST(ChaseSceneFiles, AChaseSceneOfAnotherLayoutThanTheSelectedLevelsIsRefused) {
    HeadlessOptions options;
    options.resourceFolder = scenes_test::SOURCE_RESOURCES;
    HeadlessSession session(std::move(options));
    RegisterChaseScenes(session.GetEngine(), scenes_test::SOURCE_RESOURCES);
    std::vector<std::string> failures;
    session.GetEngine().SetSceneLoadFailureHandler([&](const std::string& message) { failures.push_back(message); });
    struct Case {
        std::optional<int32_t> selected;  // nothing: never stored (the first cases), read as level 1
        int32_t scene;
        bool loads;
    };
    // The cases share one session and their order matters: a stored level stays for the cases
    // after it, so the two without a stored level have to come first.
    const std::vector<Case> cases = {
        {std::nullopt, 1, true},
        {std::nullopt, 3, false},
        {1, 3, false},
        {3, 3, true},
        {8, 3, true},  // another level of the same layout: the same map files
        {15, 14, false},
        {99, 1, true},  // a stored level that is no level reads as level 1
    };
    for (const Case& c : cases) {
        // A case without a stored level appears in the trace as 0, for example "0 -> 3".
        SCOPED_TRACE(std::to_string(c.selected.value_or(0)) + " -> " + std::to_string(c.scene));
        failures.clear();
        // Skipped for an empty selection, which leaves the setting absent instead of storing a
        // default.
        if (c.selected) session.GetEngine().Settings().SetInt(Constants::SELECTED_LEVEL, *c.selected);
        session.LoadScene(ChaseSceneName(c.scene));
        // Works for both outcomes: no message when the scene should load, at least one when it
        // should be refused.
        EXPECT_EQ(failures.empty(), c.loads);
        if (!c.loads) {
            ASSERT_EQ(failures.size(), 1u);
            // For scene 3 the message must contain "ChaseScene_Level3 plays layout " and "select
            // level 3 first", so it names the scene that was refused and the level to select for
            // it.
            EXPECT_NE(failures[0].find(ChaseSceneName(c.scene) + " plays layout "), std::string::npos) << failures[0];
            EXPECT_NE(failures[0].find("select level " + std::to_string(c.scene) + " first"), std::string::npos)
                << failures[0];
        }
    }
}

}  // namespace
}  // namespace cornered
