// Widget state: buttons, sliders, toggles, drop-downs, panels and text labels on the
// canvas, and 3D text labels in the world. Each widget object also carries a
// RectTransform (3D labels excepted). State and handlers live here; the backend only draws.
//
// Handlers: a widget's "notify" operations run its handlers; the "WithoutNotify" forms
// only change the state (set-up code uses them so it does not trigger saves).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/resources.h"

namespace cornered {

// A plain rectangle: a dialog background, a dimming layer, an icon. Blocks touches to the
// widgets below it when `blocksTouches` is set.
class Panel : public ClonableComponent<Panel> {
public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string image;  // image resource name, empty for a flat colour
    bool blocksTouches = true;
};

// Widgets the player can operate.
class Selectable : public Component {
public:
    bool interactable = true;
};

class Button : public ClonableComponent<Button, Selectable> {
public:
    std::string image;  // image resource name of the icon
    std::string label;  // text drawn on the button, may be empty
    std::vector<std::function<void()>> onPressed;
    std::vector<std::function<void()>> onReleased;
    std::vector<std::function<void()>> onClick;
    // A press whose finger comes up more than this many screen pixels above or below where
    // it went down is a swipe across the button: it releases without a click. None: a press
    // clicks however far the finger travelled over the button.
    std::optional<float> maxClickTravelY;

    bool IsPressed() const { return pressed; }

    // Widget input side.
    void Press();
    void Release(bool click);

private:
    bool pressed = false;
};

// Makes the buttons among its object's children a phone's d-pad. The whole box round their
// touch areas answers, each point going to the nearest button, so no gap between two buttons
// is dead. A finger that went down on one keeps it while drifting up to half a button
// beyond its touch area, and sliding onto another pad's button lets go of the first
// (release, no click) and presses the second; coming back onto a button, or resting on one
// that becomes usable, presses it. Lifting anywhere releases.
class ButtonPad : public ClonableComponent<ButtonPad> {};

class Slider : public ClonableComponent<Slider, Selectable> {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    std::vector<std::function<void(float)>> onValueChanged;

    float Value() const { return value; }
    // Clamps to [minValue, maxValue]; handlers run when the value changes.
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);
    // 0..1 along the range.
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized) { SetValue(minValue + normalized * (maxValue - minValue)); }

    bool IsDragged() const { return dragged; }
    void SetDragged(bool isDragged) { dragged = isDragged; }

private:
    float Clamp(float candidate) const;
    float value = 0.0f;
    bool dragged = false;
};

class Toggle : public ClonableComponent<Toggle, Selectable> {
public:
    std::string label;
    std::vector<std::function<void(bool)>> onValueChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn = on; }

private:
    bool isOn = false;
};

class Dropdown : public ClonableComponent<Dropdown, Selectable> {
public:
    std::vector<std::string> options;
    std::vector<std::function<void(int)>> onValueChanged;

    int Value() const { return value; }
    // Clamps to the option list; handlers run when the value changes. Closes the list.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    const std::string& SelectedText() const;

    // The open list of options, drawn over every other widget.
    bool IsExpanded() const { return expanded; }
    void SetExpanded(bool open) { expanded = open; }

private:
    int Clamp(int index) const;
    int value = 0;
    bool expanded = false;
};

enum class TextAlignment { Left, Center, Right };

class TextLabel : public ClonableComponent<TextLabel> {
public:
    std::string text;
    float fontSize = 48.0f;  // canvas units
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    TextAlignment alignment = TextAlignment::Center;
};

// Text standing in the world, in its object's xy plane, reading along +x.
class TextLabel3D : public ClonableComponent<TextLabel3D> {
public:
    std::string text;
    float fontSize = 10.0f;  // world units
    ColorGradient gradient;
    // An image resource drawn just before the text, from its baseline to the top of its
    // capitals, in the text's colours; empty for none.
    std::string image;
    // 1 opaque, 0 not drawn; scales the alpha of the text and of its image.
    float opacity = 1.0f;
};

}  // namespace cornered
