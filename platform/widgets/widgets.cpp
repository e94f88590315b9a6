/*
 * Changes the state of buttons, sliders, toggles and drop-downs and runs their handlers. Each
 * notifying operation stores the new state first, so a handler that reads the widget finds the
 * value it is told about. Setting a slider, toggle or drop-down to the value it already has runs
 * no handlers.
 */
#include "platform/widgets/widgets.h"

#include <algorithm>

namespace cornered {
namespace {

template <typename Handlers, typename... Args>
void Notify(const Handlers& handlers, Args... args) {
    // A handler may load a scene or change the list's owner; walk a copy.
    const Handlers copy = handlers;  // NOLINT(performance-unnecessary-copy-initialization)
    for (const auto& handler : copy) handler(args...);
}

}  // namespace

void Button::Press() {
    pressed = true;
    Notify(onPressed);
}

void Button::Release(bool click) {
    pressed = false;
    Notify(onReleased);
    // A click comes after the release handlers, never instead of them.
    if (click) Notify(onClick);
}

float Slider::Clamp(float candidate) const {
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    return std::clamp(candidate, low, high);
}

void Slider::SetValue(float newValue) {
    const float clamped = Clamp(newValue);
    if (clamped == value) return;
    value = clamped;
    Notify(onValueChanged, value);
}

void Slider::SetValueWithoutNotify(float newValue) { value = Clamp(newValue); }

float Slider::NormalizedValue() const {
    // A reversed range works too: from 10 to 0, a value of 8 gives (8 - 10) / (0 - 10) = 0.2. An
    // empty range gives 0 instead of dividing by zero.
    return maxValue == minValue ? 0.0f : (value - minValue) / (maxValue - minValue);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    Notify(onValueChanged, isOn);
}

int Dropdown::Clamp(int index) const {
    if (options.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int index) {
    // Closes the list even when the option picked is the current one.
    expanded = false;
    const int clamped = Clamp(index);
    if (clamped == value) return;
    value = clamped;
    Notify(onValueChanged, value);
}

void Dropdown::SetValueWithoutNotify(int index) { value = Clamp(index); }

const std::string& Dropdown::SelectedText() const {
    static const std::string NONE;
    return options.empty() ? NONE : options[static_cast<size_t>(Clamp(value))];
}

}  // namespace cornered
