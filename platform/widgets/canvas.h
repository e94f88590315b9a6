// The widget canvas: a 1920 x 1080 reference area scaled to fit the screen's safe area (the
// screen less a notch, rounded corners or a home bar), keeping the reference size on the
// shorter side so anchors keep widgets at its edges on any aspect ratio. It lays widgets out,
// finds the widget under a point and turns the frame's touches into press, release, click,
// drag and select events.
//
// A finger hits what it touches, or what lies near enough: every operable widget answers in
// at least MIN_TOUCH_POINTS x MIN_TOUCH_POINTS points round its centre, whatever its drawn
// size. Where touch areas overlap, a drawn shape under the finger wins, then the shape
// nearest to it; a blocking panel under the finger leaves only what lies above it.
//
// Every finger has its own press: a thumb holds a direction button while another finger taps
// or drags elsewhere. A widget belongs to the finger that pressed it; another finger going
// down on it does nothing. A finger that slides off the button it holds lets go of it (no
// click); a slider keeps following its finger anywhere. The buttons of a ButtonPad follow the
// thumb instead (widgets.h).
//
// Draw order is the scene's hierarchy order, depth first; what comes later lies on top and
// receives touches first. An open drop-down list lies above everything.
#pragma once

#include <map>
#include <vector>

#include "platform/input.h"
#include "platform/widgets/rect_transform.h"

namespace cornered {

class Dropdown;
class Scene;
class SceneObject;

// Strips along the screen's edges, in pixels.
struct ScreenInsets {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    bool operator==(const ScreenInsets&) const = default;
};

class Canvas {
public:
    static constexpr float REFERENCE_WIDTH = 1920.0f;
    static constexpr float REFERENCE_HEIGHT = 1080.0f;
    // About 9 mm on a phone: the least a fingertip can hit without looking.
    static constexpr float MIN_TOUCH_POINTS = 48.0f;

    void SetScreenSize(int width, int height);
    // Screen pixels per point, the unit touch areas are measured in: a CSS pixel on the web.
    void SetPixelsPerPoint(float pixels);
    // What the screen's edges lose to a notch, rounded corners or a home bar; the canvas lies
    // inside the rest.
    void SetSafeArea(const ScreenInsets& pixels);
    // Forgets touch state (a scene change).
    void Reset();

    // Pixels per canvas unit.
    float Scale() const { return scale; }
    CanvasRect Bounds() const { return {0.0f, 0.0f, width, height}; }
    Vec2 ScreenToCanvas(float pixelX, float pixelY) const {
        return {(pixelX - safeArea.left) / scale, (pixelY - safeArea.bottom) / scale};
    }
    Vec2 CanvasToScreen(const Vec2& point) const {
        return {safeArea.left + point.x * scale, safeArea.bottom + point.y * scale};
    }

    // The widget's rectangle in canvas units (the canvas itself for objects without one).
    CanvasRect RectOf(const SceneObject& object) const;
    // The rectangle of option `index` of an open drop-down list: rows as tall as the box and
    // at least MIN_TOUCH_POINTS, the whole list on the canvas.
    CanvasRect OptionRect(const Dropdown& dropdown, int index) const;
    // Widgets active in the hierarchy, in draw order.
    std::vector<SceneObject*> WidgetsInDrawOrder(const Scene& scene) const;
    // Where the widget answers a finger: its rectangle grown to MIN_TOUCH_POINTS on each
    // side that is shorter; a ButtonPad's buttons answer anywhere in their pad's area.
    CanvasRect TouchRectOf(const SceneObject& widget) const;
    // The widget a finger at the point hits (see the top of this file): an operable widget,
    // a panel that blocks touches, or null.
    SceneObject* WidgetAt(const Scene& scene, const Vec2& point) const;

    void HandleTouches(Scene& scene, const Input& input);

private:
    struct Finger {
        SceneObject* pressedWidget = nullptr;
        float pressPixelY = 0.0f;  // where the finger went down
        bool onPad = false;        // it went down on a ButtonPad's button
    };

    void Layout();
    void Began(Scene& scene, Finger& finger, const Vec2& point);
    void Moved(Scene& scene, Finger& finger, const Vec2& point);
    void FollowOnPad(Scene& scene, Finger& finger, const Vec2& point);
    void Ended(Scene& scene, Finger& finger, const Vec2& point, float travelY, bool cancelled);
    bool HandleOpenDropdown(Scene& scene, const Vec2& point);
    bool HeldByAFinger(const SceneObject& widget) const;
    // The widget's rectangle grown to the least touch size.
    CanvasRect GrownToTouchSize(const SceneObject& widget) const;
    // The box round the touch areas of the shown buttons of the pad.
    CanvasRect PadArea(const SceneObject& pad) const;

    int screenWidth = static_cast<int>(REFERENCE_WIDTH);
    int screenHeight = static_cast<int>(REFERENCE_HEIGHT);
    float pixelsPerPoint = 1.0f;
    ScreenInsets safeArea;
    float scale = 1.0f;
    float width = REFERENCE_WIDTH;
    float height = REFERENCE_HEIGHT;
    std::map<int, Finger> fingers;  // by finger id, while down
};

}  // namespace cornered
