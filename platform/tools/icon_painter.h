// A tiny vector painter for icons: shapes given as signed distances (negative
// inside, in pixels), filled with smooth edges over a transparent RGBA image.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/resources.h"

namespace cornered {

struct Point {
    float x = 0.0f;
    float y = 0.0f;  // from the top
};

using DistanceField = std::function<float(Point)>;

class IconPainter {
public:
    IconPainter(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }

    // Paints colour where the field is negative, with a one-pixel soft edge.
    void Fill(const DistanceField& shape, const Color& color);
    // As Fill, with the colour a function of the point (gradients).
    void Fill(const DistanceField& shape, const std::function<Color(Point)>& color);
    // 8-bit straight-alpha RGBA, rows from the top.
    std::vector<uint8_t> Rgba() const;

private:
    int width;
    int height;
    std::vector<float> pixels;  // premultiplied RGBA
};

// Distance fields of the shapes icons are made of.
namespace shapes {

DistanceField Circle(Point center, float radius);
DistanceField RoundedBox(Point center, float halfWidth, float halfHeight, float radius);
// A stroke between two points.
DistanceField Segment(Point a, Point b, float halfThickness);
// A convex polygon, its corners in either order.
DistanceField Polygon(std::vector<Point> corners);
DistanceField Union(DistanceField a, DistanceField b);
DistanceField Subtract(DistanceField from, DistanceField cut);
// The band of a shape's outline, `halfWidth` each side of its edge.
DistanceField Outline(DistanceField shape, float halfWidth);
// The shape turned about a point (degrees, clockwise on the image).
DistanceField Turned(DistanceField shape, Point about, float degrees);

}  // namespace shapes

}  // namespace cornered
