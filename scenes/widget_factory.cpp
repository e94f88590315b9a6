/*
 * Makes widgets along one path: CreateWidgetGroup creates the object and its rectangle, then the
 * calling helper adds one component and fills it in. The helpers return the component, not the
 * object, so that the caller can attach callbacks; none are attached here. The object itself is
 * created in the scene, and a caller reaches it through the component's Owner().
 */
#include "scenes/widget_factory.h"

#include "platform/scene.h"

namespace cornered {

SceneObject& CreateWidgetGroup(Scene& scene, std::string name, SceneObject* parent, const WidgetRect& rect) {
    SceneObject& object = scene.CreateObject(std::move(name), parent);
    auto& transform = object.AddComponent<RectTransform>();
    // The anchor is a fraction of the parent's rectangle with y pointing up, and the position is
    // an offset from that point. Anchor TOP {0.5, 1} with position {0, -90} lies 90 units below
    // the middle of the top edge.
    transform.anchor = rect.anchor;
    transform.anchoredPosition = rect.position;
    transform.size = rect.size;
    return object;
}

TextLabel& CreateLabel(Scene& scene, std::string name, SceneObject* parent, const WidgetRect& rect, std::string text,
                       const LabelStyle& style) {
    auto& label = CreateWidgetGroup(scene, std::move(name), parent, rect).AddComponent<TextLabel>();
    label.text = std::move(text);
    label.fontSize = style.fontSize;
    label.color = style.color;
    label.alignment = style.alignment;
    return label;
}

Button& CreateButton(Scene& scene, std::string name, SceneObject* parent, const WidgetRect& rect, std::string image,
                     std::string label) {
    auto& button = CreateWidgetGroup(scene, std::move(name), parent, rect).AddComponent<Button>();
    button.image = std::move(image);
    button.label = std::move(label);
    return button;
}

Panel& CreatePanel(Scene& scene, std::string name, SceneObject* parent, const WidgetRect& rect, const Color& color,
                   std::string image, bool blocksTouches) {
    auto& panel = CreateWidgetGroup(scene, std::move(name), parent, rect).AddComponent<Panel>();
    panel.color = color;
    panel.image = std::move(image);
    panel.blocksTouches = blocksTouches;
    return panel;
}

Slider& CreateSlider(Scene& scene, std::string name, SceneObject* parent, const WidgetRect& rect, float minValue,
                     float maxValue, float value) {
    auto& slider = CreateWidgetGroup(scene, std::move(name), parent, rect).AddComponent<Slider>();
    // The range goes in before the value, so the value is not set against the component's default
    // range. Setting it without notifying keeps creation from looking like a change made by the
    // player.
    slider.minValue = minValue;
    slider.maxValue = maxValue;
    slider.SetValueWithoutNotify(value);
    return slider;
}

Button& CreateBackButton(Scene& scene, std::string name, SceneObject& canvas) {
    // 53 points on a 360-point-tall phone, still 48 where a home bar takes 30 of them; a
    // fingertip's width from the corner.
    constexpr float SIZE = 160.0f;
    constexpr float MARGIN = 40.0f;
    // Positions refer to a widget's centre, so half the size is added to the margin: 40 + 80 =
    // 120. The button then covers 40 to 200 units from the left and top edges; y is negated
    // because down is negative.
    constexpr float OFFSET = MARGIN + SIZE * 0.5f;
    return CreateButton(scene, std::move(name), &canvas, {{OFFSET, -OFFSET}, {SIZE, SIZE}, WidgetRect::TOP_LEFT},
                        "LeftArrow");
}

Toggle& CreateToggle(Scene& scene, std::string name, SceneObject* parent, const WidgetRect& rect, std::string label,
                     bool isOn) {
    auto& toggle = CreateWidgetGroup(scene, std::move(name), parent, rect).AddComponent<Toggle>();
    toggle.label = std::move(label);
    // The initial state is set silently, as for the slider, so that only later changes reach the
    // callbacks.
    toggle.SetIsOnWithoutNotify(isOn);
    return toggle;
}

}  // namespace cornered
