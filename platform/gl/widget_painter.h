// Draws the canvas: every active widget in the canvas's draw order (later on top), an open
// drop-down list above everything, in one UI batch. Looks: buttons show their image with a
// darker, slightly sunk look while pressed and a faded grey one when not interactable;
// sliders a track, a filled part and (when operable) a knob; toggles a check box; labels are
// wrapped or shrunk to stay inside their rectangle, with a dark rim that keeps them readable
// over the world.
#pragma once

#include "platform/gl/image_atlas.h"
#include "platform/gl/text_layout.h"
#include "platform/gl/ui_batch.h"

namespace cornered {

class Button;
class Canvas;
class Dropdown;
class Panel;
class Scene;
class SceneObject;
class Slider;
class TextLabel;
class Toggle;

class WidgetPainter {
public:
    static constexpr Color ACCENT{1.0f, 0.76f, 0.18f, 1.0f};
    static constexpr Color PLATE{0.16f, 0.36f, 0.72f, 1.0f};
    static constexpr Color FIELD{0.08f, 0.09f, 0.13f, 0.85f};
    static constexpr Color TEXT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr float CORNER_RADIUS = 16.0f;  // canvas units

    WidgetPainter(ImageAtlas& imageAtlas, const TextLayouter& textLayouter) : images(imageAtlas), text(textLayouter) {}

    void Paint(const Scene& scene, const Canvas& canvas, UiBatch& batch);

private:
    void PaintWidget(const SceneObject& object, const PixelRect& rect, float scale, UiBatch& batch);
    void PaintPanel(const Panel& panel, const PixelRect& rect, float scale, UiBatch& batch);
    void PaintButton(const Button& button, const PixelRect& rect, float scale, UiBatch& batch);
    void PaintSlider(const Slider& slider, const PixelRect& rect, UiBatch& batch);
    void PaintToggle(const Toggle& toggle, const PixelRect& rect, float scale, UiBatch& batch);
    void PaintDropdown(const Dropdown& dropdown, const PixelRect& rect, float scale, UiBatch& batch);
    void PaintLabel(const TextLabel& label, const PixelRect& rect, float scale, UiBatch& batch);
    void PaintOpenList(const Dropdown& dropdown, const Canvas& canvas, UiBatch& batch);
    // An image by name, or a plain rounded plate in `fallback` when there is none.
    void ImageOrPlate(const std::string& name, const PixelRect& rect, const Color& tint, const Color& fallback,
                      float scale, UiBatch& batch);
    void Words(const std::string& words, float size, TextAlignment alignment, const PixelRect& box, const Color& color,
               float rim, UiBatch& batch);

    ImageAtlas& images;
    const TextLayouter& text;
};

}  // namespace cornered
