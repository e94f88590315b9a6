// The whole game in a window: the tour scripts (tests/desktop/tour/) visit every scene and
// state, and each picture they take is checked the way a person would look at it — the scene
// is drawn, the widgets that should show are where their rectangles say, a dialog dims what
// lies behind it, the first-person view sits in its corner, the win bursts. The pictures stay
// in the build folder (tests/desktop/tour-shots/) for a human to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "app/runner_options.h"
#include "desktop_test_window.h"
#include "match/match_config.h"
#include "platform/desktop/desktop_game.h"
#include "platform/desktop/desktop_presenter.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/widgets.h"

namespace cornered::testing {
namespace {

// What one picture must show, looked up by its file name. The scene's name is compared for each
// picture; a list, layer or function left empty skips its check.
struct ShotCheck {
    std::string scene;
    // Widgets that must be drawn inside their rectangles.
    std::vector<std::string> widgets;
    // A dialog's dimming layer, whose absence must brighten the screen round its box.
    std::string dimmingLayer;
    // Objects whose drawing must change the picture (the inset camera, bursts, 3D labels).
    std::vector<std::string> drawnObjects;
    // Runs last and gets the live engine besides the picture, so it can also check state that
    // pixels do not tell, such as a slider's value.
    std::function<void(Engine&, const FramePixels&)> extra;
};

std::filesystem::path ShotFolder() {
    const char* folder = std::getenv("CORNERED_TEST_OUTPUT");
    return std::filesystem::path(folder != nullptr ? folder : ".") / "tour-shots";
}

// The smallest region holding every pixel that differs between the frames.
Region Difference(const FramePixels& a, const FramePixels& b) {
    // The bounds start inside out, so frames without a difference give an empty region. Channel
    // differences are summed: a total of 30 counts as equal, 31 does not.
    int x0 = a.width, y0 = a.height, x1 = -1, y1 = -1;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const Rgb p = PixelAt(a, x, y), q = PixelAt(b, x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) <= 30) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    return x1 < 0 ? Region{} : Region{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The smallest rectangle round both, with any gap between them included: (0, 0, 10, 10) and (20,
// 5, 10, 10) give (0, 0, 30, 15).
CanvasRect Union(const CanvasRect& a, const CanvasRect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Where a widget may draw: its rectangle, its shown children's, and an open drop-down's list
// (with its shadow).
CanvasRect DrawnArea(const Canvas& canvas, const SceneObject& widget) {
    // Works in canvas units, not pixels, and calls itself for children, so grandchildren count
    // too. Hidden children and those without a rectangle are passed over.
    CanvasRect area = canvas.RectOf(widget);
    for (const SceneObject* child : widget.Children()) {
        if (child->ActiveSelf() && child->GetComponent<RectTransform>() != nullptr)
            area = Union(area, DrawnArea(canvas, *child));
    }
    const Dropdown* dropdown = widget.GetComponent<Dropdown>();
    if (dropdown != nullptr && dropdown->IsExpanded() && !dropdown->options.empty()) {
        // The options lie in a row of rectangles, so joining the widget with the last option takes
        // in those between. The list must not be empty, or the index would be -1.
        CanvasRect list = Union(area, canvas.OptionRect(*dropdown, static_cast<int>(dropdown->options.size()) - 1));
        // 8 units are added on each side, which is why the width and height grow by 16.
        area = {list.x - 8.0f, list.y - 8.0f, list.width + 16.0f, list.height + 16.0f};
    }
    return area;
}

// The countdown's stage that shows now.
std::string CountdownStage(Engine& engine) {
    // Find passes over inactive objects, so the first name it finds is the stage on show. The
    // result is empty when no stage shows, and the caller has to check for that.
    for (const char* stage : {"GoalText", "TwoText", "OneText", "GoText"}) {
        if (engine.CurrentScene()->Find(stage) != nullptr) return stage;
    }
    return "";
}

// Counts over all objects because many can share one name, as the segments of the escaper's path
// do. An object under a hidden parent is not counted.
int ActiveNamed(Engine& engine, const std::string& name) {
    int count = 0;
    for (const auto& object : engine.CurrentScene()->Objects())
        count += object->Name() == name && object->ActiveInHierarchy() ? 1 : 0;
    return count;
}

// Holds one window for several scripts and the names of the expected pictures taken so far. The
// names add up over the calls to Play, so the test can ask at the end whether any check went
// unused.
class Tour {
public:
    Tour() {
        WindowOptions window;
        window.width = 1280;
        window.height = 720;
        window.title = "Cornered tour";
        std::string error;
        presenter = DesktopPresenter::Open(window, CORNERED_BUILD_RESOURCES, error);
        // Throws because GoogleTest's fatal assertions cannot be used in a constructor; a tour
        // without a window could do nothing useful.
        if (!presenter) throw std::runtime_error("no window: " + error);
        std::filesystem::create_directories(ShotFolder());
    }

    // Plays a script of the tour; every shot it takes is checked against `checks`.
    int Play(const std::string& script, RunnerOptions options, const std::map<std::string, ShotCheck>& checks) {
        // The headless runner plays the script, and the hooks set below connect it to the real
        // window. The options are taken by value, so the caller's copy stays as it was.
        options.headless = true;
        options.script = std::filesystem::path(CORNERED_TOUR_SCRIPTS) / script;
        // The same seed for each script, so that random choices do not change the pictures from
        // run to run.
        options.seed = 3;
        RunnerWindow window;
        // The framebuffer's size is used instead of the requested 1280 by 720, because on a scaled
        // display the two can differ.
        window.width = presenter->Window().FramebufferWidth();
        window.height = presenter->Window().FramebufferHeight();
        window.afterFrame = ShowFrames(*presenter);
        // The function refers to checks and to this object, which is fine because it is called
        // only while RunHeadless runs below.
        window.takeShot = [&](Engine& engine, const std::string& file) {
            const FramePixels frame = presenter->CaptureFrame(engine);
            // Saved before it is checked, so a picture that fails its check is still there to look
            // at. A failed write is reported to the runner by returning false.
            if (!WritePng(ShotFolder() / file, frame)) return false;
            const auto check = checks.find(file);
            if (check == checks.end()) {
                // A picture without a check fails the test but lets the tour go on, so one run can
                // show several problems.
                ADD_FAILURE() << "the tour took " << file << ", which no check expects";
            } else {
                // A fatal assertion inside Check leaves only Check, so the picture still counts as
                // taken.
                Check(engine, frame, file, check->second);
                taken.insert(file);
            }
            return true;
        };
        return RunHeadless(options, &window);
    }

    const std::set<std::string>& Taken() const { return taken; }

private:
    SceneObject& Find(Engine& engine, const std::string& name) {
        // Inactive objects are found too. A missing one throws, since a function that returns a
        // reference has no empty answer to give.
        SceneObject* object = engine.CurrentScene()->FindIncludingInactive(name);
        if (object == nullptr) throw std::runtime_error("no object " + name);
        return *object;
    }

    // The picture with one object hidden, drawn from the same moment.
    FramePixels Without(Engine& engine, const std::string& name) {
        SceneObject& object = Find(engine, name);
        // Hidden only for the one capture and then switched on again, so the next check sees the
        // scene as before. An object that was off to begin with would be left on, so call this for
        // shown objects.
        object.SetActive(false);
        FramePixels frame = presenter->CaptureFrame(engine);
        object.SetActive(true);
        return frame;
    }

public:
    // Runs inside the tour, between two frames of the script, so it has to leave the scene as it
    // found it. The trace adds the file's name to each failure reported from here.
    void Check(Engine& engine, const FramePixels& frame, const std::string& file, const ShotCheck& check) {
        SCOPED_TRACE(file);
        ASSERT_NE(engine.CurrentScene(), nullptr);
        EXPECT_EQ(engine.CurrentScene()->Name(), check.scene);
        EXPECT_GT(DistinctColours(frame, Whole(frame)), 40) << "the scene is drawn, not blank or one colour";
        CheckWidgets(engine, frame, check.widgets);
        CheckRest(engine, frame, check);
    }

    // Each widget is hidden in turn, and what changes in the picture is taken as its drawing. Also
    // called by the countdown's own check, whose widget is known only when the picture is taken.
    void CheckWidgets(Engine& engine, const FramePixels& frame, const std::vector<std::string>& widgets) {
        const Canvas& canvas = engine.GetCanvas();
        for (const std::string& name : widgets) {
            SCOPED_TRACE(name);
            SceneObject& widget = Find(engine, name);
            // Has to hold before the comparison, which hides the widget and then switches it on.
            ASSERT_TRUE(widget.ActiveInHierarchy()) << "the widget shows";
            const CanvasRect r = DrawnArea(canvas, widget);
            // Turns canvas units into pixels: at a scale of 0.5, a left edge at 100 is expected at
            // pixel 50, and with the slack the drawing may start at 46.
            const float s = canvas.Scale();
            const Region drawn = Difference(frame, Without(engine, name));
            ASSERT_GT(drawn.width, 0) << "the widget is drawn";
            constexpr int SLACK = 4;
            EXPECT_GE(drawn.x, static_cast<int>(r.x * s) - SLACK);
            EXPECT_GE(drawn.y, static_cast<int>(r.y * s) - SLACK);
            EXPECT_LE(drawn.x + drawn.width, static_cast<int>((r.x + r.width) * s) + SLACK);
            EXPECT_LE(drawn.y + drawn.height, static_cast<int>((r.y + r.height) * s) + SLACK);
            // Text may be much smaller than the rectangle it is given, so only buttons and panels
            // must fill at least 60 percent of theirs each way.
            if (widget.GetComponent<Button>() != nullptr || widget.GetComponent<Panel>() != nullptr) {
                EXPECT_GE(drawn.width, static_cast<int>(r.width * s * 0.6f)) << "a button or panel fills its rectangle";
                EXPECT_GE(drawn.height, static_cast<int>(r.height * s * 0.6f));
            }
        }
    }

    void CheckRest(Engine& engine, const FramePixels& frame, const ShotCheck& check) {
        if (!check.dimmingLayer.empty()) {
            // Round the edges of the screen, outside any dialog box.
            const int band = frame.height / 8;
            // The bottom and top eighths of the frame: at 720 pixels high, rows 0 to 89 and 630 to
            // 719.
            const std::vector<Region> edges = {{0, 0, frame.width, band}, {0, frame.height - band, frame.width, band}};
            const FramePixels undimmed = Without(engine, check.dimmingLayer);
            for (const Region& edge : edges) {
                // The layer must take away more than 35 percent of the light: a strip with a mean
                // of 100 without it has to be below 65 with it.
                EXPECT_LT(MeanLuminance(frame, edge), 0.65 * MeanLuminance(undimmed, edge))
                    << "the dialog dims the screen";
            }
        }
        for (const std::string& name : check.drawnObjects) {
            // A change more than 8 pixels wide is asked for, so a few stray pixels do not pass for
            // the object.
            EXPECT_GT(Difference(frame, Without(engine, name)).width, 8) << name << " is drawn";
        }
        // A std::function that was given nothing tests false; calling it would throw.
        if (check.extra) check.extra(engine, frame);
    }

private:
    std::unique_ptr<DesktopPresenter> presenter;
    std::set<std::string> taken;
};

std::filesystem::path FreshFolder(const std::string& name) {
    const std::filesystem::path folder =
        std::filesystem::path(std::getenv("CORNERED_TEST_OUTPUT") ? std::getenv("CORNERED_TEST_OUTPUT") : ".") /
        "tour-data" / name;
    // Whatever an earlier run left is deleted, so old saves cannot change this one. remove_all
    // takes away symbolic links without following them, which matters because one of these folders
    // is filled with links to the real resources.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// How much of a region shows the level labels' yellow.
double YellowShare(const FramePixels& frame, const Region& region) {
    long yellow = 0, count = 0;
    for (int y = region.y; y < region.y + region.height; ++y) {
        for (int x = region.x; x < region.x + region.width; ++x) {
            const Rgb p = PixelAt(frame, x, y);
            ++count;
            // Strong red, fair green and little blue. Grey cannot match, since its channels are
            // nearly equal and red above 190 would bring blue above 110.
            if (p.r > 190 && p.g > 120 && p.b < 110) ++yellow;
        }
    }
    // An empty region gives 0 instead of dividing by zero.
    return count == 0 ? 0.0 : static_cast<double>(yellow) / static_cast<double>(count);
}

TEST(Tour, EverySceneAndStateLooksRight) {
    Tour tour;
    Tour* tourChecks = &tour;
    // The middle half of the screen each way: from (320, 180), 640 wide and 360 high.
    const Region middle{1280 / 4, 720 / 4, 1280 / 2, 720 / 2};
    // The keys must match the file names the scripts use. Each entry lists the scene, the widgets,
    // the dimming layer, the other drawn objects and the extra check, in that order.
    const std::map<std::string, ShotCheck> checks = {
        {"main-menu-consent.png",
         {"MainMenuScene", {"UserConsentOkButton", "UserConsentDialogBox"}, "UserConsentDialog", {}, {}}},
        {"main-menu-rate-us.png",
         {"MainMenuScene", {"RateUsButton", "LaterButton", "RateUsDialogBox"}, "RateUsDialog", {}, {}}},
        {"main-menu-demo-chase.png",
         {"MainMenuScene",
          {"PlayButton", "LevelsButton", "OptionsButton", "QuitButton", "GameTitle"},
          "",
          {"DemoChaser", "DemoEscaper", "Floor"},
          {}}},
        {"main-menu-quit-dialog.png",
         {"MainMenuScene", {"YesButton", "NoButton", "BackButtonDialogBox"}, "BackButtonDialog", {}, {}}},
        {"levels-unlocked.png",
         {"LevelsScene",
          {"LevelsHint"},
          "",
          {},
          [&](Engine&, const FramePixels& f) {
              EXPECT_GT(YellowShare(f, middle), 0.05) << "the unlocked level's label is yellow";
          }}},
        {"levels-locked.png",
         {"LevelsScene",
          {"LevelsHint"},
          "",
          {},
          [&](Engine&, const FramePixels& f) {
              // A narrower band than for the unlocked level, the middle third of the height, of
              // which less than one pixel in a hundred may be yellow.
              EXPECT_LT(YellowShare(f, {1280 / 4, 720 / 3, 1280 / 2, 720 / 3}), 0.01)
                  << "a locked level's label is grey";
          }}},
        {"options-drop-down-open.png",
         {"OptionsScene",
          {"NavigationControlsDropDown", "ChaserCharacterDropDown"},
          "",
          {},
          [&](Engine& engine, const FramePixels& f) {
              // The open list lies over the widgets below it: closing it changes its rows.
              auto* dropdown = engine.CurrentScene()->Find("NavigationControlsDropDown")->GetComponent<Dropdown>();
              ASSERT_TRUE(dropdown->IsExpanded());
              const Canvas& canvas = engine.GetCanvas();
              // Options count from 0, so this is the second row of the list. Its rectangle is in
              // canvas units and is scaled to pixels below.
              const CanvasRect row = canvas.OptionRect(*dropdown, 1);
              const float s = canvas.Scale();
              const Region rowPixels{static_cast<int>(row.x * s), static_cast<int>(row.y * s),
                                     static_cast<int>(row.width * s), static_cast<int>(row.height * s)};
              EXPECT_GT(ShareAbove(f, rowPixels, 200), 0.02) << "the option's text is written in the list";
          }}},
        {"chase-tutorial.png",
         {"ChaseScene_Level1",
          {"NavControlsEducationText", "SkipNavControlsEducationButton", "SplitRightButton"},
          "",
          {"Chaser"},
          {}}},
        {"chase-countdown.png",
         {"ChaseScene_Level1",
          {},
          "",
          {},
          [&](Engine& engine, const FramePixels& f) {
              // Which stage shows depends on the moment of the picture, so the name is looked up
              // here instead of being listed among the widgets.
              const std::string stage = CountdownStage(engine);
              ASSERT_FALSE(stage.empty()) << "a countdown stage shows";
              tourChecks->CheckWidgets(engine, f, {stage});
          }}},
        {"chase-play-path-first-person.png",
         {"ChaseScene_Level1",
          {"SplitRightButton", "ChaseTimeText", "NavControlsEducationText"},
          "",
          {"FirstPersonCamera", "Chaser", "Escaper"},
          [&](Engine& engine, const FramePixels&) {
              EXPECT_GT(ActiveNamed(engine, "EscaperPathSegment"), 3) << "the escaper's path is highlighted";
          }}},
        {"chase-back-dialog.png",
         {"ChaseScene_Level1", {"YesButton", "NoButton", "BackDialogBox"}, "BackButtonDialog", {}, {}}},
        {"chase-won-effect.png", {"ChaseScene_Level1", {"YouWonText"}, "", {"WinEffect0"}, {}}},
        {"chase-won-circling-camera.png",
         {"ChaseScene_Level1",
          {"YouWonText"},
          "",
          {},
          [&](Engine& engine, const FramePixels&) {
              const Vec3 eye = engine.CurrentScene()->Find("MainCamera")->Position();
              // The camera's starting place is x = 0, z = -30. The distances along both axes are
              // added: at (3, -27) the sum is 6, which is enough.
              EXPECT_GT(std::abs(eye.x) + std::abs(eye.z + 30.0f), 5.0f)
                  << "the camera has left its place to circle the board";
              EXPECT_EQ(engine.CurrentScene()->Find("Controls"), nullptr) << "the controls are hidden while it circles";
          }}},
        {"chase-speed-up.png",
         {"ChaseScene_Level1", {"SpeedUpButton", "SpeedControlsStatus", "SlowDownButton"}, "", {}, {}}},
        {"chase-options-panel.png",
         {"ChaseScene_Level1", {"CollapsablePanel", "PathHighlightingCheckBox", "CollapsedButton"}, "", {}, {}}},
        {"chase-lost.png", {"ChaseScene_Level1", {"YouLostText", "PlayAgainButton", "MainMenuButton"}, "", {}, {}}},
        {"chase-no-internet.png", {"ChaseScene_Level2", {"NoInternetConnectionDialog", "NoInternetTitle"}, "", {}, {}}},
        {"chase-loading-map.png",
         {"ChaseScene_Level1",
          {"LoadingBar", "LoadingText"},
          "",
          {},
          [&](Engine& engine, const FramePixels&) {
              const auto* bar = engine.CurrentScene()->Find("LoadingBar")->GetComponent<Slider>();
              // The picture must catch the work half done: a bar at 0 has not started, and one at
              // 1 is already full.
              EXPECT_GT(bar->NormalizedValue(), 0.0f) << "the bar has moved";
              EXPECT_LT(bar->NormalizedValue(), 1.0f);
          }}},
    };

    // The main tour: six levels unlocked, level 1 selected, nothing agreed to yet.
    RunnerOptions main;
    main.dataDir = FreshFolder("main");
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the game reads it.
    std::ofstream(*main.dataDir / "settings.json")
        << R"({"version":1,"ints":{"maxUnlockedLevel":6,"selectedLevel":1},"floats":{},"strings":{}})";
    main.scene = "MainMenuScene";
    // Switched off so that the run does not depend on the machine's network.
    main.connectivityCheck = ConnectivityCheck::Never;
    EXPECT_EQ(tour.Play("tour.script", main, checks), 0);

    // A level held by the connectivity check with no network.
    RunnerOptions offline;
    offline.dataDir = FreshFolder("offline");
    offline.level = 2;
    // Forces the check, without which the level would start and the dialog in the expected picture
    // would not appear.
    offline.connectivityCheck = ConnectivityCheck::Always;
    EXPECT_EQ(tour.Play("offline.script", offline, checks), 0);

    // A board without its shipped best-move map: a resource folder with everything else.
    const std::filesystem::path resources = FreshFolder("resources-without-map");
    for (const auto& entry : std::filesystem::directory_iterator(CORNERED_BUILD_RESOURCES)) {
        if (entry.path().filename() == "best_move_map_level1.txt") continue;
        // Links instead of copies. The build folder's path has to be absolute, because a relative
        // link target is resolved from the folder that holds the link.
        std::filesystem::create_symlink(entry.path(), resources / entry.path().filename());
    }
    RunnerOptions computed;
    computed.dataDir = FreshFolder("computed");
    computed.level = 1;
    computed.resources = resources;
    computed.connectivityCheck = ConnectivityCheck::Never;
    EXPECT_EQ(tour.Play("computed_map.script", computed, checks), 0);

    // Finds checks that were never used: if a script stopped taking a picture, its check would
    // otherwise drop out unnoticed.
    for (const auto& [file, check] : checks) EXPECT_EQ(tour.Taken().count(file), 1u) << file << " was never taken";
}

}  // namespace
}  // namespace cornered::testing
