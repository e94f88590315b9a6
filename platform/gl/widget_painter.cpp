/*
 * Turns the canvas's widgets into rounded plates, images and text appended to a UiBatch, which
 * keeps them in painter's order. Paint walks the widgets, sets each one's turn on the batch and
 * hands its pixel rectangle to PaintWidget, which picks a painter by the components the object
 * has. Those painters share ImageOrPlate for pictures and Words for text, and lengths kept in
 * canvas units are multiplied by the canvas scale on the way. Nothing is kept between calls, and
 * the batch is not cleared here, so new quads land on top of what it already holds.
 */
#include "platform/gl/widget_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/scene.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/widgets.h"

namespace cornered {
namespace {

// The alpha argument multiplies the colour's own alpha instead of replacing it: FIELD at 0.5 ends
// up at 0.85 * 0.5 = 0.425.
Color Tinted(const Color& c, float factor, float alpha = 1.0f) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a * alpha};
}

// A negative amount grows the rectangle, which is how halos and dark outlines are made. Nothing
// stops the size going below zero, so keep the amount under half the shorter side.
PixelRect Inset(const PixelRect& r, float by) {
    return {r.x + by, r.y + by, r.width - 2.0f * by, r.height - 2.0f * by};
}

PixelRect ToPixels(const CanvasRect& r, const Canvas& canvas) {
    const Vec2 corner = canvas.CanvasToScreen({r.x, r.y});
    return {corner.x, corner.y, r.width * canvas.Scale(), r.height * canvas.Scale()};
}

// A widget turned about its pivot, clockwise on screen.
Mat4 TurnAbout(const PixelRect& rect, const RectTransform& transform) {
    if (transform.rotationDegrees == 0.0f) return Mat4();
    // The pivot is a fraction of the rectangle, so (0.5, 0.5) is its centre.
    const Vec3 pivot{rect.x + transform.pivot.x * rect.width, rect.y + transform.pivot.y * rect.height, 0.0f};
    // Read from right to left: move the pivot to the origin, turn, move back. The angle is negated
    // because a positive turn is counter-clockwise when y grows upward.
    return Mat4::Translation(pivot) * Mat4::RotationZ(-transform.rotationDegrees * std::numbers::pi_v<float> / 180.0f) *
           Mat4::Translation(-pivot);
}

}  // namespace

void WidgetPainter::Paint(const Scene& scene, const Canvas& canvas, UiBatch& batch) {
    const float scale = canvas.Scale();
    const Dropdown* open = nullptr;
    for (const SceneObject* object : canvas.WidgetsInDrawOrder(scene)) {
        // Each object the canvas lists must carry a RectTransform, as it is dereferenced straight
        // away.
        const RectTransform* transform = object->GetComponent<RectTransform>();
        const PixelRect rect = ToPixels(canvas.RectOf(*object), canvas);
        batch.SetTransform(TurnAbout(rect, *transform));
        PaintWidget(*object, rect, scale, batch);
        // Only remembered here, since widgets later in the order would cover a list painted now.
        // If several are expanded, the last one in draw order wins.
        if (const Dropdown* dropdown = object->GetComponent<Dropdown>();
            dropdown != nullptr && dropdown->IsExpanded()) {
            open = dropdown;
        }
    }
    // Without this reset the open list, and whatever the caller adds next, would turn with the
    // last widget.
    batch.SetTransform(Mat4());
    if (open != nullptr) PaintOpenList(*open, canvas, batch);
}

void WidgetPainter::PaintWidget(const SceneObject& object, const PixelRect& rect, float scale, UiBatch& batch) {
    // Separate tests, not a chain: an object with several of these components gets them all,
    // layered in this order, so a label lies over its panel.
    if (const Panel* panel = object.GetComponent<Panel>()) PaintPanel(*panel, rect, scale, batch);
    if (const Button* button = object.GetComponent<Button>()) PaintButton(*button, rect, scale, batch);
    if (const Slider* slider = object.GetComponent<Slider>()) PaintSlider(*slider, rect, batch);
    if (const Toggle* toggle = object.GetComponent<Toggle>()) PaintToggle(*toggle, rect, scale, batch);
    if (const Dropdown* dropdown = object.GetComponent<Dropdown>()) PaintDropdown(*dropdown, rect, scale, batch);
    if (const TextLabel* label = object.GetComponent<TextLabel>()) PaintLabel(*label, rect, scale, batch);
}

void WidgetPainter::ImageOrPlate(const std::string& name, const PixelRect& rect, const Color& tint,
                                 const Color& fallback, float scale, UiBatch& batch) {
    const ImageRegion* image = name.empty() ? nullptr : images.Find(name);
    if (image != nullptr) {
        batch.Image(rect, *image, tint);
        return;
    }
    // The tint multiplies channel by channel, so an unusable button's plate fades as its image
    // would: PLATE's blue becomes 0.72 * 0.58 = 0.42 and its alpha 0.55.
    const Color plate{fallback.r * tint.r, fallback.g * tint.g, fallback.b * tint.b, fallback.a * tint.a};
    batch.Rounded(rect, CORNER_RADIUS * scale, plate);
}

void WidgetPainter::Words(const std::string& words, float size, TextAlignment alignment, const PixelRect& box,
                          const Color& color, float rim, UiBatch& batch) {
    if (words.empty() || color.a <= 0.0f) return;
    const TextLayout layout = text.Layout(words, size, alignment, {box.x, box.y, box.width, box.height});
    batch.Text(layout, color, color, rim);
}

void WidgetPainter::PaintPanel(const Panel& panel, const PixelRect& rect, float scale, UiBatch& batch) {
    if (!panel.image.empty()) {
        ImageOrPlate(panel.image, rect, panel.color, {1, 1, 1, 1}, scale, batch);
        return;
    }
    // A layer as large as the screen (a dimming layer) has square corners; a box, round ones.
    const bool layer =
        rect.width >= 1.5f * Canvas::REFERENCE_WIDTH * scale || rect.height >= 1.5f * Canvas::REFERENCE_HEIGHT * scale;
    // One long side is enough to count as a layer; a panel of exactly the reference size is below
    // the 1.5 limit and stays rounded.
    if (layer) {
        batch.Solid(rect, panel.color);
        return;
    }
    batch.Rounded(rect, CORNER_RADIUS * scale, panel.color);
    // A faint light edge sets a dialog box off from what lies beneath.
    if (panel.color.a > 0.5f) {
        // The edge is a strip two canvas units high along the top, as y grows upward.
        const Color edge{1.0f, 1.0f, 1.0f, 0.10f};
        batch.Rounded({rect.x, rect.y + rect.height - 2.0f * scale, rect.width, 2.0f * scale}, scale, edge);
    }
}

void WidgetPainter::PaintButton(const Button& button, const PixelRect& rect, float scale, UiBatch& batch) {
    // A button with neither image nor text is a touch area drawn as nothing.
    if (button.image.empty() && button.label.empty()) return;
    // A held button glows and sinks a little, in its full colours: only a button that cannot
    // be used is greyed.
    const bool pressed = button.IsPressed() && button.interactable;
    const float side = std::min(rect.width, rect.height);
    // Drawn before the face, so only its border shows. With a shorter side of 100 pixels the halo
    // reaches 8 beyond the button, and its radius of 58 is half of the resulting 116, making it a
    // full circle on a square button.
    if (pressed) batch.Rounded(Inset(rect, -0.08f * side), 0.58f * side, Tinted(ACCENT, 1.0f, 0.6f));
    const PixelRect face = pressed ? Inset(rect, side * 0.05f) : rect;
    const Color tint = button.interactable ? Color{1.0f, 1.0f, 1.0f, 1.0f} : Color{0.55f, 0.55f, 0.58f, 0.55f};
    // A button with text and no image of its own gets a plain plate.
    ImageOrPlate(button.image, face, tint, PLATE, scale, batch);
    if (!button.label.empty()) {
        // The cap of 46 canvas units takes over once the face is taller than about 102 of them.
        const float size = std::min(face.height * 0.45f, 46.0f * scale);
        const Color color = button.interactable ? TEXT_COLOR : Color{0.85f, 0.85f, 0.85f, 0.6f};
        Words(button.label, size, TextAlignment::Center, Inset(face, face.height * 0.12f), color, 0.08f, batch);
    }
}

void WidgetPainter::PaintSlider(const Slider& slider, const PixelRect& rect, UiBatch& batch) {
    const float trackHeight = std::max(rect.height * 0.38f, 4.0f);
    const PixelRect track{rect.x, rect.y + (rect.height - trackHeight) * 0.5f, rect.width, trackHeight};
    batch.Rounded(Inset(track, -2.0f), trackHeight, {0.0f, 0.0f, 0.0f, 0.45f});
    batch.Rounded(track, trackHeight * 0.5f, FIELD);
    const float fill = std::clamp(slider.NormalizedValue(), 0.0f, 1.0f);
    if (fill > 0.0f) {
        // A small value still fills at least the track's height, so the rounded ends keep their
        // shape: on a track 400 wide and 38 high, 0.05 gives 38 pixels, not 20.
        batch.Rounded({track.x, track.y, std::max(track.width * fill, trackHeight), track.height}, trackHeight * 0.5f,
                      ACCENT);
    }
    // Only a slider the player can drag has a knob; a progress bar has none.
    if (slider.interactable) {
        // The knob is centred on the end of the fill, so at either extreme half of it hangs past
        // the track.
        const float knob = rect.height * 1.05f;
        const PixelRect handle{track.x + track.width * fill - knob * 0.5f, rect.y + (rect.height - knob) * 0.5f, knob,
                               knob};
        batch.Rounded(Inset(handle, -2.0f), knob, {0.0f, 0.0f, 0.0f, 0.5f});
        batch.Rounded(handle, knob * 0.5f, slider.IsDragged() ? Color{0.92f, 0.92f, 0.92f, 1.0f} : Color{1, 1, 1, 1});
    }
}

void WidgetPainter::PaintToggle(const Toggle& toggle, const PixelRect& rect, float scale, UiBatch& batch) {
    const float side = std::min(rect.height * 0.8f, rect.width);
    const PixelRect box{rect.x, rect.y + (rect.height - side) * 0.5f, side, side};
    const float alpha = toggle.interactable ? 1.0f : 0.5f;
    batch.Rounded(box, side * 0.2f, {1.0f, 1.0f, 1.0f, 0.9f * alpha});
    // Three nested squares: for a side of 50 pixels the light border is 4.5 wide and the mark
    // inside is 26 across.
    batch.Rounded(Inset(box, side * 0.09f), side * 0.14f, {0.1f, 0.11f, 0.15f, alpha});
    if (toggle.IsOn()) batch.Rounded(Inset(box, side * 0.24f), side * 0.08f, Tinted(ACCENT, 1.0f, alpha));
    const PixelRect words{box.x + side * 1.3f, rect.y, rect.width - side * 1.3f, rect.height};
    Words(toggle.label, std::min(rect.height * 0.55f, 44.0f * scale), TextAlignment::Left, words,
          Tinted(TEXT_COLOR, 1.0f, alpha), 0.1f, batch);
}

void WidgetPainter::PaintDropdown(const Dropdown& dropdown, const PixelRect& rect, float scale, UiBatch& batch) {
    const float alpha = dropdown.interactable ? 1.0f : 0.5f;
    batch.Rounded(rect, CORNER_RADIUS * scale, {1.0f, 1.0f, 1.0f, 0.85f * alpha});
    // The inner radius shrinks by the same 3 units as the inset, keeping the border even around
    // the corners.
    batch.Rounded(Inset(rect, 3.0f * scale), (CORNER_RADIUS - 3.0f) * scale, Tinted(FIELD, 1.0f, alpha));
    const float padding = rect.height * 0.3f;
    const float arrowWidth = rect.height * 0.7f;
    // The words end exactly where the arrow's box starts. At 300 by 40 pixels they span 12 to 260,
    // and the arrow 260 to 288.
    const PixelRect words{rect.x + padding, rect.y, rect.width - 2.0f * padding - arrowWidth, rect.height};
    Words(dropdown.SelectedText(), std::min(rect.height * 0.5f, 44.0f * scale), TextAlignment::Left, words,
          Tinted(TEXT_COLOR, 1.0f, alpha), 0.0f, batch);
    const PixelRect arrow{rect.x + rect.width - padding - arrowWidth, rect.y, arrowWidth, rect.height};
    Words(dropdown.IsExpanded() ? "\xE2\x96\xB2" : "\xE2\x96\xBC", rect.height * 0.45f, TextAlignment::Center, arrow,
          Tinted(ACCENT, 1.0f, alpha), 0.0f, batch);
}

void WidgetPainter::PaintOpenList(const Dropdown& dropdown, const Canvas& canvas, UiBatch& batch) {
    const float scale = canvas.Scale();
    const int count = static_cast<int>(dropdown.options.size());
    // An empty list has no last option; going on would ask for the rectangle of option -1.
    if (count == 0) return;
    const PixelRect first = ToPixels(canvas.OptionRect(dropdown, 0), canvas);
    const PixelRect last = ToPixels(canvas.OptionRect(dropdown, count - 1), canvas);
    // Options run downward, so the last one gives the bottom edge and the first one the top. With
    // 40-pixel options, the first at y 300 and the last at 180, the list starts at 180 and is 160
    // high.
    const PixelRect list{first.x, last.y, first.width, first.y + first.height - last.y};
    batch.Rounded(Inset(list, -6.0f * scale), CORNER_RADIUS * scale, {0.0f, 0.0f, 0.0f, 0.5f});
    batch.Rounded(list, CORNER_RADIUS * scale, {0.13f, 0.15f, 0.22f, 0.98f});
    for (int i = 0; i < count; ++i) {
        const PixelRect option = ToPixels(canvas.OptionRect(dropdown, i), canvas);
        // ACCENT is darkened to 0.45 of its brightness so the white option text stands out against
        // it.
        if (i == dropdown.Value())
            batch.Rounded(Inset(option, 4.0f * scale), CORNER_RADIUS * scale, Tinted(ACCENT, 0.45f, 0.9f));
        const float padding = option.height * 0.3f;
        Words(dropdown.options[static_cast<size_t>(i)], std::min(option.height * 0.5f, 44.0f * scale),
              TextAlignment::Left, {option.x + padding, option.y, option.width - 2.0f * padding, option.height},
              TEXT_COLOR, 0.0f, batch);
    }
}

void WidgetPainter::PaintLabel(const TextLabel& label, const PixelRect& rect, float scale, UiBatch& batch) {
    // The font size is in canvas units and does not depend on the rectangle's height, unlike the
    // other widgets' text.
    Words(label.text, label.fontSize * scale, label.alignment, rect, label.color, 0.14f, batch);
}

}  // namespace cornered
