// The rectangle of a widget on the canvas: an anchor point in the parent's rectangle (0..1
// on each axis), the widget's pivot (0..1 of its own size), the pivot's offset from the
// anchor and the widget's size, all in canvas units (1920 x 1080 reference).
#pragma once

#include "platform/component.h"

namespace cornered {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const Vec2&) const = default;
};

struct CanvasRect {
    float x = 0.0f;  // left
    float y = 0.0f;  // bottom
    float width = 0.0f;
    float height = 0.0f;

    bool Contains(const Vec2& point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

class RectTransform : public ClonableComponent<RectTransform> {
public:
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 size{100.0f, 100.0f};
    // Turn of the drawn widget about its pivot, clockwise on screen (about -z), in degrees.
    // Layout and touches use the unturned rectangle.
    float rotationDegrees = 0.0f;

    // This rectangle inside the given parent rectangle.
    CanvasRect Resolve(const CanvasRect& parent) const {
        const float anchorX = parent.x + anchor.x * parent.width;
        const float anchorY = parent.y + anchor.y * parent.height;
        return {anchorX + anchoredPosition.x - pivot.x * size.x, anchorY + anchoredPosition.y - pivot.y * size.y,
                size.x, size.y};
    }
};

}  // namespace cornered
