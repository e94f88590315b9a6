// The widget canvas: a 1920 x 1080 reference area scaled to fit the screen, keeping the
// reference size on the shorter side so anchors keep widgets at their edges on any aspect
// ratio. It lays widgets out, finds the widget under a point and turns the frame's touches
// into press, release, click, drag and select events.
//
// Every finger has its own press: a thumb holds a direction button while another finger taps
// or drags elsewhere. A widget belongs to the finger that pressed it; another finger going
// down on it does nothing. A finger that slides off the button it holds lets go of it (no
// click); a slider keeps following its finger anywhere.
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

class Canvas {
public:
    static constexpr float REFERENCE_WIDTH = 1920.0f;
    static constexpr float REFERENCE_HEIGHT = 1080.0f;

    void SetScreenSize(int width, int height);
    // Forgets touch state (a scene change).
    void Reset();

    // Pixels per canvas unit.
    float Scale() const { return scale; }
    CanvasRect Bounds() const { return {0.0f, 0.0f, width, height}; }
    Vec2 ScreenToCanvas(float pixelX, float pixelY) const { return {pixelX / scale, pixelY / scale}; }
    Vec2 CanvasToScreen(const Vec2& point) const { return {point.x * scale, point.y * scale}; }

    // The widget's rectangle in canvas units (the canvas itself for objects without one).
    CanvasRect RectOf(const SceneObject& object) const;
    // The rectangle of option `index` of an open drop-down list.
    CanvasRect OptionRect(const Dropdown& dropdown, int index) const;
    // Widgets active in the hierarchy, in draw order.
    std::vector<SceneObject*> WidgetsInDrawOrder(const Scene& scene) const;
    // The topmost widget under the point that takes touches (an operable widget, or a panel
    // that blocks them), or null.
    SceneObject* WidgetAt(const Scene& scene, const Vec2& point) const;

    void HandleTouches(Scene& scene, const Input& input);

private:
    struct Finger {
        SceneObject* pressedWidget = nullptr;
        float pressPixelY = 0.0f;  // where the finger went down
    };

    void Began(Scene& scene, Finger& finger, const Vec2& point);
    void Moved(Scene& scene, Finger& finger, const Vec2& point);
    void Ended(Scene& scene, Finger& finger, const Vec2& point, float travelY, bool cancelled);
    bool HandleOpenDropdown(Scene& scene, const Vec2& point);
    bool HeldByAFinger(const SceneObject& widget) const;

    float scale = 1.0f;
    float width = REFERENCE_WIDTH;
    float height = REFERENCE_HEIGHT;
    std::map<int, Finger> fingers;  // by finger id, while down
};

}  // namespace cornered
