/*
 * Checks by hand-worked numbers how scene objects place their children, how box colliders bound
 * them in world space, and how a camera turns world points into pixels. Each test loads an empty
 * scene into its own headless session, so no state passes between tests. The camera tests share a
 * fixture with a fixed screen size and camera place, and the last one compares two routes to the
 * same pixel: the point projection and the projection matrix.
 */
#include <gtest/gtest.h>

#include "platform/box_collider.h"
#include "platform/camera.h"
#include "test_scene.h"

namespace cornered {
namespace {

using testing::LoadBuiltScene;
using testing::OptionsWithResources;

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Transform, ChildrenFollowTheirParent) {
    HeadlessSession session(OptionsWithResources());
    LoadBuiltScene(session, "Chase");
    Scene& scene = session.CurrentScene();
    SceneObject& escaper = scene.CreateObject("Escaper");
    SceneObject& model = scene.CreateObject("Model", &escaper);
    model.SetLocalPosition({0, 1, 0});
    // The parent moves after the child's local position is set, so the child's world height must
    // come out as -2.5 + 1 = -1.5.
    escaper.SetPosition({10, -2.5f, 20});
    ExpectNear(model.Position(), {10, -1.5f, 20});

    escaper.SetLocalScale({2, 2, 2});
    escaper.SetRotationAboutY(90);
    model.SetLocalPosition({0, 0, 1});
    ExpectNear(model.Position(), {12, -2.5f, 20});  // local +z turns to world +x at 90 degrees

    // Setting a world position has to undo the parent's move, turn and scale: 2.5 units above the
    // parent, divided by scale 2, is 1.25 locally.
    model.SetPosition({10, 0, 20});
    ExpectNear(model.LocalPosition(), {0, 1.25f, 0});
    // The angle is a world one: taken as local it would add to the parent's 90 and give 270.
    model.SetRotationAboutY(180);
    ExpectNear(model.WorldRotation().ToEulerDegrees(), {0, 180, 0});
}

TEST(Transform, ColliderBoxesAreExactAndTouchingCounts) {
    HeadlessSession session(OptionsWithResources());
    LoadBuiltScene(session, "Chase");
    Scene& scene = session.CurrentScene();
    SceneObject& wall = scene.CreateObject("Wall");
    wall.SetPosition({-12.5f, -2.5f, 30});
    auto& collider = wall.AddComponent<BoxCollider>();
    collider.size = {14, 5, 1};
    const Aabb box = collider.WorldBounds();
    // Half sizes 7, 2.5 and 0.5 round the centre give corners that floats hold exactly, so plain
    // equality works.
    EXPECT_EQ(box.min, Vec3(-19.5f, -5.0f, 29.5f));
    EXPECT_EQ(box.max, Vec3(-5.5f, 0.0f, 30.5f));

    struct Case {
        Vec3 center;
        bool hits;
    };
    // Each probe is a unit cube. Centred at x = -5 it starts at -5.5, the wall's face; at -4.9 it
    // starts at -5.4 and misses.
    const Case cases[] = {
        {{-5, -2.5f, 30}, true},                                 // shares the face x = -5.5
        {{-4.9f, -2.5f, 30}, false},  {{-20, -2.5f, 29}, true},  // shares only an edge
        {{-20, -2.5f, 28.9f}, false}, {{-12.5f, -2.5f, 30}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Aabb::FromCenterAndSize(c.center, {1, 1, 1}).Intersects(box), c.hits)
            << c.center.x << "," << c.center.z;
    }

    wall.SetRotationAboutY(90);
    const Aabb turned = collider.WorldBounds();
    EXPECT_NEAR(turned.max.x - turned.min.x, 1.0f, 1e-5f) << "a quarter turn swaps x and z";
    EXPECT_NEAR(turned.max.z - turned.min.z, 14.0f, 1e-5f);
}

// A 1280 x 720 screen with a scene loaded, and a camera at the chase camera's place turned
// by `euler` degrees.
class CameraOnScreen {
public:
    // The camera pointer refers to a component in the session's scene, so it is good only while
    // that scene stays loaded.
    explicit CameraOnScreen(const Vec3& euler) : session(Options()) {
        LoadBuiltScene(session, "Chase");
        SceneObject& object = session.CurrentScene().CreateObject("Main Camera");
        camera = &object.AddComponent<Camera>();
        object.SetPosition({0, 50, -30});
        object.SetLocalEulerAngles(euler);
    }
    Camera& Get() { return *camera; }

private:
    static HeadlessOptions Options() {
        HeadlessOptions options;
        options.screenWidth = 1280;
        options.screenHeight = 720;
        return options;
    }
    HeadlessSession session;
    Camera* camera = nullptr;
};

TEST(Transform, CameraProjectsWorldPointsToPixels) {
    CameraOnScreen screen({90, 0, 0});  // looking straight down, screen up = world +z
    Camera& camera = screen.Get();

    ExpectNear(camera.WorldToScreenPoint({0, 0, -30}), {640, 360, 50});
    const Vec3 ahead = camera.WorldToScreenPoint({0, 0, -20});
    EXPECT_NEAR(ahead.x, 640, 1e-3f);
    EXPECT_GT(ahead.y, 360) << "points further along +z appear higher";
    const Vec3 right = camera.WorldToScreenPoint({10, 0, -30});
    EXPECT_GT(right.x, 640);
    EXPECT_LT(camera.WorldToScreenPoint({0, 60, -30}).z, 0) << "behind the camera";

    camera.viewport = {0.75f, 0.75f, 0.25f, 0.25f};
    // The viewport holds fractions of the screen: its middle is (0.75 + 0.125) * 1280 = 1120
    // across and 0.875 * 720 = 630 up. Depth stays 50.
    ExpectNear(camera.WorldToScreenPoint({0, 0, -30}), {1120, 630, 50});
}

TEST(Transform, AnOffCentreCameraShiftsItsPictureAndDrawsWhereItProjects) {
    CameraOnScreen screen({35, 0, 0});
    Camera& camera = screen.Get();
    const Vec3 point{-40.0f, -5.0f, -10.0f};
    const Vec3 centred = camera.WorldToScreenPoint(point);

    // A tenth of the width right and a twentieth of the height down.
    camera.centerShiftX = 0.2f;
    camera.centerShiftY = -0.1f;
    // Shifts count in half screens: 0.2 * 640 = 128 pixels and -0.1 * 360 = -36, with depth
    // unchanged.
    ExpectNear(camera.WorldToScreenPoint(point), centred + Vec3{128.0f, -36.0f, 0.0f}, 1e-3f);

    // The projection the renderer draws with puts the point at the same place.
    const Vec3 view = camera.WorldToCameraSpace(point);
    const Mat4 projection = camera.Projection(1280.0f / 720.0f);
    // Dividing x and y by this w gives -1 to 1 across the picture, which the checks below map to
    // pixels.
    const float w = projection.At(3, 0) * view.x + projection.At(3, 1) * view.y + projection.At(3, 2) * view.z;
    const float x = projection.At(0, 0) * view.x + projection.At(0, 1) * view.y + projection.At(0, 2) * view.z;
    const float y = projection.At(1, 0) * view.x + projection.At(1, 1) * view.y + projection.At(1, 2) * view.z;
    EXPECT_NEAR((x / w + 1.0f) * 640.0f, centred.x + 128.0f, 1e-2f);
    EXPECT_NEAR((y / w + 1.0f) * 360.0f, centred.y - 36.0f, 1e-2f);
}

}  // namespace
}  // namespace cornered
