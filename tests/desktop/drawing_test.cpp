// The renderer draws what a scene holds where the scene says: the board and its obstacles
// through the camera's projection, widgets inside their rectangles, dialogs over a dimmed
// screen, the inset camera in its corner, characters in their poses and through the walls that
// hide them, bursts of sparks — in a handful of draw calls.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "art/character_figure.h"
#include "desktop_test_window.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/shape.h"
#include "platform/widgets/widgets.h"

namespace cornered::testing {
namespace {

// The obstacle's centre. Its scale of 10 puts its faces 5 units away on each axis, which is why
// the tests reach its top face at y 5 by adding 5 to this position.
constexpr Vec3 BOX_POSITION{10.0f, 0.0f, 40.0f};
constexpr Vec3 FIGURE_POSITION{-12.0f, -5.0f, 30.0f};

// Declared ahead of its definition because BuildBoard, just below, already calls it.
void BuildBoardSeenFrom(Scene& scene, const Vec3& eyePosition, float pitch);

// A board seen as the chase camera sees it, with one obstacle, one figure, a glow disc, an
// exit ring, and a few widgets on the canvas.
void BuildBoard(Scene& scene) { BuildBoardSeenFrom(scene, {0.0f, 50.0f, -30.0f}, 35.0f); }

// The pitch is in degrees and tilts the view down as it grows. The object names given here are the
// handles by which the tests find, hide and move things, so a renamed object has to be renamed in
// the tests too.
void BuildBoardSeenFrom(Scene& scene, const Vec3& eyePosition, float pitch) {
    SceneObject& eye = scene.CreateObject("MainCamera");
    eye.SetPosition(eyePosition);
    eye.SetWorldRotation(Rotation::FromEulerDegrees({pitch, 0.0f, 0.0f}));
    eye.AddComponent<Camera>();

    SceneObject& floor = scene.CreateObject("Floor");
    floor.SetPosition({-5.0f, -5.05f, 45.0f});
    floor.SetLocalScale({115.0f, 1.0f, 115.0f});
    auto& floorShape = floor.AddComponent<Shape>();
    floorShape.kind = ShapeKind::TiledPlane;
    floorShape.color = {0.30f, 0.42f, 0.30f, 1.0f};
    floorShape.tileSize = 5.0f;

    SceneObject& box = scene.CreateObject("Obstacle");
    box.SetPosition(BOX_POSITION);
    box.SetLocalScale({10.0f, 10.0f, 10.0f});
    auto& boxShape = box.AddComponent<Shape>();
    boxShape.color = {0.8f, 0.3f, 0.3f, 1.0f};

    SceneObject& figure = scene.CreateObject("Figure");
    figure.SetPosition(FIGURE_POSITION);
    figure.SetLocalScale({2.0f, 2.0f, 2.0f});
    figure.AddComponent<Animator>().SetBool("idle", true);
    figure.AddComponent<CharacterFigure>().outfit = {0.85f, 0.15f, 0.15f, 1.0f};

    SceneObject& exit = scene.CreateObject("Exit");
    // The ring lies 0.06 above the floor's height of -5.05, so the two flat surfaces do not
    // coincide.
    exit.SetPosition({-40.0f, -4.99f, -10.0f});
    exit.SetLocalScale({5.0f, 1.0f, 5.0f});
    auto& ring = exit.AddComponent<Shape>();
    ring.kind = ShapeKind::Ring;
    ring.color = {0.2f, 0.95f, 0.4f, 0.9f};
    ring.glows = true;

    SceneObject& canvas = scene.CreateObject("Canvas");
    SceneObject& button = scene.CreateObject("ArrowButton", &canvas);
    auto& rect = button.AddComponent<RectTransform>();
    // Anchored to the bottom right corner of the canvas; the negative x and positive y of the
    // offset bring the button back into view. These are canvas units, so tests that look at pixels
    // go through PixelRectOf.
    rect.anchor = {1.0f, 0.0f};
    rect.anchoredPosition = {-200.0f, 200.0f};
    rect.size = {200.0f, 200.0f};
    button.AddComponent<Button>().image = "RightArrow";

    SceneObject& label = scene.CreateObject("Title", &canvas);
    auto& labelRect = label.AddComponent<RectTransform>();
    labelRect.anchor = {0.5f, 1.0f};
    labelRect.anchoredPosition = {0.0f, -80.0f};
    labelRect.size = {900.0f, 120.0f};
    label.AddComponent<TextLabel>().text = "Catch the escaper!";
}

// The smallest region holding every pixel that differs between the frames.
Region Difference(const FramePixels& a, const FramePixels& b, int tolerance = 24) {
    // Starts as an inside-out box, so the first differing pixel sets all four edges. Both frames
    // must be of the same size, since the bounds of the first serve for both.
    int x0 = a.width, y0 = a.height, x1 = -1, y1 = -1;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const Rgb p = PixelAt(a, x, y), q = PixelAt(b, x, y);
            // The tolerance applies to the sum over the three channels: a pixel off by 8 on each
            // adds up to 24 and is still ignored by default, one off by 9, 8 and 8 counts.
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) <= tolerance) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    // With no differing pixel x1 is still -1 and the result is the empty region, width 0, which
    // callers use as "nothing changed". The edges are inclusive, hence the + 1: columns 10 to 19
    // make a width of 10.
    return x1 < 0 ? Region{} : Region{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The slack, in pixels, allows for soft edges and for the fractions the casts cut off.
void ExpectWithin(const Region& drawn, const CanvasRect& rect, int slack) {
    EXPECT_GE(drawn.x, static_cast<int>(rect.x) - slack);
    EXPECT_GE(drawn.y, static_cast<int>(rect.y) - slack);
    EXPECT_LE(drawn.x + drawn.width, static_cast<int>(rect.x + rect.width) + slack);
    EXPECT_LE(drawn.y + drawn.height, static_cast<int>(rect.y + rect.height) + slack);
    // And it fills most of it.
    EXPECT_GE(drawn.width, static_cast<int>(rect.width * 0.7f));
    // Without a lower bound on both sides, a widget drawn as a small speck inside its rectangle
    // would pass.
    EXPECT_GE(drawn.height, static_cast<int>(rect.height * 0.7f));
}

void SetActive(TestWindow& window, const char* name, bool active) {
    // Looks among the inactive objects as well, because tests use this to bring back what they
    // have hidden. The name must exist in the scene.
    window.Session().CurrentScene().FindIncludingInactive(name)->SetActive(active);
}

TEST(Drawing, TheBoardAndItsObstaclesAreDrawnThroughTheCamerasProjection) {
    TestWindow window;
    window.Show(BuildBoard);
    const FramePixels frame = window.Capture("board");
    EXPECT_GT(DistinctColours(frame, Whole(frame)), 60) << "a board is more than a few flat colours";

    // The obstacle's top face is where the camera projects it, and shows the box's red.
    const Camera& camera = *window.Session().CurrentScene().Find("MainCamera")->GetComponent<Camera>();
    // The projected point has its origin at the bottom left, like PixelAt, so it can be used as a
    // pixel position without turning it over.
    const Vec3 top = camera.WorldToScreenPoint(BOX_POSITION + Vec3{0.0f, 5.0f, 0.0f});
    // Sampled three pixels lower on the screen than the projected centre, towards the face's near
    // edge.
    const Rgb boxPixel = PixelAt(frame, static_cast<int>(top.x), static_cast<int>(top.y) - 3);
    EXPECT_GT(boxPixel.r, boxPixel.g + 40) << "the obstacle's top face";
    // A free spot of the board is the floor's green, darker than the lit box.
    const Vec3 free = camera.WorldToScreenPoint({30.0f, -5.0f, 70.0f});
    const Rgb floorPixel = PixelAt(frame, static_cast<int>(free.x), static_cast<int>(free.y));
    EXPECT_GT(floorPixel.g, floorPixel.r);

    SetActive(window, "Obstacle", false);
    const FramePixels without = window.Capture("board-without-obstacle");
    // The two frames differ only in the obstacle, so the region of change is what the obstacle
    // covers.
    const Region drawn = Difference(frame, without);
    // The top corner nearest the camera on the left, at (5, 5, 35). The two checks below ask only
    // that the drawn region's horizontal extent takes in this corner, give or take 2 pixels.
    const Vec3 nearCorner = camera.WorldToScreenPoint(BOX_POSITION + Vec3{-5.0f, 5.0f, -5.0f});
    EXPECT_LE(drawn.x, static_cast<int>(nearCorner.x) + 2);
    EXPECT_GE(drawn.x + drawn.width, static_cast<int>(nearCorner.x) - 2);
}

TEST(Drawing, AWidgetIsDrawnInsideItsRectangle) {
    TestWindow window;
    window.Show(BuildBoard);
    const FramePixels with = window.Capture("widget");
    SetActive(window, "ArrowButton", false);
    const FramePixels without = window.Capture("widget-hidden");
    // The button is shown again before its rectangle is asked for; both captures are already taken
    // by then.
    SetActive(window, "ArrowButton", true);
    ExpectWithin(Difference(with, without), window.PixelRectOf("ArrowButton"), 2);
}

TEST(Drawing, AHeldButtonGlowsInItsFullColoursAndADisabledOneFades) {
    TestWindow window;
    window.Show(BuildBoard);
    const CanvasRect rect = window.PixelRectOf("ArrowButton");
    const Region face = Inside(rect, 12);
    // A strip just left of the button, halfway up.
    const int rimWidth = static_cast<int>(rect.width * 0.05f);
    // Lies wholly outside the button, so only a glow that spills over the edge can brighten it.
    // For a button 60 pixels wide at x 500 the strip is 3 wide and covers columns 496 to 498,
    // leaving column 499 free as a gap.
    const Region rim{static_cast<int>(rect.x) - rimWidth - 1, static_cast<int>(rect.y + rect.height * 0.4f), rimWidth,
                     static_cast<int>(rect.height * 0.2f)};
    const FramePixels normal = window.Capture("button-normal");
    Button& button = *window.Session().CurrentScene().Find("ArrowButton")->GetComponent<Button>();
    button.Press();
    const FramePixels pressed = window.Capture("button-pressed");
    // Let go before it is disabled, so that the last capture shows a disabled button and not one
    // that is also held.
    button.Release(false);
    button.interactable = false;
    const FramePixels disabled = window.Capture("button-disabled");
    EXPECT_GT(MeanLuminance(pressed, rim), MeanLuminance(normal, rim) + 40) << "a held button glows round its edge";
    // The white arrow: bright on the normal and the held button, greyed out on the disabled one.
    EXPECT_GT(ShareAbove(normal, face, 200), 0.05);
    EXPECT_GT(ShareAbove(pressed, face, 200), 0.04) << "held is not greyed";
    // Exactly zero: no part of the face may stay above level 200. Together with the next check
    // this pins the faded arrow between 90 and 200, so it can neither keep its full brightness nor
    // vanish.
    EXPECT_EQ(ShareAbove(disabled, face, 200), 0.0);
    EXPECT_GT(ShareAbove(disabled, face, 90), 0.05) << "still there, only faded";
}

// A button drawn as nothing (the level selection's touch area, the pause overlay's
// whole-screen button) stays unseen while a finger holds it.
TEST(Drawing, AHeldButtonDrawnAsNothingStaysUnseen) {
    TestWindow window;
    window.Show([](Scene& scene) {
        BuildBoard(scene);
        SceneObject& area = scene.CreateObject("TouchArea", scene.FindIncludingInactive("Canvas"));
        area.AddComponent<RectTransform>().size = {800.0f, 600.0f};
        // No image is set, which is what makes this a button drawn as nothing.
        area.AddComponent<Button>();
    });
    const FramePixels before = window.Capture("touch-area");
    window.Session().CurrentScene().Find("TouchArea")->GetComponent<Button>()->Press();
    const FramePixels held = window.Capture("touch-area-held");
    const Region changed = Difference(before, held);
    // A single changed pixel would already give a region of 1 by 1, so an area of 0 means that no
    // pixel changed by more than the default tolerance.
    EXPECT_EQ(changed.width * changed.height, 0);
}

TEST(Drawing, ADialogDimsEverythingBehindIt) {
    TestWindow window;
    window.Show([](Scene& scene) {
        BuildBoard(scene);
        SceneObject& canvas = *scene.FindIncludingInactive("Canvas");
        SceneObject& dim = scene.CreateObject("Dialog", &canvas);
        dim.AddComponent<RectTransform>().size = {4000.0f, 4000.0f};
        // Black at 0.6 opacity leaves 40 % of the brightness behind it under ordinary blending,
        // which is under the half that the corner is checked against.
        dim.AddComponent<Panel>().color = {0.0f, 0.0f, 0.0f, 0.6f};
        // A child of the dimming panel, so switching the dialog on or off takes the box with it.
        SceneObject& box = scene.CreateObject("DialogBox", &dim);
        box.AddComponent<RectTransform>().size = {800.0f, 400.0f};
        box.AddComponent<Panel>().color = {0.1f, 0.12f, 0.18f, 0.95f};
        // Hidden at first, so that the first capture shows the plain board to compare with.
        dim.SetActive(false);
    });
    const FramePixels before = window.Capture("dialog-before");
    SetActive(window, "Dialog", true);
    const FramePixels after = window.Capture("dialog-shown");
    const Region corner{0, 0, 120, 120};
    EXPECT_LT(MeanLuminance(after, corner), 0.5 * MeanLuminance(before, corner));
    // An opaque black cover would pass the brightness check above; the count of colours rules it
    // out.
    EXPECT_GT(DistinctColours(after, corner), 3) << "the board still shows through";
    // The box is solid where its rectangle says, and only there.
    const CanvasRect box = window.PixelRectOf("DialogBox");
    // At 0.95 opacity a trace of the board still comes through the box, so a few coarse colours
    // are allowed instead of exactly one.
    EXPECT_LE(DistinctColours(after, Inside(box, 6)), 4);
    // The strip left of the box over the full height of the frame, stopping 4 pixels short of it.
    // Were the box drawn too wide, it would flatten the colours here.
    EXPECT_GT(DistinctColours(after, {0, 0, static_cast<int>(box.x) - 4, after.height}), 8);
}

TEST(Drawing, AnInsetCameraShowsItsOwnViewInItsCorner) {
    TestWindow window;
    window.Show([](Scene& scene) {
        BuildBoard(scene);
        SceneObject& inset = scene.CreateObject("Inset");
        inset.SetPosition({0.0f, 5.0f, -20.0f});
        auto& camera = inset.AddComponent<Camera>();
        // Fractions of the window. At 640 by 360 this is a view of 192 by 108 pixels with its
        // corner at (32, 18).
        camera.viewport = {0.05f, 0.05f, 0.3f, 0.3f};
        camera.depth = 1;
        inset.SetActive(false);
    });
    const FramePixels before = window.Capture("inset-off");
    SetActive(window, "Inset", true);
    const FramePixels after = window.Capture("inset-on");
    const Region changed = Difference(after, before);
    const int w = after.width, h = after.height;
    // Its area, and the frame round it, and nothing else.
    EXPECT_NEAR(changed.x, 0.05 * w, 6);
    EXPECT_NEAR(changed.y, 0.05 * h, 6);
    // Twice the slack of the position checks, since the frame round the view adds to the size on
    // both sides.
    EXPECT_NEAR(changed.width, 0.3 * w, 12);
    EXPECT_NEAR(changed.height, 0.3 * h, 12);
}

// The figure's silhouette: what changes when it is hidden.
Region Silhouette(TestWindow& window, const std::string& name) {
    // The figure has to be active on entry and is active again on return, so calls can follow one
    // another. No time is run between the two captures, so both belong to the same moment of the
    // pose.
    const FramePixels with = window.Capture(name);
    SetActive(window, "Figure", false);
    const FramePixels without = window.Capture(name + "-hidden");
    SetActive(window, "Figure", true);
    return Difference(with, without);
}

// Walls between the chase camera and the board's figure and exit ring, each hiding it whole.
void BuildBoardWithHiddenThings(Scene& scene) {
    BuildBoard(scene);
    // Moved from the board's left side to a spot where the second wall stands between it and the
    // camera.
    scene.Find("Exit")->SetPosition({20.0f, -4.99f, 20.0f});
    const struct {
        const char* name;
        Vec3 center;
        Vec3 size;
    } walls[] = {{"FigureWall", {-12.0f, 2.5f, 24.0f}, {16.0f, 15.0f, 2.0f}},
                 {"ExitWall", {20.0f, 2.0f, 14.0f}, {14.0f, 20.0f, 2.0f}}};
    // The sight line from the camera at (0, 50, -30) to the figure's feet at (-12, -5, 30) reaches
    // z 24 after 54/60 of the way, at x -10.8 and y 0.5. That is inside the first wall, which
    // spans x -20 to -4 and y -5 to 10. Moving the camera, the figure or a wall means working this
    // out again.
    for (const auto& wall : walls) {
        SceneObject& box = scene.CreateObject(wall.name);
        box.SetPosition(wall.center);
        box.SetLocalScale(wall.size);
        box.AddComponent<Shape>().color = {0.55f, 0.57f, 0.62f, 1.0f};
    }
}

TEST(Drawing, AFigureOrAnExitAWallHidesShowsThroughIt) {
    TestWindow window;
    window.Show(BuildBoardWithHiddenThings);
    // Only one of the two is hidden at a time and then restored, so each difference belongs to
    // that object alone.
    for (const char* hidden : {"Figure", "Exit"}) {
        SCOPED_TRACE(hidden);
        const FramePixels with = window.Capture(std::string("behind-wall-") + hidden);
        SetActive(window, hidden, false);
        const FramePixels without = window.Capture(std::string("behind-wall-without-") + hidden);
        SetActive(window, hidden, true);
        const Region shows = Difference(with, without);
        // If the wall simply covered the object, hiding it would change nothing and the region
        // would be empty.
        EXPECT_GT(shows.width, 4);
        EXPECT_GT(shows.height, 4);
    }
}

TEST(Drawing, FiguresTakeThePoseTheirFlagsAskFor) {
    TestWindow window;
    // Level with the figure, a few steps behind it.
    window.Show([](Scene& scene) { BuildBoardSeenFrom(scene, FIGURE_POSITION + Vec3{0.0f, 2.5f, -16.0f}, 0.0f); });
    Animator& animator = *window.Session().CurrentScene().Find("Figure")->GetComponent<Animator>();
    // Gives the idle pose time to settle before it becomes the measure for the other two.
    window.Session().Wait(0.5);
    const Region idle = Silhouette(window, "pose-idle");
    ASSERT_GT(idle.height, 10) << "the figure is drawn";

    // The old flag is cleared before the new one is set, here and below, so the figure is asked
    // for one pose at a time.
    animator.SetBool("idle", false);
    animator.SetBool("win", true);
    // Past the blend, at the top of a jump.
    window.Session().Wait(0.6);
    const Region win = Silhouette(window, "pose-win");
    // Regions count y from the bottom, so y + height is the top edge of the silhouette. The level
    // view makes that edge a direct measure of how high the figure reaches.
    EXPECT_GT(win.y + win.height, idle.y + idle.height + 4) << "arms up and jumping reach higher";

    animator.SetBool("win", false);
    animator.SetBool("lose", true);
    window.Session().Wait(0.6);
    const Region lose = Silhouette(window, "pose-lose");
    EXPECT_LT(lose.y + lose.height, idle.y + idle.height) << "slumped";
}

TEST(Drawing, AParticleEffectBurstsWhileItsObjectIsActive) {
    TestWindow window;
    window.Show([](Scene& scene) {
        BuildBoard(scene);
        SceneObject& effect = scene.CreateObject("WinEffect");
        effect.SetPosition({0.0f, 15.0f, 45.0f});
        auto& burst = effect.AddComponent<ParticleEffect>();
        burst.color = {1.0f, 0.84f, 0.2f, 1.0f};
        // Starts inactive, so the first capture is free of sparks and activating the object below
        // begins the burst.
        effect.SetActive(false);
    });
    const FramePixels before = window.Capture("burst-off");
    SetActive(window, "WinEffect", true);
    // A capture shows the frame as it stands, so time has to be run for the sparks to fly apart.
    window.Session().Wait(0.4);
    const FramePixels after = window.Capture("burst-on");
    // Time has passed between these two frames, so a tolerance of 60 instead of 24 keeps faint
    // changes elsewhere on the board out of the region.
    const Region sparks = Difference(after, before, 60);
    EXPECT_GT(sparks.width, 40) << "sparks spread out from the burst";
    EXPECT_GT(MeanLuminance(after, sparks), MeanLuminance(before, sparks));
}

// A 3D label seen straight on, as the level selection shows one, and a scene it stands in.
TextLabel3D& AddWorldLabel(Scene& scene, const std::string& name, const std::string& text, float z, float fontSize,
                           const ColorGradient& gradient) {
    SceneObject& object = scene.CreateObject(name);
    // On the camera's axis, so only the distance z and the font size decide how large the label
    // appears.
    object.SetPosition({0.0f, 0.0f, z});
    auto& label = object.AddComponent<TextLabel3D>();
    label.text = text;
    label.fontSize = fontSize;
    label.gradient = gradient;
    // Returned so that a caller can set further fields, such as the image, while building the
    // scene.
    return label;
}

void BuildCameraLookingAlongZ(Scene& scene) {
    SceneObject& eye = scene.CreateObject("MainCamera");
    // Labels at z 0 are thus 40 units from the camera and labels at z 40 are 80 units from it.
    eye.SetPosition({0.0f, 0.0f, -40.0f});
    eye.AddComponent<Camera>();
}

constexpr ColorGradient GREY{{0.82f, 0.82f, 0.84f, 1.0f}, {0.45f, 0.45f, 0.48f, 1.0f}};

// How far a frame is from another, summed over every pixel and channel.
long TotalDifference(const FramePixels& a, const FramePixels& b) {
    // A full frame of 640 by 360 with three channels can add up to about 176 million, which fits a
    // long even where that has 32 bits.
    long total = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i)
        total += std::abs(static_cast<int>(a.rgb[i]) - static_cast<int>(b.rgb[i]));
    return total;
}

TEST(Drawing, AWorldLabelDrawsItsImageJustBeforeItsTextAndFadesWithItsOpacity) {
    TestWindow window;
    window.Show([](Scene& scene) {
        BuildCameraLookingAlongZ(scene);
        AddWorldLabel(scene, "Label", "Level 8", 0.0f, 10.0f, GREY).image = "Padlock";
    });
    TextLabel3D& label = *window.Session().CurrentScene().Find("Label")->GetComponent<TextLabel3D>();
    const FramePixels withImage = window.Capture("world-label-with-image");
    // Each capture from here takes away one thing more, first the image and then the whole label,
    // so that differences between them isolate the parts.
    label.image = "";
    const FramePixels textOnly = window.Capture("world-label-text-only");
    SetActive(window, "Label", false);
    const FramePixels none = window.Capture("world-label-hidden");
    SetActive(window, "Label", true);

    // The text is what goes when the label without its image is hidden; the image is what goes
    // when only the image is cleared. The second relies on the text staying in place without its
    // image.
    const Region text = Difference(textOnly, none);
    const Region image = Difference(withImage, textOnly);
    // The checks below measure the image against the text, so they mean nothing unless both were
    // found.
    ASSERT_GT(text.width, 100);
    ASSERT_GT(image.width, 0) << "the image is drawn";
    EXPECT_LE(image.x + image.width, text.x + 1) << "before the text, not over it";
    EXPECT_LT(text.x - (image.x + image.width), text.height / 2) << "and close beside it";
    // For text 40 pixels high, the gap must be under 20, the image over 28 and under 44 high, and
    // the two centres less than 8 apart.
    EXPECT_GT(image.height, text.height * 0.7);
    EXPECT_LT(image.height, text.height * 1.1);
    EXPECT_LT(std::abs((image.y + image.height / 2) - (text.y + text.height / 2)), text.height / 5) << "level with it";
    EXPECT_LT(image.width, image.height) << "a padlock stands upright";

    // The image was cleared above and has to come back, since the half-faded label is compared
    // with the frame that had both.
    label.image = "Padlock";
    label.opacity = 0.5f;
    const FramePixels half = window.Capture("world-label-half");
    label.opacity = 0.0f;
    const FramePixels gone = window.Capture("world-label-gone");
    const double halfShare =
        static_cast<double>(TotalDifference(half, none)) / static_cast<double>(TotalDifference(withImage, none));
    // Blending at half opacity moves each pixel about half as far from the background, so the
    // share should be near 0.5; the wide bounds leave room for rounding and for how edges blend.
    EXPECT_GT(halfShare, 0.3);
    EXPECT_LT(halfShare, 0.7);
    EXPECT_EQ(Difference(gone, none).width, 0) << "nothing of it is drawn";
}

TEST(Drawing, ANearerWorldLabelCoversTheOneBehindIt) {
    TestWindow window;
    // Two bars, the far one twice as far and twice as big, so they cover the same pixels; the
    // far one comes later in the scene.
    window.Show([](Scene& scene) {
        BuildCameraLookingAlongZ(scene);
        // Sizes in proportion to the distances from the camera: 20 / 40 for the near bar equals 40
        // / 80 for the far one. If the camera moves along z, they no longer match.
        AddWorldLabel(scene, "Near", "l", 0.0f, 20.0f, {{1.0f, 0.1f, 0.1f, 1.0f}, {1.0f, 0.1f, 0.1f, 1.0f}});
        // Added second, so drawing in plain scene order would paint it over the near bar and fail
        // the test.
        AddWorldLabel(scene, "Far", "l", 40.0f, 40.0f, {{0.1f, 0.1f, 1.0f, 1.0f}, {0.1f, 0.1f, 1.0f, 1.0f}});
    });
    const FramePixels both = window.Capture("labels-both");
    SetActive(window, "Far", false);
    const FramePixels nearOnly = window.Capture("labels-near");
    SetActive(window, "Far", true);
    SetActive(window, "Near", false);
    const FramePixels farOnly = window.Capture("labels-far");
    int overlap = 0, nearShows = 0;
    for (int y = 0; y < both.height; ++y) {
        for (int x = 0; x < both.width; ++x) {
            const Rgb n = PixelAt(nearOnly, x, y), f = PixelAt(farOnly, x, y);
            // Keeps only pixels that are solidly red in the near bar's frame and solidly blue in
            // the far bar's. Soft edge pixels mix with the background and would say nothing about
            // which bar is in front.
            if (n.r < 180 || n.b > 80 || f.b < 180 || f.r > 80) continue;
            ++overlap;
            const Rgb shown = PixelAt(both, x, y);
            nearShows += shown.r > 180 && shown.b < 80 ? 1 : 0;
        }
    }
    // Without enough shared pixels the check below would hold trivially, as 0 equals 0.
    ASSERT_GT(overlap, 100);
    EXPECT_EQ(nearShows, overlap);
}

TEST(Drawing, ABusyBoardTakesAHandfulOfDrawCalls) {
    TestWindow window;
    window.Show([](Scene& scene) {
        BuildBoard(scene);
        for (int i = 0; i < 300; ++i) {
            SceneObject& box = scene.CreateObject("Box" + std::to_string(i));
            // Twenty to a row in fifteen rows, 5 units apart: box 47 is in column 7 of row 2, at x
            // -25 and z 10. The division of i by 20 must stay a whole-number one, or the rows
            // would slant.
            box.SetPosition({-60.0f + static_cast<float>(i % 20) * 5.0f, -2.5f, static_cast<float>(i / 20) * 5.0f});
            box.SetLocalScale({4.0f, 4.0f, 4.0f});
            box.AddComponent<Shape>();
        }
        for (int i = 0; i < 4; ++i) {
            SceneObject& figure = scene.CreateObject("Runner" + std::to_string(i));
            // Behind the last row of boxes, which is at z 70.
            figure.SetPosition({static_cast<float>(i) * 10.0f, -5.0f, 80.0f});
            figure.AddComponent<Animator>().SetBool("run", true);
            figure.AddComponent<CharacterFigure>();
        }
    });
    // The counter read below tells of the last frame drawn, so frames are run first.
    window.Session().RunFrames(2);
    // One call per box would take over 300, so the limit holds only while like shapes are drawn
    // together.
    EXPECT_LE(window.Presenter().GetRenderer().DrawCallsLastFrame(), 20);
}

TEST(Drawing, AShotIsAPngOfTheFrameTheRightWayUp) {
    TestWindow window;
    window.Show([](Scene& scene) {
        SceneObject& corner = scene.CreateObject("TopLeft");
        auto& rect = corner.AddComponent<RectTransform>();
        // Anchor and pivot are both the top left, so the panel hangs from that corner and covers
        // it. It is the one thing in the scene, which makes a flipped picture plain to see.
        rect.anchor = {0.0f, 1.0f};
        rect.pivot = {0.0f, 1.0f};
        rect.size = {300.0f, 300.0f};
        corner.AddComponent<Panel>().color = {1.0f, 0.0f, 0.0f, 1.0f};
    });
    const std::filesystem::path file =
        std::filesystem::path(std::getenv("CORNERED_TEST_OUTPUT") ? std::getenv("CORNERED_TEST_OUTPUT") : ".") /
        "desktop-test-frames" / "shot.png";
    ASSERT_TRUE(window.Presenter().SaveShot(window.GetEngine(), file));
    int width = 0, height = 0, channels = 0;
    // The last argument asks for three bytes per pixel whatever the file holds, which the offsets
    // below rely on; channels receives the file's own count.
    unsigned char* png = stbi_load(file.string().c_str(), &width, &height, &channels, 3);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(width, TestWindow::WIDTH);
    EXPECT_EQ(height, TestWindow::HEIGHT);
    // The first row of the file is the top of the screen.
    const unsigned char* nearTopLeft = png + (static_cast<size_t>(10) * static_cast<size_t>(width) + 10) * 3;
    // The pixel at row 10, column 10, which is byte 19230 at a width of 640. It lies a little
    // inside the panel, away from its edges.
    EXPECT_GT(nearTopLeft[0], 200);
    EXPECT_LT(nearTopLeft[1], 40);
    // The first pixel of the last row. In a file written upside down the red panel would be here
    // instead.
    const unsigned char* bottomLeft = png + static_cast<size_t>(height - 1) * static_cast<size_t>(width) * 3;
    EXPECT_LT(bottomLeft[0], 200);
    // The pixels belong to the caller and are given back through the library's own function. The
    // checks since the null test do not leave the test on failure, so this line is reached.
    stbi_image_free(png);
}

}  // namespace
}  // namespace cornered::testing
