/*
 * Pins down the order in which the engine runs a scene: starts before updates, what activation,
 * cloning and scene loads change and when, and how input, time and randomness behave across
 * frames. Most tests build a small scene in a HeadlessSession, step it with RunFrames and compare
 * a shared journal, to which JournalBehaviour adds a line for each Start and Update. Since the
 * journal is compared as a whole, an extra, missing or reordered step fails the test. Hooks on the
 * behaviour let a test load a scene or clone an object from inside a step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "test_scene.h"

namespace cornered {
namespace {

using testing::LoadBuiltScene;
using testing::OptionsWithResources;

// Writes "<name>.Start" and "<name>.Update" into a shared journal.
class JournalBehaviour : public ClonableComponent<JournalBehaviour, Behaviour> {
public:
    // The journal is borrowed, not owned. The tests declare it after the session, so it is
    // destroyed first; a destructor here that wrote to it would touch a dead vector.
    JournalBehaviour(std::vector<std::string>* journalLines, std::string label)
        : journal(journalLines), name(std::move(label)) {}
    void Start() override {
        // The line is written before the hook runs, so it comes ahead of whatever the hook causes,
        // and a hook may rewrite it through journal.back().
        journal->push_back(name + ".Start");
        if (onStart) onStart();
    }
    void Update() override {
        journal->push_back(name + ".Update");
        if (onUpdate) onUpdate();
    }
    std::vector<std::string>* journal = nullptr;
    std::string name;
    // Optional hooks, skipped while empty. They run inside the engine's own step, which is how the
    // tests make changes in the middle of a frame.
    std::function<void()> onStart;
    std::function<void()> onUpdate;
};

TEST(FrameLoop, EverySetUpOfASceneRunsBeforeAnyUpdate) {
    HeadlessSession session(OptionsWithResources());
    std::vector<std::string> journal;
    LoadBuiltScene(session, "Chase", [&](Scene& scene) {
        for (const char* name : {"A", "B", "C"}) {
            scene.CreateObject(name).AddComponent<JournalBehaviour>(&journal, name);
        }
    });
    session.RunFrames(2);
    // Two frames give nine lines: three starts, then three updates per frame, in the order the
    // objects were created.
    const std::vector<std::string> expected = {"A.Start",  "B.Start",  "C.Start",  "A.Update", "B.Update",
                                               "C.Update", "A.Update", "B.Update", "C.Update"};
    EXPECT_EQ(journal, expected);
}

TEST(FrameLoop, InactiveObjectsGetNoStepsUntilActivated) {
    HeadlessSession session(OptionsWithResources());
    std::vector<std::string> journal;
    SceneObject* dialog = nullptr;
    LoadBuiltScene(session, "Menu", [&](Scene& scene) {
        dialog = &scene.CreateObject("Dialog");
        scene.CreateObject("Button", dialog).AddComponent<JournalBehaviour>(&journal, "Button");
        // Only the parent is switched off; the button's own state is never touched, so its silence
        // comes from the hierarchy.
        dialog->SetActive(false);
    });
    session.RunFrames(3);
    EXPECT_TRUE(journal.empty()) << "a child of an inactive parent is inactive in the hierarchy";

    dialog->SetActive(true);
    session.RunFrames(1);
    // The frame after activation runs both Start and Update, so the start was put off, not lost.
    EXPECT_EQ(journal, (std::vector<std::string>{"Button.Start", "Button.Update"}));

    dialog->SetActive(false);
    session.RunFrames(2);
    EXPECT_EQ(journal.size(), 2u);
}

TEST(FrameLoop, SceneLoadRequestedDuringAFrameTakesEffectAfterIt) {
    HeadlessSession session(OptionsWithResources());
    std::vector<std::string> journal;
    // A scene builder returns an empty string when it succeeds; other text is the reason it
    // failed, as with "Broken" further down.
    session.GetEngine().RegisterScene("Next", [&](Scene& scene) {
        scene.CreateObject("N").AddComponent<JournalBehaviour>(&journal, "N");
        return std::string();
    });
    LoadBuiltScene(session, "First", [&](Scene& scene) {
        auto& first = scene.CreateObject("A").AddComponent<JournalBehaviour>(&journal, "A");
        // The request comes from the first of two objects, so B's update shows whether the rest of
        // the frame still runs in the old scene.
        first.onUpdate = [&session] { session.GetEngine().LoadScene("Next"); };
        scene.CreateObject("B").AddComponent<JournalBehaviour>(&journal, "B");
    });

    session.RunFrames(1);
    // B still runs in the frame of the request; the new scene exists but has not started.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.Start", "B.Start", "A.Update", "B.Update"}));
    EXPECT_EQ(session.CurrentScene().Name(), "Next");
    // So the web build does not draw it yet: it stands as built.
    EXPECT_FALSE(session.CurrentScene().HasRunFrame());

    session.RunFrames(1);
    EXPECT_EQ(journal.back(), "N.Update");
    EXPECT_TRUE(session.CurrentScene().HasRunFrame());
}

// The back key that left a scene is no back action in the next one; an arrow held through
// the load is still held there.
TEST(FrameLoop, ABackKeyHeldWhenASceneLoadsIsUpInItUntilReleasedAnArrowIsHeld) {
    HeadlessSession session(OptionsWithResources());
    std::vector<std::string> journal;
    session.GetEngine().RegisterScene("Next", [&](Scene& scene) {
        auto& next = scene.CreateObject("N").AddComponent<JournalBehaviour>(&journal, "N");
        next.onUpdate = [&session, &journal] {
            const Input& input = session.GetEngine().GetInput();
            // Replaces the "N.Update" line just added with the key state seen in that frame, so
            // the journal holds one state per frame. GetKeyDown adds " down" only in the frame in
            // which the press begins.
            journal.back() = std::string(input.GetKey(Key::Escape) ? "held" : "up") +
                             (input.GetKeyDown(Key::Escape) ? " down" : "") + (input.GetKey(Key::Left) ? " left" : "");
        };
        return std::string();
    });
    LoadBuiltScene(session, "First", [&](Scene& scene) {
        auto& first = scene.CreateObject("A").AddComponent<JournalBehaviour>(&journal, "A");
        first.onUpdate = [&session] {
            if (session.GetEngine().GetInput().GetKey(Key::Escape)) session.GetEngine().LoadScene("Next");
        };
    });

    // The press that leaves the first scene, held a few frames as any real key press is.
    session.SetKey(Key::Escape, true);
    session.SetKey(Key::Left, true);
    session.RunFrames(1);
    ASSERT_EQ(session.CurrentScene().Name(), "Next");
    session.RunFrames(3);
    // The keys are let go one at a time. The first "up" without "left" is a frame in which Escape
    // is still physically held, yet the new scene goes on seeing it as up.
    session.SetKey(Key::Left, false);
    session.RunFrames(1);
    session.SetKey(Key::Escape, false);
    session.RunFrames(1);
    // Pressed again in this scene: it counts, and stays held while held.
    session.SetKey(Key::Escape, true);
    session.SetKey(Key::Left, true);
    session.RunFrames(2);
    // Three "up left" lines come from the frames with both keys held, two "up" lines from the two
    // releases. The new press then gives "held down left" once and "held left" after it.
    const std::vector<std::string> expected = {"A.Start", "A.Update", "N.Start", "up left",        "up left",
                                               "up left", "up",       "up",      "held down left", "held left"};
    EXPECT_EQ(journal, expected);
}

TEST(FrameLoop, AnUnknownOrFailingSceneKeepsTheCurrentOneAndReports) {
    HeadlessSession session(OptionsWithResources());
    LoadBuiltScene(session, "Menu");
    std::vector<std::string> failures;
    session.GetEngine().SetSceneLoadFailureHandler([&](const std::string& message) { failures.push_back(message); });
    // This scene is known but its builder fails, while "Nowhere" was never registered. Both ways
    // of failing have to reach the handler and the log, once each.
    session.GetEngine().RegisterScene(
        "Broken", [](Scene&) { return std::string("layout2.json: key \"obstacles\" is not a list"); });

    ScopedLogCapture log;
    session.LoadScene("Nowhere");
    session.LoadScene("Broken");
    // An ASSERT, because the next lines index into the list and must not run if a report is
    // missing.
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_NE(failures[0].find("Nowhere"), std::string::npos);
    EXPECT_NE(failures[1].find("obstacles"), std::string::npos);
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(session.CurrentScene().Name(), "Menu") << "an unknown scene never replaces the current one";
}

TEST(FrameLoop, ClonesCopyTheTreeAndStartAtTheNextFrame) {
    HeadlessSession session(OptionsWithResources());
    std::vector<std::string> journal;
    SceneObject* segmentTemplate = nullptr;
    LoadBuiltScene(session, "Chase", [&](Scene& scene) {
        segmentTemplate = &scene.CreateObject("Segment");
        segmentTemplate->SetLocalPosition({1, 2, 3});
        segmentTemplate->SetLocalScale({2, 1, 2});
        scene.CreateObject("Glow", segmentTemplate);
        segmentTemplate->SetActive(false);
        auto& spawner = scene.CreateObject("Spawner").AddComponent<JournalBehaviour>(&journal, "Spawner");
        spawner.onUpdate = [&scene, &spawner, &journal, segmentTemplate] {
            // Stops the spawner once the scene holds more than four objects; without a limit,
            // every update would add another clone.
            if (scene.Objects().size() > 4) return;
            SceneObject& clone = scene.Clone(*segmentTemplate);
            // Find skips inactive objects, so the clone has to be switched on to be found below.
            // The template has the same name but stays off, which keeps the lookup unambiguous.
            clone.SetActive(true);
            clone.AddComponent<JournalBehaviour>(&journal, "Clone");
            (void)spawner;
        };
    });

    session.RunFrames(1);
    SceneObject* clone = session.CurrentScene().Find("Segment");
    ASSERT_NE(clone, nullptr) << "the clone is active, the template is not";
    EXPECT_NE(clone, segmentTemplate);
    EXPECT_EQ(clone->Position(), Vec3(1, 2, 3));
    EXPECT_EQ(clone->LocalScale(), Vec3(2, 1, 2));
    // The child is copied along with its parent, and the template keeps its own single child, so
    // the clone did not take it over.
    ASSERT_EQ(clone->Children().size(), 1u);
    EXPECT_EQ(clone->Children()[0]->Name(), "Glow");
    EXPECT_EQ(segmentTemplate->Children().size(), 1u);
    EXPECT_EQ(journal, (std::vector<std::string>{"Spawner.Start", "Spawner.Update"}))
        << "a clone made during a frame takes part from the next frame on";

    session.RunFrames(1);
    // The clone's Start comes before the spawner's update although the spawner is older: pending
    // starts run ahead of all updates in a frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"Spawner.Start", "Spawner.Update", "Clone.Start", "Spawner.Update",
                                                 "Clone.Update"}));
}

TEST(FrameLoop, AnObjectClonedDuringAStartStartsAtTheNextFrame) {
    HeadlessSession session(OptionsWithResources());
    std::vector<std::string> journal;
    LoadBuiltScene(session, "Chase", [&](Scene& scene) {
        SceneObject* shotTemplate = &scene.CreateObject("Shot");
        shotTemplate->AddComponent<JournalBehaviour>(&journal, "Shot");
        shotTemplate->SetActive(false);
        auto& spawner = scene.CreateObject("Spawner").AddComponent<JournalBehaviour>(&journal, "Spawner");
        // Here the clone is made while starts are still running, the moment when it could most
        // easily slip into the same frame.
        spawner.onStart = [&scene, shotTemplate] { scene.Clone(*shotTemplate).SetActive(true); };
    });

    session.RunFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Spawner.Start", "Spawner.Update"}))
        << "the clone neither starts nor updates in the frame that made it";
    session.RunFrames(1);
    // The template stays inactive and writes nothing. The "Shot" lines come from the clone, which
    // carries over the template's label and journal pointer.
    EXPECT_EQ(journal, (std::vector<std::string>{"Spawner.Start", "Spawner.Update", "Shot.Start", "Spawner.Update",
                                                 "Shot.Update"}));
}

TEST(FrameLoop, FindSeesOnlyActiveObjects) {
    HeadlessSession session(OptionsWithResources());
    LoadBuiltScene(session, "Chase", [](Scene& scene) {
        SceneObject& dialog = scene.CreateObject("BackDialog");
        scene.CreateObject("YesButton", &dialog);
        dialog.SetActive(false);
    });
    Scene& scene = session.CurrentScene();
    EXPECT_EQ(scene.Find("YesButton"), nullptr);
    EXPECT_NE(scene.FindIncludingInactive("YesButton"), nullptr);
    scene.FindIncludingInactive("BackDialog")->SetActive(true);
    // No frame runs between activating the parent and this lookup, so the change has to count at
    // once, for children as well.
    EXPECT_NE(scene.Find("YesButton"), nullptr);
}

TEST(FrameLoop, ClockKeepsRealTimeAndCapsFrameTime) {
    HeadlessSession session(OptionsWithResources());
    LoadBuiltScene(session, "Chase");
    session.SetFrameTime(0.25);
    session.RunFrames(2);
    const Clock& clock = session.GetEngine().GetClock();
    // Real time adds up the full frames, 2 x 0.25 = 0.5, while the frame time handed to the game
    // is cut to the maximum.
    EXPECT_FLOAT_EQ(clock.RealTime(), 0.5f);
    EXPECT_FLOAT_EQ(clock.FrameTime(), Clock::MAX_FRAME_TIME) << "a stall must not move characters further";
    session.SetFrameTime(0.02);
    session.Wait(1.0);
    // 0.5 plus the second waited makes 1.5. The tolerance is just over one frame of 0.02, so Wait
    // may end one frame early or late.
    EXPECT_NEAR(clock.RealTime(), 1.5f, 0.021f);
    EXPECT_FLOAT_EQ(clock.FrameTime(), 0.02f);
}

TEST(FrameLoop, SeededRandomnessRepeatsAndStaysInRange) {
    auto draws = [](uint64_t seed) {
        HeadlessOptions options;
        options.seed = seed;
        HeadlessSession session(std::move(options));
        // Two generators from one session, always taken in the same order, so the comparison also
        // covers how the seed is passed on to each.
        Random first = session.GetEngine().NewRandom();
        Random second = session.GetEngine().NewRandom();
        std::vector<int> values;
        for (int i = 0; i < 50; ++i) values.push_back(first.Range(35, 41));
        for (int i = 0; i < 50; ++i) values.push_back(second.Range(0, 4));
        return values;
    };
    const std::vector<int> a = draws(7);
    EXPECT_EQ(a, draws(7));
    // Both seeds are fixed, so this gives the same result on every run and cannot fail by chance.
    EXPECT_NE(a, draws(8));
    for (size_t i = 0; i < a.size(); ++i) {
        if (i < 50) {
            // The upper bound is excluded: Range(35, 41) gives 35 to 40, and Range(0, 4) gives 0
            // to 3. The first 50 values are from the first generator, the rest from the second.
            EXPECT_TRUE(a[i] >= 35 && a[i] < 41);
        } else {
            EXPECT_TRUE(a[i] >= 0 && a[i] < 4);
        }
    }
    Random random(1);
    EXPECT_EQ(random.Range(5, 5), 5) << "an empty range answers its minimum";
}

}  // namespace
}  // namespace cornered
