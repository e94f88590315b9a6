// The app going to the background and coming back: behaviours hear each change once, the
// scene's sounds hold and play on, and nothing of it waits for a frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/audio_source.h"
#include "test_scene.h"

namespace cornered {
namespace {

using testing::LoadBuiltScene;
using testing::OptionsWithResources;

// Writes "<name>.Start", "<name>.Pause" and "<name>.Resume" into a shared journal.
class PauseJournal : public ClonableComponent<PauseJournal, Behaviour> {
public:
    // The journal belongs to the test and is shared by its behaviours, so the order of calls
    // between them can be read from it.
    PauseJournal(std::vector<std::string>* journalLines, std::string label)
        : journal(journalLines), name(std::move(label)) {}
    void Start() override { journal->push_back(name + ".Start"); }
    void OnAppPause(bool paused) override {
        // The line is written before the hook runs, so it is there whatever the hook asks for.
        journal->push_back(name + (paused ? ".Pause" : ".Resume"));
        if (onAppPause) onAppPause();
    }
    std::vector<std::string>* journal = nullptr;
    std::string name;
    // Runs on pause and on resume alike; left empty, it does nothing.
    std::function<void()> onAppPause;
};

AudioSource& AddSound(Scene& scene, const std::string& name, bool playing) {
    auto& sound = scene.CreateObject(name).AddComponent<AudioSource>();
    sound.clip = name;
    if (playing) sound.Play();
    return sound;
}

TEST(AppPause, StartedBehavioursOfActiveObjectsHearEachChangeOnceAtOnce) {
    HeadlessSession session(OptionsWithResources());
    std::vector<std::string> journal;
    LoadBuiltScene(session, "Chase", [&](Scene& scene) {
        scene.CreateObject("A").AddComponent<PauseJournal>(&journal, "A");
        // Switched off while the scene is built, so it never starts and must not appear in the
        // journal at all.
        scene.CreateObject("Hidden").AddComponent<PauseJournal>(&journal, "Hidden").Owner().SetActive(false);
    });
    // The scene is loaded but no frame has run, so no Start has been called yet.
    session.GoToBackground();
    session.ComeToForeground();
    EXPECT_TRUE(journal.empty()) << "before its set-up a behaviour hears nothing";

    session.RunFrames(1);
    session.GoToBackground();
    // The app is already in the background, so this second call is no change and adds no second
    // "A.Pause".
    session.GoToBackground();
    session.ComeToForeground();
    // No frame runs between the calls and this check, so the behaviours must have been told
    // directly, not at the next frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.Start", "A.Pause", "A.Resume"}));
}

TEST(AppPause, PlayingSoundsHoldInTheBackgroundAndPlayOnWhenTheAppIsBack) {
    HeadlessSession session(OptionsWithResources());
    AudioSource* music = nullptr;
    AudioSource* applause = nullptr;
    LoadBuiltScene(session, "Chase", [&](Scene& scene) {
        music = &AddSound(scene, "Music", true);
        applause = &AddSound(scene, "Applause", false);
    });
    session.RunFrames(1);
    // A position other than 0 tells a pause from a stop: a sound that was stopped and played anew
    // would not answer 12.5.
    music->SetTime(12.5f);

    session.GoToBackground();
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(music->Time(), 12.5f) << "paused, not stopped";
    // Frames that run in the background must neither move the sound on nor wake it.
    session.RunFrames(3);
    session.ComeToForeground();
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->Time(), 12.5f);
    EXPECT_FALSE(applause->IsPlaying()) << "what was silent stays silent";
}

TEST(AppPause, ASceneLoadedInTheBackgroundStartsQuiet) {
    HeadlessSession session(OptionsWithResources());
    AudioSource* music = nullptr;
    // The new scene asks for its music while the app is in the background. The request is held and
    // takes effect on the return, without a second Play.
    session.GetEngine().RegisterScene("Next", [&](Scene& scene) {
        music = &AddSound(scene, "Music", true);
        return std::string();
    });
    LoadBuiltScene(session, "First", [&](Scene& scene) { AddSound(scene, "Old", true); });
    session.RunFrames(1);

    session.GoToBackground();
    session.LoadScene("Next");
    session.RunFrames(1);
    EXPECT_FALSE(music->IsPlaying());
    session.ComeToForeground();
    EXPECT_TRUE(music->IsPlaying());
}

TEST(AppPause, ASceneLoadAskedForOnPauseTakesEffectAfterEveryBehaviourHeardIt) {
    HeadlessSession session(OptionsWithResources());
    std::vector<std::string> journal;
    session.GetEngine().RegisterScene("Menu", [](Scene&) { return std::string(); });
    LoadBuiltScene(session, "Chase", [&](Scene& scene) {
        // A is created first and hears the pause first. If its request replaced the scene at once,
        // B would be gone before it was told.
        scene.CreateObject("A").AddComponent<PauseJournal>(&journal, "A").onAppPause = [&session] {
            session.GetEngine().LoadScene("Menu");
        };
        scene.CreateObject("B").AddComponent<PauseJournal>(&journal, "B");
    });
    session.RunFrames(1);
    // Drops the Start lines, so only the pause is compared.
    journal.clear();

    session.GoToBackground();
    EXPECT_EQ(journal, (std::vector<std::string>{"A.Pause", "B.Pause"}));
    // No frame has run since the request: the load is carried out before GoToBackground returns.
    EXPECT_EQ(session.CurrentScene().Name(), "Menu");
}

}  // namespace
}  // namespace cornered
