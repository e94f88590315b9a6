#include "art/icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>

#include "platform/tools/icon_painter.h"

namespace cornered {
namespace {

using namespace shapes;

constexpr int SIZE = 128;
constexpr Point CENTER{64.0f, 64.0f};
constexpr Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color SHADOW{0.0f, 0.0f, 0.0f, 0.35f};

std::function<Color(Point)> Gradient(const Color& top, const Color& bottom, float height) {
    return [=](Point p) {
        const float t = std::clamp(p.y / height, 0.0f, 1.0f);
        return Color{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
                     top.a + (bottom.a - top.a) * t};
    };
}

// A rounded-square plate with a soft drop shadow, a gradient face and a light rim.
void SquarePlate(IconPainter& painter, const Color& top, const Color& bottom) {
    painter.Fill(RoundedBox({64.0f, 67.0f}, 60.0f, 59.0f, 26.0f), SHADOW);
    painter.Fill(RoundedBox(CENTER, 58.0f, 58.0f, 24.0f), Gradient(top, bottom, SIZE));
    painter.Fill(Outline(RoundedBox(CENTER, 56.0f, 56.0f, 22.0f), 1.5f), Color{1.0f, 1.0f, 1.0f, 0.35f});
}

// The direction buttons: a dark see-through disc with a light ring, so the board shows through.
void RoundPlate(IconPainter& painter) {
    painter.Fill(Circle(CENTER, 60.0f), Color{0.06f, 0.08f, 0.12f, 0.55f});
    painter.Fill(Outline(Circle(CENTER, 57.0f), 3.0f), Color{1.0f, 1.0f, 1.0f, 0.85f});
}

// An arrow pointing right, centred, as wide as `length`; turned for the other directions.
DistanceField Arrow(float length, float headWidth, float stemHalf) {
    const float left = CENTER.x - length * 0.5f;
    const float right = CENTER.x + length * 0.5f;
    const float headStart = right - headWidth * 0.9f;
    DistanceField head = Polygon(
        {{headStart, CENTER.y - headWidth * 0.5f}, {right, CENTER.y}, {headStart, CENTER.y + headWidth * 0.5f}});
    DistanceField stem = RoundedBox({(left + headStart) * 0.5f + 1.0f, CENTER.y}, (headStart - left) * 0.5f + 1.0f,
                                    stemHalf, stemHalf * 0.6f);
    return Union(head, stem);
}

IconImage Finish(const std::string& name, const IconPainter& painter) {
    return {name, painter.Width(), painter.Height(), painter.Rgba()};
}

IconImage DirectionButton(const std::string& name, float degrees) {
    IconPainter painter(SIZE, SIZE);
    RoundPlate(painter);
    painter.Fill(Turned(Arrow(62.0f, 40.0f, 8.0f), CENTER, degrees), WHITE);
    return Finish(name, painter);
}

IconImage GreyArrowButton(const std::string& name, float degrees) {
    IconPainter painter(SIZE, SIZE);
    SquarePlate(painter, {0.70f, 0.72f, 0.76f, 1.0f}, {0.42f, 0.44f, 0.49f, 1.0f});
    // A chevron.
    DistanceField chevron =
        Union(Segment({52.0f, 38.0f}, {78.0f, 64.0f}, 8.0f), Segment({78.0f, 64.0f}, {52.0f, 90.0f}, 8.0f));
    painter.Fill(Turned(chevron, CENTER, degrees), WHITE);
    return Finish(name, painter);
}

IconImage SpeedUp() {
    IconPainter painter(SIZE, SIZE);
    SquarePlate(painter, {1.0f, 0.70f, 0.20f, 1.0f}, {0.90f, 0.38f, 0.08f, 1.0f});
    // A lightning bolt.
    const DistanceField upper = Polygon({{72.0f, 18.0f}, {40.0f, 70.0f}, {64.0f, 70.0f}});
    const DistanceField lower = Polygon({{60.0f, 58.0f}, {88.0f, 58.0f}, {54.0f, 110.0f}});
    const DistanceField bolt = Union(upper, lower);
    painter.Fill([&](Point p) { return bolt({p.x + 2.0f, p.y - 3.0f}); }, SHADOW);
    painter.Fill(bolt, Color{1.0f, 0.98f, 0.85f, 1.0f});
    return Finish("SpeedUp", painter);
}

IconImage SlowDown() {
    IconPainter painter(SIZE, SIZE);
    SquarePlate(painter, {0.45f, 0.80f, 1.0f, 1.0f}, {0.15f, 0.42f, 0.85f, 1.0f});
    // A snowflake: six arms with small branches.
    DistanceField flake = Circle(CENTER, 7.0f);
    for (int arm = 0; arm < 6; ++arm) {
        const float degrees = 60.0f * static_cast<float>(arm);
        DistanceField one = Segment(CENTER, {64.0f, 22.0f}, 4.5f);
        one = Union(one, Segment({64.0f, 38.0f}, {53.0f, 28.0f}, 3.5f));
        one = Union(one, Segment({64.0f, 38.0f}, {75.0f, 28.0f}, 3.5f));
        flake = Union(flake, Turned(one, CENTER, degrees));
    }
    painter.Fill(flake, WHITE);
    return Finish("SlowDown", painter);
}

IconImage MenuButton() {
    IconPainter painter(SIZE, SIZE);
    SquarePlate(painter, {0.30f, 0.34f, 0.42f, 1.0f}, {0.14f, 0.16f, 0.22f, 1.0f});
    for (float y : {42.0f, 64.0f, 86.0f}) painter.Fill(Segment({38.0f, y}, {90.0f, y}, 6.0f), WHITE);
    return Finish("CollapsedButton", painter);
}

IconImage CloseButton() {
    IconPainter painter(SIZE, SIZE);
    SquarePlate(painter, {0.30f, 0.34f, 0.42f, 1.0f}, {0.14f, 0.16f, 0.22f, 1.0f});
    painter.Fill(Union(Segment({42.0f, 42.0f}, {86.0f, 86.0f}, 7.0f), Segment({86.0f, 42.0f}, {42.0f, 86.0f}, 7.0f)),
                 WHITE);
    return Finish("CollapsableButton", painter);
}

// The plate of buttons with text: drawn nine-sliced, so its corners keep their shape.
IconImage TextButton() {
    IconPainter painter(SIZE, SIZE);
    painter.Fill(RoundedBox({64.0f, 67.0f}, 61.0f, 60.0f, 30.0f), SHADOW);
    painter.Fill(RoundedBox(CENTER, 60.0f, 58.0f, 28.0f),
                 Gradient({0.30f, 0.60f, 1.0f, 1.0f}, {0.12f, 0.32f, 0.75f, 1.0f}, SIZE));
    painter.Fill(RoundedBox({64.0f, 40.0f}, 52.0f, 26.0f, 22.0f), Color{1.0f, 1.0f, 1.0f, 0.10f});
    painter.Fill(Outline(RoundedBox(CENTER, 58.0f, 56.0f, 26.0f), 1.8f), Color{1.0f, 1.0f, 1.0f, 0.45f});
    return Finish("Button", painter);
}

// The tutorial's pointer: a white arrow with a dark rim, tinted by its panel.
IconImage NavHighlight() {
    IconPainter painter(SIZE, SIZE / 2);
    const float h = SIZE / 2.0f;
    const DistanceField arrow = Union(Polygon({{74.0f, 4.0f}, {124.0f, h * 0.5f}, {74.0f, h - 4.0f}}),
                                      RoundedBox({42.0f, h * 0.5f}, 36.0f, 11.0f, 5.0f));
    painter.Fill([&](Point p) { return arrow(p) - 3.0f; }, Color{0.1f, 0.08f, 0.0f, 0.85f});
    painter.Fill(arrow, WHITE);
    return Finish("NavButtonHighlight", painter);
}

// The mark of a locked level, drawn beside its label: a white padlock with a dark rim and
// keyhole, tinted by the label's colours, so it reads as part of the text.
IconImage Padlock() {
    IconPainter painter(96, SIZE);
    const float middle = 48.0f;
    const DistanceField body = RoundedBox({middle, 90.0f}, 38.0f, 30.0f, 9.0f);
    const DistanceField arch =
        Subtract(Outline(Circle({middle, 46.0f}, 24.0f), 6.0f), RoundedBox({middle, 80.0f}, 40.0f, 34.0f, 0.0f));
    const DistanceField legs = Union(Segment({middle - 24.0f, 46.0f}, {middle - 24.0f, 64.0f}, 6.0f),
                                     Segment({middle + 24.0f, 46.0f}, {middle + 24.0f, 64.0f}, 6.0f));
    const DistanceField lock = Union(body, Union(arch, legs));
    const DistanceField keyhole = Union(
        Circle({middle, 84.0f}, 8.0f),
        Polygon({{middle - 4.0f, 86.0f}, {middle + 4.0f, 86.0f}, {middle + 7.0f, 104.0f}, {middle - 7.0f, 104.0f}}));
    const Color rim{0.06f, 0.06f, 0.08f, 0.8f};
    painter.Fill([&](Point p) { return lock(p) - 4.0f; }, rim);
    painter.Fill(lock, WHITE);
    painter.Fill(keyhole, rim);
    return Finish("Padlock", painter);
}

// A shape drawn in the 128-unit design square, on an image `scale` times as large.
DistanceField Scaled(const DistanceField& shape, float scale) {
    return [=](Point p) { return shape({p.x / scale, p.y / scale}) * scale; };
}

// The app on a home screen: a corner of the board under the evening sky, an escaper cornered
// by the chaser running in along its trail. Opaque to the edges with the picture inside the
// middle 80 %, so a launcher may cut it to any shape.
IconImage AppIcon(int size) {
    IconPainter painter(size, size);
    const float scale = static_cast<float>(size) / SIZE;
    auto fill = [&](const DistanceField& shape, const Color& color) { painter.Fill(Scaled(shape, scale), color); };

    painter.Fill(Scaled(RoundedBox(CENTER, 65.0f, 65.0f, 0.0f), scale),
                 Gradient({0.10f, 0.13f, 0.21f, 1.0f}, {0.27f, 0.32f, 0.40f, 1.0f}, static_cast<float>(size)));
    // A board of four by four cells; the picture is square, so one edge serves both axes.
    constexpr float HALF = 34.0f;
    constexpr float CELL = HALF / 2.0f;
    constexpr float NEAR = 64.0f - HALF;
    constexpr float FAR = 64.0f + HALF;
    fill(RoundedBox({64.0f, 67.0f}, HALF + 1.0f, HALF, 4.0f), SHADOW);
    fill(RoundedBox(CENTER, HALF, HALF, 3.0f), Color{0.30f, 0.42f, 0.30f, 1.0f});
    for (int line = 1; line < 4; ++line) {
        const float at = NEAR + CELL * static_cast<float>(line);
        const Color gridLine{1.0f, 1.0f, 1.0f, 0.22f};
        fill(Segment({at, NEAR}, {at, FAR}, 0.6f), gridLine);
        fill(Segment({NEAR, at}, {FAR, at}, 0.6f), gridLine);
    }
    // The corner's two walls: along the top and down the right.
    fill(Union(Segment({NEAR + CELL, NEAR}, {FAR, NEAR}, 2.5f), Segment({FAR, NEAR}, {FAR, NEAR + 3.0f * CELL}, 2.5f)),
         WHITE);

    auto cell = [](float column, float row) {
        return Point{NEAR + CELL * (column + 0.5f), NEAR + CELL * (row + 0.5f)};
    };
    const Point escaper = cell(3.0f, 0.0f);
    const Point chaser = cell(1.6f, 1.4f);
    fill(Union(Segment(cell(0.0f, 3.0f), cell(0.0f, 2.2f), 2.5f), Segment(cell(0.0f, 2.2f), chaser, 2.5f)),
         Color{1.0f, 0.55f, 0.15f, 0.8f});
    for (const auto& [at, radius, color] : {std::tuple{escaper, 6.5f, Color{0.25f, 0.55f, 1.0f, 1.0f}},
                                            std::tuple{chaser, 8.0f, Color{0.90f, 0.20f, 0.18f, 1.0f}}}) {
        fill(Circle({at.x + 1.0f, at.y + 2.0f}, radius), SHADOW);
        fill(Circle(at, radius), color);
        fill(Outline(Circle(at, radius - 0.8f), 0.8f), Color{1.0f, 1.0f, 1.0f, 0.6f});
    }
    return Finish("icon-" + std::to_string(size), painter);
}

}  // namespace

std::vector<IconImage> DrawGameIcons() {
    return {
        DirectionButton("RightArrow", 0.0f),
        DirectionButton("DownArrow", 90.0f),
        DirectionButton("LeftArrow", 180.0f),
        DirectionButton("UpArrow", 270.0f),
        GreyArrowButton("GreyLeftArrow", 180.0f),
        GreyArrowButton("GreyDownArrow", 90.0f),
        SpeedUp(),
        SlowDown(),
        MenuButton(),
        CloseButton(),
        TextButton(),
        NavHighlight(),
        Padlock(),
    };
}

std::vector<IconImage> DrawAppIcons() { return {AppIcon(192), AppIcon(512)}; }

}  // namespace cornered
