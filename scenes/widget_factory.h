// Small helpers that make the widgets of a scene the way an editor would: an object with a
// rectangle on the canvas and one widget component, created under a parent (or at the
// root). Positions are in canvas units from the anchor; the anchor defaults to the centre
// of the parent's rectangle (the canvas itself for root widgets).
#pragma once

#include <string>

#include "platform/resources.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/widgets.h"

namespace cornered {

class Scene;
class SceneObject;

struct WidgetRect {
    static constexpr Vec2 CENTER{0.5f, 0.5f};
    static constexpr Vec2 TOP_LEFT{0.0f, 1.0f};
    static constexpr Vec2 TOP{0.5f, 1.0f};
    static constexpr Vec2 TOP_RIGHT{1.0f, 1.0f};
    static constexpr Vec2 BOTTOM{0.5f, 0.0f};

    Vec2 position;
    Vec2 size{100.0f, 100.0f};
    Vec2 anchor = CENTER;
};

struct LabelStyle {
    static constexpr float SMALL = 34.0f;
    static constexpr float NORMAL = 44.0f;
    static constexpr float LARGE = 72.0f;
    static constexpr float TITLE = 160.0f;

    float fontSize = NORMAL;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    TextAlignment alignment = TextAlignment::Center;
};

// An object with only a rectangle: a group that moves or hides its children together.
SceneObject& CreateWidgetGroup(Scene& scene, std::string name, SceneObject* parent, const WidgetRect& rect);

TextLabel& CreateLabel(Scene& scene, std::string name, SceneObject* parent, const WidgetRect& rect, std::string text,
                       const LabelStyle& style = {});

Button& CreateButton(Scene& scene, std::string name, SceneObject* parent, const WidgetRect& rect, std::string image,
                     std::string label = "");

// A panel blocks touches to the widgets below it unless `blocksTouches` is false.
Panel& CreatePanel(Scene& scene, std::string name, SceneObject* parent, const WidgetRect& rect, const Color& color,
                   std::string image = "", bool blocksTouches = true);

Slider& CreateSlider(Scene& scene, std::string name, SceneObject* parent, const WidgetRect& rect, float minValue,
                     float maxValue, float value);

// The on-screen back key of a screen, top left: where there is no back gesture (an app
// installed to an iPhone's home screen) it is the way back.
Button& CreateBackButton(Scene& scene, std::string name, SceneObject& canvas);

Toggle& CreateToggle(Scene& scene, std::string name, SceneObject* parent, const WidgetRect& rect, std::string label,
                     bool isOn);

}  // namespace cornered
