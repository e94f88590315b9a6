// Plays the game without a window: a virtual clock with a frame time the caller sets,
// scripted input and a virtual screen. Its helpers read like a player's session:
//
//   HeadlessSession session(options);
//   session.LoadScene("Menu");
//   session.Click("StartButton");
//   session.HoldKey(Key::Left, 2.0);
//   EXPECT_EQ(session.LabelText("Message"), "Well done!");
//
// Widget helpers touch the centre of the named widget, so a widget covered by a dialog or
// made non-interactable ignores the click as it would for a player. Touch helpers use
// finger 0 unless given another: a finger stays down, holding still, until it is released.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/headless/headless_services.h"
#include "platform/widgets/rect_transform.h"

namespace cornered {

struct HeadlessOptions {
    // Settings file; none keeps settings in memory only.
    std::optional<std::filesystem::path> settingsFile;
    // A store made by the caller (for example one it has read or filled); replaces settingsFile.
    std::unique_ptr<SettingsStore> settings;
    std::filesystem::path resourceFolder;
    // Where the resource loader keeps what the game builds (see ResourceLoader); none by default.
    std::optional<std::filesystem::path> cacheFolder;
    std::optional<uint64_t> seed;
    int screenWidth = 1920;
    int screenHeight = 1080;
    double frameTime = 1.0 / 60.0;
    // The app's identity as the system reports it (the store page names it).
    std::string packageIdentifier;
    // Replaces the scripted HTTP client (a real one, for tests against a local server).
    std::unique_ptr<HttpClient> http;
    // Gets every event besides the recording client (a real one, for the headless runner).
    std::unique_ptr<AnalyticsClient> analytics;
    // Runs after every frame with the frame's duration: a window shows the frame there.
    std::function<void(Engine&, double frameSeconds)> afterFrame;
};

class HeadlessSession {
public:
    explicit HeadlessSession(HeadlessOptions options);

    Engine& GetEngine() { return *engine; }
    Scene& CurrentScene();
    HeadlessSystem& System() { return *system; }
    RecordingAnalyticsClient& Analytics() { return *analytics; }
    // The scripted HTTP client, or null when a real one was given.
    ScriptedHttpClient* ScriptedHttp() { return scriptedHttp; }

    void SetFrameTime(double seconds) { frameTime = seconds; }
    double FrameTime() const { return frameTime; }

    // Loads a scene between frames and runs nothing.
    void LoadScene(std::string_view name);
    // Runs frames with the current input.
    void RunFrames(int count);
    // Runs frames until at least `seconds` of virtual time have passed.
    void Wait(double seconds);

    // Widgets by name. The object must be active and, for the calls that need one, of its
    // kind of widget; the calls throw otherwise, with WidgetProblem's words.
    enum class WidgetKind { Any, Slider, Toggle, Dropdown, Label };
    // Why a call on the widget `name` cannot be made, or nothing: no scene is loaded, no
    // active object has that name, it is not that kind of widget, or the drop-down has no
    // option `option`. For callers that must not throw.
    std::optional<std::string> WidgetProblem(std::string_view name, WidgetKind kind = WidgetKind::Any, int option = 0);
    void Click(std::string_view name, int fingerId = 0);
    void Press(std::string_view name, int fingerId = 0);
    void Release(std::string_view name, int fingerId = 0);
    void HoldWidget(std::string_view name, double seconds);
    void SetSlider(std::string_view name, float value);
    void SetToggle(std::string_view name, bool on);
    void SelectOption(std::string_view name, int index);
    std::string LabelText(std::string_view name);
    bool IsActive(std::string_view name);

    // The app going to the background (a call, a hidden tab) and coming back, between frames.
    void GoToBackground() { engine->SetInBackground(true); }
    void ComeToForeground() { engine->SetInBackground(false); }

    // Keys and raw touches (pixels, origin bottom left).
    void SetKey(Key key, bool down) { keys[static_cast<size_t>(key)] = down; }
    void HoldKey(Key key, double seconds);
    void TouchScreen(TouchPhase phase, float x, float y, int fingerId = 0);
    void Scroll(float delta);

    // The pixel position of a widget's centre.
    Vec2 ScreenCenterOf(std::string_view name);

private:
    SceneObject& Require(std::string_view name, WidgetKind kind = WidgetKind::Any, int option = 0);
    void LiftFinger(int fingerId);
    void Frame();

    std::unique_ptr<Engine> engine;
    HeadlessSystem* system = nullptr;
    RecordingAnalyticsClient* analytics = nullptr;
    ScriptedHttpClient* scriptedHttp = nullptr;
    double frameTime = 1.0 / 60.0;
    // The app's identity as the system reports it (the store page names it).
    std::string packageIdentifier;
    std::function<void(Engine&, double)> afterFrame;
    std::array<bool, KEY_COUNT> keys{};
    std::vector<cornered::Touch> queuedTouches;
    float queuedScroll = 0.0f;
    struct Finger {
        bool down = false;
        Vec2 position;  // where it last touched
    };
    std::map<int, Finger> fingers;  // by finger id
};

}  // namespace cornered
