/*
 * Lays widgets out on a scaled canvas and turns a frame's touches into presses, drags and clicks.
 * Rectangles are worked out from the parent chain at every query, so a hit test sees the hierarchy
 * as it stands at that moment. Between frames the canvas keeps its layout numbers and one record
 * per finger that is down, holding a plain pointer to the pressed widget; Reset has to drop these
 * records when the scene's objects go away. HandleTouches sends each touch by its phase to Began,
 * Moved, FollowOnPad or Ended, which share WidgetAt as their hit test.
 */
#include "platform/widgets/canvas.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/scene.h"
#include "platform/widgets/widgets.h"

namespace cornered {
namespace {

// An inactive object hides its whole subtree, while an active one without a RectTransform is left
// out but its children are still visited. Parents come before children, the order WidgetAt walks
// backwards.
void CollectWidgets(SceneObject& object, std::vector<SceneObject*>& out) {
    if (!object.ActiveSelf()) return;
    if (object.GetComponent<RectTransform>() != nullptr) out.push_back(&object);
    for (SceneObject* child : object.Children()) CollectWidgets(*child, out);
}

// Labels and panels that do not block are passed over, so a touch on them reaches what lies
// beneath.
bool TakesTouches(const SceneObject& object) {
    if (object.GetComponent<Selectable>() != nullptr) return true;
    const Panel* panel = object.GetComponent<Panel>();
    return panel != nullptr && panel->blocksTouches;
}

// Only a direct child of the pad counts; a button nested deeper behaves as an ordinary one.
const SceneObject* PadOf(const SceneObject& widget) {
    const SceneObject* parent = widget.Parent();
    const bool onPad =
        parent != nullptr && parent->GetComponent<ButtonPad>() != nullptr && widget.GetComponent<Button>() != nullptr;
    return onPad ? parent : nullptr;
}

// The amounts are added on both sides, so the centre stays put: growing by 10 makes the rectangle
// 20 wider.
CanvasRect Grown(const CanvasRect& rect, float byX, float byY) {
    return {rect.x - byX, rect.y - byY, rect.width + 2.0f * byX, rect.height + 2.0f * byY};
}

CanvasRect Union(const CanvasRect& a, const CanvasRect& b) {
    const float left = std::min(a.x, b.x);
    const float bottom = std::min(a.y, b.y);
    const float right = std::max(a.x + a.width, b.x + b.width);
    const float top = std::max(a.y + a.height, b.y + b.height);
    return {left, bottom, right - left, top - bottom};
}

// Zero inside the rectangle and on its edge. For x = 100, width = 50 and a point at 170, dx is
// max(-70, 0, 20) = 20. The square is enough, as distances are only compared.
float DistanceSquared(const CanvasRect& rect, const Vec2& point) {
    const float dx = std::max({rect.x - point.x, 0.0f, point.x - (rect.x + rect.width)});
    const float dy = std::max({rect.y - point.y, 0.0f, point.y - (rect.y + rect.height)});
    return dx * dx + dy * dy;
}

Dropdown* OpenDropdown(const Scene& scene) {
    for (Dropdown* dropdown : scene.ActiveComponents<Dropdown>()) {
        if (dropdown->IsExpanded()) return dropdown;
    }
    return nullptr;
}

}  // namespace

void Canvas::SetScreenSize(int newWidth, int newHeight) {
    screenWidth = newWidth;
    screenHeight = newHeight;
    Layout();
}

// No new layout is needed: the scale does not depend on this ratio, and touch sizes read it at
// each query. NaN also falls back to 1.
void Canvas::SetPixelsPerPoint(float pixels) { pixelsPerPoint = pixels > 0.0f ? pixels : 1.0f; }

void Canvas::SetSafeArea(const ScreenInsets& pixels) {
    // The page measures them; what is not a length there is no inset.
    const auto inset = [](float value) { return std::isfinite(value) && value > 0.0f ? value : 0.0f; };
    safeArea = {inset(pixels.left), inset(pixels.top), inset(pixels.right), inset(pixels.bottom)};
    Layout();
}

void Canvas::Layout() {
    // Insets that leave less than a pixel are ignored rather than squeezing the canvas to nothing.
    const float screenW = static_cast<float>(std::max(screenWidth, 1));
    const float screenH = static_cast<float>(std::max(screenHeight, 1));
    // The stored insets themselves are cleared, so ScreenToCanvas and CanvasToScreen agree with
    // the layout.
    if (safeArea.left + safeArea.right >= screenW - 1.0f || safeArea.top + safeArea.bottom >= screenH - 1.0f)
        safeArea = {};
    const float w = screenW - safeArea.left - safeArea.right;
    const float h = screenH - safeArea.top - safeArea.bottom;
    // The tighter axis sets the scale and the other gains canvas units. A 2400 x 1080 area gives
    // min(1.25, 1) = 1 and a 2400 x 1080 canvas; 1280 x 960 gives 2/3 and 1920 x 1440. Both sides
    // are above zero here, so the divisions hold.
    scale = std::min(w / REFERENCE_WIDTH, h / REFERENCE_HEIGHT);
    width = w / scale;
    height = h / scale;
}

void Canvas::Reset() { fingers.clear(); }

// Recurses up to the root; an ancestor without a RectTransform hands its own parent's rectangle
// through unchanged.
CanvasRect Canvas::RectOf(const SceneObject& object) const {
    const SceneObject* parent = object.Parent();
    const CanvasRect parentRect = parent == nullptr ? Bounds() : RectOf(*parent);
    const RectTransform* rect = object.GetComponent<RectTransform>();
    return rect == nullptr ? parentRect : rect->Resolve(parentRect);
}

CanvasRect Canvas::OptionRect(const Dropdown& dropdown, int index) const {
    const CanvasRect box = RectOf(dropdown.Owner());
    const float rowHeight = std::max(box.height, MIN_TOUCH_POINTS * pixelsPerPoint / scale);
    const float listHeight = rowHeight * static_cast<float>(dropdown.options.size());
    // The list opens below its box, moved up as far as the canvas's bottom edge needs.
    const float listTop = std::min(std::max(box.y, listHeight), height);
    // Rows count downwards from the top. With five rows of 60 and a box at y = 100, the top moves
    // up to 300, option 0 starts at 240 and option 4 at 0.
    return {box.x, listTop - rowHeight * static_cast<float>(index + 1), box.width, rowHeight};
}

std::vector<SceneObject*> Canvas::WidgetsInDrawOrder(const Scene& scene) const {
    std::vector<SceneObject*> widgets;
    for (SceneObject* root : scene.Roots()) CollectWidgets(*root, widgets);
    return widgets;
}

// The least size is converted from points to canvas units: 48 points at 3 pixels each and scale
// 1.5 are 96 units. A 60 x 120 widget then gains 18 on its left and right and nothing in height.
CanvasRect Canvas::GrownToTouchSize(const SceneObject& widget) const {
    const CanvasRect rect = RectOf(widget);
    const float least = MIN_TOUCH_POINTS * pixelsPerPoint / scale;
    return Grown(rect, std::max(least - rect.width, 0.0f) * 0.5f, std::max(least - rect.height, 0.0f) * 0.5f);
}

// Disabled buttons still count, so the area does not shrink when one becomes unusable. With no
// button shown, the pad's own rectangle stands in.
CanvasRect Canvas::PadArea(const SceneObject& pad) const {
    std::optional<CanvasRect> area;
    for (const SceneObject* child : pad.Children()) {
        if (!child->ActiveSelf() || child->GetComponent<Button>() == nullptr) continue;
        const CanvasRect touch = GrownToTouchSize(*child);
        area = area ? Union(*area, touch) : touch;
    }
    return area.value_or(RectOf(pad));
}

// All buttons of a pad share one area, which leaves WidgetAt to choose between them by distance.
CanvasRect Canvas::TouchRectOf(const SceneObject& widget) const {
    const SceneObject* pad = PadOf(widget);
    return pad != nullptr ? PadArea(*pad) : GrownToTouchSize(widget);
}

// Goes from the topmost widget down. A near miss is only remembered, while a hit on a drawn shape
// ends the search. Whether a widget is interactable plays no part, so a disabled one still covers
// what is below it.
SceneObject* Canvas::WidgetAt(const Scene& scene, const Vec2& point) const {
    const std::vector<SceneObject*> widgets = WidgetsInDrawOrder(scene);
    SceneObject* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        SceneObject& widget = **it;
        if (!TakesTouches(widget)) continue;
        const CanvasRect drawn = RectOf(widget);
        if (drawn.Contains(point)) {
            const bool operable = widget.GetComponent<Selectable>() != nullptr;
            // An operable shape wins outright, but a panel gives way to a near miss found above
            // it: a finger just beside a dialog's small button still gets the button.
            return operable || nearest == nullptr ? &widget : nearest;
        }
        if (widget.GetComponent<Selectable>() == nullptr || !TouchRectOf(widget).Contains(point)) continue;
        const float distance = DistanceSquared(drawn, point);
        // On equal distances the earlier find stays, which is the one on top.
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = &widget;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void Canvas::HandleTouches(Scene& scene, const Input& input) {
    for (const Touch& touch : input.Touches()) {
        const Vec2 point = ScreenToCanvas(touch.x, touch.y);
        if (touch.phase == TouchPhase::Began) {
            Finger& finger = fingers[touch.fingerId];
            // Kept in screen pixels, the unit of maxClickTravelY.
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
            case TouchPhase::Stationary:
                // A button under a still thumb may have become usable (the controls tutorial).
                if (finger.onPad) FollowOnPad(scene, finger, point);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Cancelled:
                // A cancelled touch takes the same path, so its button is released and its
                // slider's drag ends, without a click.
                Ended(scene, finger, point, touch.y - finger.pressPixelY, touch.phase == TouchPhase::Cancelled);
                fingers.erase(touch.fingerId);
                break;
            case TouchPhase::Began:
                break;
        }
    }
}

// True means the touch is used up. The option is chosen as the finger goes down, and since the
// finger then holds no widget, lifting it over the box does not open the list again.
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
    // Comes before WidgetAt, which knows only the widgets' own rectangles and not the open list's
    // rows.
    if (HandleOpenDropdown(scene, point)) return;
    SceneObject* widget = WidgetAt(scene, point);
    if (widget == nullptr || HeldByAFinger(*widget)) return;
    // A thumb that lands on a pad's button it may not use yet can still slide to one it may.
    finger.onPad = PadOf(*widget) != nullptr;
    Selectable* selectable = widget->GetComponent<Selectable>();
    // A blocking panel ends here too: it has no Selectable and simply swallows the touch.
    if (selectable == nullptr || !selectable->interactable) return;
    finger.pressedWidget = widget;
    if (Button* button = widget->GetComponent<Button>()) button->Press();
    if (Slider* slider = widget->GetComponent<Slider>()) {
        slider->SetDragged(true);
        // Sets the value at once, so a tap on the track moves the slider without any drag.
        Moved(scene, finger, point);
    }
}

// Picks the button the finger should hold now, then releases the old one and presses the new one
// if they differ.
void Canvas::FollowOnPad(Scene& scene, Finger& finger, const Vec2& point) {
    SceneObject* held = finger.pressedWidget;
    SceneObject* target = nullptr;
    SceneObject* under = WidgetAt(scene, point);
    if (under != nullptr && PadOf(*under) != nullptr) {
        const Selectable* selectable = under->GetComponent<Selectable>();
        // The button already held stays held even if it has been disabled meanwhile; a new one
        // must be usable and not held by another finger.
        const bool free = under == held || (selectable->interactable && !HeldByAFinger(*under));
        target = free ? under : nullptr;
    } else if (held != nullptr) {
        const CanvasRect touch = GrownToTouchSize(*held);
        // Measured from the button's own touch area, since the pad's would span its neighbours. A
        // touch area from 0 to 100 keeps the finger from -50 to 150 on that axis.
        if (Grown(touch, touch.width * 0.5f, touch.height * 0.5f).Contains(point)) target = held;
    }
    if (target == held) return;
    finger.pressedWidget = nullptr;
    // The old button is let go before the new one is pressed, so one finger never holds two.
    if (held != nullptr) held->GetComponent<Button>()->Release(false);
    if (target == nullptr) return;
    finger.pressedWidget = target;
    target->GetComponent<Button>()->Press();
}

void Canvas::Moved(Scene& scene, Finger& finger, const Vec2& point) {
    if (finger.onPad) {
        FollowOnPad(scene, finger, point);
        return;
    }
    SceneObject* widget = finger.pressedWidget;
    if (widget == nullptr) return;
    // Once let go, the button is not pressed again when the finger returns. Toggles and drop-downs
    // are not checked here; Ended decides for them.
    if (Button* button = widget->GetComponent<Button>(); button != nullptr && WidgetAt(scene, point) != widget) {
        finger.pressedWidget = nullptr;
        button->Release(false);
        return;
    }
    Slider* slider = widget->GetComponent<Slider>();
    if (slider == nullptr || !slider->interactable) return;
    const CanvasRect rect = RectOf(*widget);
    // Avoids dividing by a zero width below.
    if (rect.width <= 0.0f) return;
    // There is no hit test, so the finger may leave the slider. At x = 400 and width 200, a point
    // at 450 gives 0.25 and one at 900 is held to 1.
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
    // Only vertical travel counts, in either direction: with a limit of 40, a travel of -55 is a
    // swipe.
    const bool swiped = button != nullptr && button->maxClickTravelY && std::abs(travelY) > *button->maxClickTravelY;
    const bool click = !cancelled && stillThere && !swiped && selectable != nullptr && selectable->interactable;
    // Runs even when the click is refused, or the button would stay pressed; the same holds for
    // the slider's drag below.
    if (button != nullptr) button->Release(click);
    if (Slider* slider = widget->GetComponent<Slider>()) slider->SetDragged(false);
    if (!click) return;
    if (Toggle* toggle = widget->GetComponent<Toggle>()) toggle->SetIsOn(!toggle->IsOn());
    if (Dropdown* dropdown = widget->GetComponent<Dropdown>()) dropdown->SetExpanded(true);
}

}  // namespace cornered
