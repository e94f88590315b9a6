// A headless chase scene for chaser tests: the match controller on "GameManager", the
// chaser with four character models, the first-person camera, the glow disc, obstacles as
// boxes, the tutorial's label and highlight, and the eight direction buttons in their three
// control blocks, bound to the chaser's handlers as a scene binds them. No escapers: tests
// start the match and hand the tutorial path over themselves, as the escapers would.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/constants.h"
#include "chaser/chaser_script.h"
#include "match/game_manager_script.h"
#include "platform/headless/headless_session.h"
#include "platform/rotation.h"
#include "platform/vec3.h"

namespace cornered::testing {

struct TestObstacle {
    Vec3 min;
    Vec3 max;
    bool active = true;
};

struct ChaserSceneOptions {
    Vec3 chaserStart{0.0f, -2.5f, 0.0f};
    Vec3 chaserScale{2.0f, 2.0f, 2.0f};
    float speed = 10.0f;
    double frameTime = 0.02;
    std::vector<TestObstacle> obstacles;
    int characterCount = 4;
    // Stored CHASER_CHARACTER_INDEX; none leaves the key unset.
    std::optional<int32_t> storedCharacterIndex;
    bool tutorial = false;
    int32_t controlLayout = Constants::SPLIT;
    // Button names left out of the scene.
    std::vector<std::string> missingButtons;
    Rotation fpsCameraRotation;
    uint64_t seed = 7;
};

class ChaserTestGame {
public:
    explicit ChaserTestGame(ChaserSceneOptions options = {});

    HeadlessSession& Session() { return session; }
    SettingsStore& Settings() { return session.GetEngine().Settings(); }
    Scene& GetScene() { return session.CurrentScene(); }
    GameManagerScript& Controller();
    ChaserScript& Chaser();
    SceneObject& ChaserObject();
    NavControlsEducationHandler& Handler();
    // Any object of the scene, active or not.
    SceneObject& Object(const std::string& name);
    Button& ButtonNamed(const std::string& name);
    float RealTime() { return session.GetEngine().GetClock().RealTime(); }

    Vec3 Position() { return ChaserObject().Position(); }
    // "idle", "run", "win" or "lose" when exactly that flag of the shown model is set;
    // "none" or "mixed" otherwise.
    std::string Animation();
    // Facing of the shown model: where its +z front points.
    Vec3 ModelForward();

    // The primary escaper's call once the map is ready, then frames until play begins.
    void StartAndPlay();
    // Frames until the controller's status is `status` (at most `maxSeconds`).
    void RunUntilStatus(int32_t status, double maxSeconds = 20.0);
    void RunFrames(int count) { session.RunFrames(count); }
    void SetKey(Key key, bool down) { session.SetKey(key, down); }
    void ReleaseAllKeys();

private:
    HeadlessSession session;
};

bool NearlyEqual(const Vec3& a, const Vec3& b, float tolerance = 1e-4f);
std::string ToText(const Vec3& v);

}  // namespace cornered::testing
