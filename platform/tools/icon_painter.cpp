/*
 * Paints shapes onto a float image by asking a distance field, at each pixel's centre, how far
 * away its edge is. The functions in shapes build such fields, and those that take other fields
 * combine or turn them, so an icon is a nest of functions evaluated afresh for each pixel. Fills
 * blend over what is already there, so their order matters, and Rgba() converts the result to
 * bytes without changing the image. Fields hold their parameters by value and so outlive the call
 * that made them.
 */
#include "platform/tools/icon_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace cornered {

IconPainter::IconPainter(int imageWidth, int imageHeight)
    : width(imageWidth), height(imageHeight), pixels(static_cast<size_t>(imageWidth * imageHeight * 4), 0.0f) {}

void IconPainter::Fill(const DistanceField& shape, const Color& color) {
    Fill(shape, [color](Point) { return color; });
}

void IconPainter::Fill(const DistanceField& shape, const std::function<Color(Point)>& color) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Point p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // Full from half a pixel inside the edge, none from half a pixel outside: distances
            // -0.5, 0 and 0.5 give 1, 0.5 and 0.
            const float coverage = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
            if (coverage <= 0.0f) continue;
            const Color c = color(p);
            const float a = c.a * coverage;
            float* target = pixels.data() + static_cast<size_t>((y * width + x) * 4);
            // Source over target in premultiplied colour: opaque red at coverage 0.5 on an empty
            // pixel stores red 0.5 and alpha 0.5.
            target[0] = c.r * a + target[0] * (1.0f - a);
            target[1] = c.g * a + target[1] * (1.0f - a);
            target[2] = c.b * a + target[2] * (1.0f - a);
            target[3] = a + target[3] * (1.0f - a);
        }
    }
}

std::vector<uint8_t> IconPainter::Rgba() const {
    std::vector<uint8_t> out(pixels.size());
    for (size_t i = 0; i < pixels.size(); i += 4) {
        const float a = pixels[i + 3];
        for (size_t c = 0; c < 3; ++c) {
            // Undoes the premultiplication, so that half-covered red comes out as red 255 with
            // alpha 128. A pixel of zero alpha has no colour to recover and becomes black.
            const float straight = a > 0.0f ? pixels[i + c] / a : 0.0f;
            out[i + c] = static_cast<uint8_t>(std::lround(std::clamp(straight, 0.0f, 1.0f) * 255.0f));
        }
        out[i + 3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
    }
    return out;
}

namespace shapes {

DistanceField Circle(Point center, float radius) {
    return [=](Point p) { return std::hypot(p.x - center.x, p.y - center.y) - radius; };
}

DistanceField RoundedBox(Point center, float halfWidth, float halfHeight, float radius) {
    return [=](Point p) {
        // Measured from the box shrunk by the radius, which is taken off again at the end. With
        // half sizes of 10 and a radius of 2, a point 11 to the right of the centre has qx 3 and
        // qy -8, and its distance is 3 - 2 = 1.
        const float qx = std::fabs(p.x - center.x) - halfWidth + radius;
        const float qy = std::fabs(p.y - center.y) - halfHeight + radius;
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

DistanceField Segment(Point a, Point b, float halfThickness) {
    return [=](Point p) {
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float length2 = dx * dx + dy * dy;
        // The nearest point of the segment, as a fraction of the way from a to b; the clamp is
        // what rounds the ends. Two equal points give 0, a disc round a, without dividing by zero.
        const float t = length2 > 0.0f ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0f, 1.0f) : 0.0f;
        return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)) - halfThickness;
    };
}

DistanceField Polygon(std::vector<Point> corners) {
    // Orient the corners one way so "inside" is the same side of every edge.
    float area = 0.0f;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Point& a = corners[i];
        const Point& b = corners[(i + 1) % corners.size()];
        area += a.x * b.y - b.x * a.y;
    }
    // The sum is twice the signed area, and its sign tells which way the corners run. Left
    // negative, the edges would take inside points for outside ones.
    if (area < 0.0f) std::reverse(corners.begin(), corners.end());
    return [corners](Point p) {
        float outside = -1e9f;
        float nearest = 1e9f;
        bool inside = true;
        for (size_t i = 0; i < corners.size(); ++i) {
            const Point& a = corners[i];
            const Point& b = corners[(i + 1) % corners.size()];
            const float ex = b.x - a.x, ey = b.y - a.y;
            const float length = std::hypot(ex, ey);
            // Two equal corners in a row make an edge without a direction, which would divide by
            // zero.
            if (length <= 0.0f) continue;
            // Distance to the edge's line, positive outside.
            const float side = ((p.x - a.x) * ey - (p.y - a.y) * ex) / length;
            outside = std::max(outside, side);
            if (side > 0.0f) inside = false;
            const float t = std::clamp(((p.x - a.x) * ex + (p.y - a.y) * ey) / (length * length), 0.0f, 1.0f);
            nearest = std::min(nearest, std::hypot(p.x - (a.x + t * ex), p.y - (a.y + t * ey)));
        }
        // Inside, the largest of the negative line distances belongs to the closest edge. Outside,
        // beyond a corner, the line distances come out too short, so the distance to the edges
        // themselves is used.
        return inside ? outside : nearest;
    };
}

DistanceField Union(DistanceField a, DistanceField b) {
    return [a = std::move(a), b = std::move(b)](Point p) { return std::min(a(p), b(p)); };
}

DistanceField Subtract(DistanceField from, DistanceField cut) {
    // Negative only where `from` is negative and `cut` is positive.
    return [from = std::move(from), cut = std::move(cut)](Point p) { return std::max(from(p), -cut(p)); };
}

DistanceField Outline(DistanceField shape, float halfWidth) {
    return [shape = std::move(shape), halfWidth](Point p) { return std::fabs(shape(p)) - halfWidth; };
}

DistanceField Turned(DistanceField shape, Point about, float degrees) {
    // The point is turned the opposite way instead of the shape: at 90 degrees, a point straight
    // below the centre reads the field to the right of it.
    const float radians = -degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    return [shape = std::move(shape), about, c, s](Point p) {
        const float dx = p.x - about.x, dy = p.y - about.y;
        return shape({about.x + dx * c - dy * s, about.y + dx * s + dy * c});
    };
}

}  // namespace shapes

}  // namespace cornered
