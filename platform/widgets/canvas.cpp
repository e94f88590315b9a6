/*
 * Lays out a scene's widgets in canvas units and turns touches into presses, drags and clicks.
 * HandleTouches converts each touch to a canvas point and passes it to Began, Moved or Ended,
 * which share one Finger entry per finger id; that entry remembers the pressed widget until the
 * finger lifts or leaves a button. Hit tests resolve rectangles afresh from the object tree, so
 * they follow widgets that move or hide. An open dropdown takes a new press before any widget
 * does.
 */
#include "platform/widgets/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/scene.h"
#include "platform/widgets/widgets.h"

namespace cornered {
namespace {

// Lists a parent before its children, so children are drawn over it. An inactive object hides its
// whole subtree; one without a RectTransform is left out, but its children are still visited.
void CollectWidgets(SceneObject& object, std::vector<SceneObject*>& out) {
    if (!object.ActiveSelf()) return;
    if (object.GetComponent<RectTransform>() != nullptr) out.push_back(&object);
    for (SceneObject* child : object.Children()) CollectWidgets(*child, out);
}

// A blocking panel counts although it cannot be pressed: WidgetAt returns it, and what lies
// beneath gets no touch.
bool TakesTouches(const SceneObject& object) {
    if (object.GetComponent<Selectable>() != nullptr) return true;
    const Panel* panel = object.GetComponent<Panel>();
    return panel != nullptr && panel->blocksTouches;
}

Dropdown* OpenDropdown(const Scene& scene) {
    for (Dropdown* dropdown : scene.ActiveComponents<Dropdown>()) {
        if (dropdown->IsExpanded()) return dropdown;
    }
    return nullptr;
}

}  // namespace

void Canvas::SetScreenSize(int screenWidth, int screenHeight) {
    const float w = static_cast<float>(std::max(screenWidth, 1));
    const float h = static_cast<float>(std::max(screenHeight, 1));
    scale = std::min(w / REFERENCE_WIDTH, h / REFERENCE_HEIGHT);
    width = w / scale;
    height = h / scale;
}

// Later moves and lifts of fingers already down find no entry and are ignored.
void Canvas::Reset() { fingers.clear(); }

// Resolves from the root down by recursion. An object without a RectTransform hands its parent's
// rectangle on unchanged.
CanvasRect Canvas::RectOf(const SceneObject& object) const {
    const SceneObject* parent = object.Parent();
    const CanvasRect parentRect = parent == nullptr ? Bounds() : RectOf(*parent);
    const RectTransform* rect = object.GetComponent<RectTransform>();
    return rect == nullptr ? parentRect : rect->Resolve(parentRect);
}

// Options hang below the box, each as high as the box itself. For a box at y 500 and height 40,
// option 0 is at 460 and option 1 at 420.
CanvasRect Canvas::OptionRect(const Dropdown& dropdown, int index) const {
    const CanvasRect box = RectOf(dropdown.Owner());
    return {box.x, box.y - box.height * static_cast<float>(index + 1), box.width, box.height};
}

std::vector<SceneObject*> Canvas::WidgetsInDrawOrder(const Scene& scene) const {
    std::vector<SceneObject*> widgets;
    for (SceneObject* root : scene.Roots()) CollectWidgets(*root, widgets);
    return widgets;
}

// Searches the draw order backwards, so the widget drawn last, on top, wins.
SceneObject* Canvas::WidgetAt(const Scene& scene, const Vec2& point) const {
    const std::vector<SceneObject*> widgets = WidgetsInDrawOrder(scene);
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        if (TakesTouches(**it) && RectOf(**it).Contains(point)) return *it;
    }
    return nullptr;
}

void Canvas::HandleTouches(Scene& scene, const Input& input) {
    for (const Touch& touch : input.Touches()) {
        const Vec2 point = ScreenToCanvas(touch.x, touch.y);
        if (touch.phase == TouchPhase::Began) {
            Finger& finger = fingers[touch.fingerId];
            // Kept in screen pixels, not canvas units, so a button's click travel limit is
            // measured in screen pixels too.
            finger.pressPixelY = touch.y;
            Began(scene, finger, point);
            continue;
        }
        // A finger that went down before the scene was loaded presses nothing here.
        const auto found = fingers.find(touch.fingerId);
        if (found == fingers.end()) continue;
        Finger& finger = found->second;
        switch (touch.phase) {
            case TouchPhase::Moved:
                Moved(scene, finger, point);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Cancelled:
                Ended(scene, finger, point, touch.y - finger.pressPixelY, touch.phase == TouchPhase::Cancelled);
                // Erased by id rather than through the iterator, which would be invalid if a
                // handler run by Ended had called Reset.
                fingers.erase(touch.fingerId);
                break;
            case TouchPhase::Began:
            case TouchPhase::Stationary:
                break;
        }
    }
}

// Returns true when a list was open, which means the touch is used up and Began must press
// nothing. A touch on the dropdown's own box also counts as outside the list.
bool Canvas::HandleOpenDropdown(Scene& scene, const Vec2& point) {
    Dropdown* dropdown = OpenDropdown(scene);
    if (dropdown == nullptr) return false;
    for (int i = 0; i < static_cast<int>(dropdown->options.size()); ++i) {
        if (OptionRect(*dropdown, i).Contains(point)) {
            dropdown->SetValue(i);
            return true;
        }
    }
    // A touch outside the open list closes it and does nothing else.
    dropdown->SetExpanded(false);
    return true;
}

bool Canvas::HeldByAFinger(const SceneObject& widget) const {
    return std::any_of(fingers.begin(), fingers.end(),
                       [&widget](const auto& entry) { return entry.second.pressedWidget == &widget; });
}

void Canvas::Began(Scene& scene, Finger& finger, const Vec2& point) {
    finger.pressedWidget = nullptr;
    if (HandleOpenDropdown(scene, point)) return;
    SceneObject* widget = WidgetAt(scene, point);
    // A widget held by one finger ignores a second, so the second finger's lift cannot release or
    // click it.
    if (widget == nullptr || HeldByAFinger(*widget)) return;
    Selectable* selectable = widget->GetComponent<Selectable>();
    if (selectable == nullptr || !selectable->interactable) return;
    finger.pressedWidget = widget;
    if (Button* button = widget->GetComponent<Button>()) button->Press();
    if (Slider* slider = widget->GetComponent<Slider>()) {
        slider->SetDragged(true);
        // The slider jumps to the touched point at once, without waiting for a move.
        Moved(scene, finger, point);
    }
}

void Canvas::Moved(Scene& scene, Finger& finger, const Vec2& point) {
    SceneObject* widget = finger.pressedWidget;
    if (widget == nullptr) return;
    // Leaving a button releases it without a click, and forgetting the widget means that sliding
    // back does not press it again. Sliders skip this and follow the finger beyond their edges.
    if (Button* button = widget->GetComponent<Button>(); button != nullptr && WidgetAt(scene, point) != widget) {
        finger.pressedWidget = nullptr;
        button->Release(false);
        return;
    }
    Slider* slider = widget->GetComponent<Slider>();
    if (slider == nullptr || !slider->interactable) return;
    const CanvasRect rect = RectOf(*widget);
    if (rect.width <= 0.0f) return;
    // For a slider at x 100 and 200 wide, a point at x 150 gives 0.25; anything past 300 stays at
    // 1.
    slider->SetNormalizedValue(std::clamp((point.x - rect.x) / rect.width, 0.0f, 1.0f));
}

void Canvas::Ended(Scene& scene, Finger& finger, const Vec2& point, float travelY, bool cancelled) {
    SceneObject* widget = finger.pressedWidget;
    finger.pressedWidget = nullptr;
    if (widget == nullptr) return;
    // The widget may have been hidden or disabled by its own press handler.
    const bool stillThere = widget->ActiveInHierarchy() && WidgetAt(scene, point) == widget;
    const Selectable* selectable = widget->GetComponent<Selectable>();
    Button* button = widget->GetComponent<Button>();
    // Without a limit no travel counts as a swipe. With a limit of 30, lifting 45 pixels above or
    // below the press cancels the click even if the finger is still on the button.
    const bool swiped = button != nullptr && button->maxClickTravelY && std::abs(travelY) > *button->maxClickTravelY;
    const bool click = !cancelled && stillThere && !swiped && selectable != nullptr && selectable->interactable;
    // The click is decided before this call, so what the button's handler changes cannot alter it.
    // A press that ends without a click must still be released.
    if (button != nullptr) button->Release(click);
    if (Slider* slider = widget->GetComponent<Slider>()) slider->SetDragged(false);
    if (!click) return;
    if (Toggle* toggle = widget->GetComponent<Toggle>()) toggle->SetIsOn(!toggle->IsOn());
    if (Dropdown* dropdown = widget->GetComponent<Dropdown>()) dropdown->SetExpanded(true);
}

}  // namespace cornered
