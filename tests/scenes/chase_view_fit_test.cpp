// The whole chase in view: on every screen shape a phone held sideways or a desktop window
// has, at view angle 0, the main camera shows every exit and every position a character can
// stand on (its feet and its head) inside the screen and clear of every widget a match in
// play shows, in every control layout, with the first-person view on and off.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "board/constants.h"
#include "escaper/escaper_script.h"
#include "platform/camera.h"
#include "platform/headless/headless_session.h"
#include "platform/scene.h"
#include "platform/widgets/canvas.h"
#include "scenes/chase_scene_builder.h"
#include "scenes/chase_scene_names.h"
#include "scenes_test_support.h"

namespace cornered {
namespace {

using Names = ChaseSceneNames;

struct ScreenShape {
    const char* what;
    int width;
    int height;
    ScreenInsets safeArea{};  // what a notch, rounded corners or a home bar take
};

// In CSS pixels for the phones.
const std::vector<ScreenShape> SCREENS = {
    {"16:9 phone", 640, 360},
    {"16:9 phone", 667, 375},
    {"19.5:9 phone", 844, 390},
    {"19.5:9 phone with a notch and a home bar", 844, 390, {47.0f, 0.0f, 47.0f, 21.0f}},
    {"19.5:9 phone with a notch on one side", 932, 430, {59.0f, 0.0f, 0.0f, 21.0f}},
    {"20:9 phone", 915, 412},
    {"21:9 phone", 840, 360},
    {"desktop window", 1280, 720},
    {"16:10 window", 1440, 900},
    {"4:3 window", 1024, 768},
};

// Feet on the floor, head about a figure's height above it.
constexpr float FEET_Y = -5.0f;
constexpr float HEAD_Y = 1.0f;

// What a match in play shows besides the direction buttons of the layout in use and the
// first-person inset while that view is on.
const std::vector<const char*> PLAY_WIDGETS = {
    Names::COLLAPSED_BUTTON,  Names::SPEED_UP_BUTTON,  Names::SLOW_DOWN_BUTTON,
    Names::VIEW_ANGLE_SLIDER, Names::VIEW_ANGLE_LABEL, Names::FPS_CAMERA_BUTTON,
    Names::FPS_CAMERA_TEXT,   Names::CHASE_TIME_TEXT,  Names::SPEED_CONTROLS_STATUS,
};
// Shown for a while in the first levels: the hints, and on level 1 the tutorial's steps and
// its skip button.
const std::vector<const char*> FIRST_LEVELS_WIDGETS = {Names::SPEED_UP_EDUCATION, Names::SLOW_DOWN_EDUCATION,
                                                       Names::VIEW_ANGLE_EDUCATION};
const std::vector<const char*> DIRECTION_BUTTONS = {
    Names::LEFT_BUTTON,       Names::RIGHT_BUTTON,       Names::DOWN_BUTTON,       Names::UP_BUTTON,
    Names::SPLIT_LEFT_BUTTON, Names::SPLIT_RIGHT_BUTTON, Names::SPLIT_DOWN_BUTTON, Names::SPLIT_UP_BUTTON,
};

struct Shown {
    std::string name;
    CanvasRect rect;
};

std::string Describe(const Vec3& point) {
    std::ostringstream text;
    text << "(" << point.x << ", " << point.y << ", " << point.z << ")";
    return text.str();
}

class ChaseViewFitTest : public ::testing::TestWithParam<int> {
protected:
    static HeadlessOptions Options() {
        HeadlessOptions options;
        options.resourceFolder = scenes_test::BUILD_RESOURCES;
        return options;
    }

    // A chase scene after its set-ups, with the stored choices of control layout and view.
    static std::unique_ptr<HeadlessSession> Started(int level, int32_t controls, bool firstPerson) {
        auto session = std::make_unique<HeadlessSession>(Options());
        SettingsStore& settings = session->GetEngine().Settings();
        settings.SetInt(Constants::SELECTED_LEVEL, level);
        settings.SetInt(Constants::NAVIGATION_CONTROLS, controls);
        settings.SetInt(Constants::FIRST_PERSON_VIEW, firstPerson ? 1 : 0);
        RegisterChaseScenes(session->GetEngine(), scenes_test::BUILD_RESOURCES);
        session->LoadScene(ChaseSceneName(level));
        session->RunFrames(1);
        return session;
    }

    static std::vector<Shown> ShownInPlay(HeadlessSession& session, int level) {
        const Scene& scene = session.CurrentScene();
        const Canvas& canvas = session.GetEngine().GetCanvas();
        std::vector<const char*> names = PLAY_WIDGETS;
        if (level <= 3) names.insert(names.end(), FIRST_LEVELS_WIDGETS.begin(), FIRST_LEVELS_WIDGETS.end());
        if (level == 1) {
            names.push_back(Names::NAV_CONTROLS_EDUCATION_TEXT);
            names.push_back(Names::SKIP_NAV_CONTROLS_EDUCATION_BUTTON);
        }
        for (const char* button : DIRECTION_BUTTONS) {
            if (scene.FindIncludingInactive(button)->ActiveInHierarchy()) names.push_back(button);
        }
        if (scene.FindIncludingInactive(Names::FIRST_PERSON_CAMERA)->ActiveSelf())
            names.push_back(Names::FIRST_PERSON_INSET);
        std::vector<Shown> shown;
        for (const char* name : names) shown.push_back({name, canvas.RectOf(*scene.FindIncludingInactive(name))});
        return shown;
    }

    // Every exit, and the feet and head of a character on every free position.
    static std::vector<Vec3> BoardPoints(const Scene& scene) {
        const auto& escaper = *scene.FindIncludingInactive(Names::ESCAPER)->GetComponent<EscaperScript>();
        std::vector<Vec3> points;
        for (const Vec3& exit : escaper.destinations) points.push_back({exit.x, FEET_Y, exit.z});
        for (const Vec3& position : escaper.GetValidPositions()) {
            points.push_back({position.x, FEET_Y, position.z});
            points.push_back({position.x, HEAD_Y, position.z});
        }
        return points;
    }

    // What is wrong on this screen, one line each.
    static std::vector<std::string> Problems(HeadlessSession& session, int level, const ScreenShape& screen) {
        Engine& engine = session.GetEngine();
        engine.SetScreenSize(screen.width, screen.height);
        engine.GetCanvas().SetSafeArea(screen.safeArea);
        session.RunFrames(1);
        const Canvas& canvas = engine.GetCanvas();
        const CanvasRect bounds = canvas.Bounds();
        const Camera& camera =
            *session.CurrentScene().FindIncludingInactive(Names::MAIN_CAMERA)->GetComponent<Camera>();
        const std::vector<Shown> shown = ShownInPlay(session, level);
        std::vector<std::string> problems;
        for (const Shown& widget : shown) {
            const CanvasRect& r = widget.rect;
            if (r.x < bounds.x || r.y < bounds.y || r.x + r.width > bounds.x + bounds.width ||
                r.y + r.height > bounds.y + bounds.height) {
                problems.push_back(widget.name + " reaches off the screen");
            }
        }
        for (const Vec3& point : BoardPoints(session.CurrentScene())) {
            const Vec3 pixel = camera.WorldToScreenPoint(point);
            const Vec2 at = canvas.ScreenToCanvas(pixel.x, pixel.y);
            if (pixel.z <= 0.0f || !bounds.Contains(at)) {
                problems.push_back(Describe(point) + " is off the screen");
                continue;
            }
            for (const Shown& widget : shown) {
                if (widget.rect.Contains(at)) problems.push_back(Describe(point) + " is under " + widget.name);
            }
        }
        const SceneObject& firstPerson = *session.CurrentScene().FindIncludingInactive(Names::FIRST_PERSON_CAMERA);
        if (firstPerson.ActiveSelf()) {
            // The inset's picture fills its frame, wherever the safe area puts the canvas.
            const ViewportRect& view = firstPerson.GetComponent<Camera>()->viewport;
            const Vec2 corner = canvas.ScreenToCanvas(view.x * static_cast<float>(screen.width),
                                                      view.y * static_cast<float>(screen.height));
            const CanvasRect frame =
                canvas.RectOf(*session.CurrentScene().FindIncludingInactive(Names::FIRST_PERSON_INSET));
            const float width = view.width * static_cast<float>(screen.width) / canvas.Scale();
            const float height = view.height * static_cast<float>(screen.height) / canvas.Scale();
            constexpr float TOLERANCE = 0.5f;
            if (std::abs(corner.x - frame.x) > TOLERANCE || std::abs(corner.y - frame.y) > TOLERANCE ||
                std::abs(width - frame.width) > TOLERANCE || std::abs(height - frame.height) > TOLERANCE) {
                problems.push_back("the first-person view does not fill its inset");
            }
        }
        return problems;
    }
};

TEST_P(ChaseViewFitTest, TheWholeBoardIsInViewAndClearOfTheWidgets) {
    const int level = GetParam();
    for (const int32_t controls : {Constants::SPLIT, Constants::RIGHT, Constants::LEFT}) {
        for (const bool firstPerson : {true, false}) {
            const auto session = Started(level, controls, firstPerson);
            for (const ScreenShape& screen : SCREENS) {
                SCOPED_TRACE(std::string(screen.what) + " " + std::to_string(screen.width) + "x" +
                             std::to_string(screen.height) + ", controls " + std::to_string(controls) +
                             (firstPerson ? ", first person on" : ", first person off"));
                const std::vector<std::string> problems = Problems(*session, level, screen);
                EXPECT_TRUE(problems.empty()) << problems.size() << " problems, the first: " << problems.front();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ChaseViewFitTest, ::testing::Range(1, Constants::MAX_LEVEL + 1));

}  // namespace
}  // namespace cornered
