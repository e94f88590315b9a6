/*
 * Makes the flat parts of the board as scene objects that carry a Shape. The ring, the glow discs
 * and the path segments go through one helper and take only x and z from the point they are given,
 * while their height comes from a constant; the floor is sized from the grid limits.
 */
#include "scenes/board_dressing.h"

#include "board/constants.h"

namespace cornered {
namespace {

using Look = BoardDressing;

SceneObject& BuildFlatDisc(Scene& scene, const std::string& name, const Vec3& position, float size, ShapeKind kind,
                           const Color& color) {
    SceneObject& disc = scene.CreateObject(name);
    disc.SetPosition(position);
    disc.SetLocalScale({size, 1.0f, size});
    // The last argument makes the shape glow; the floor leaves it at its default, false.
    AddShape(disc, kind, color, true);
    return disc;
}

}  // namespace

Vec3 OnFloor(const Vec3& position, float y) { return {position.x, y, position.z}; }

Shape& AddShape(SceneObject& object, ShapeKind kind, const Color& color, bool glows) {
    auto& shape = object.AddComponent<Shape>();
    shape.kind = kind;
    shape.color = color;
    shape.glows = glows;
    return shape;
}

void BuildFloor(Scene& scene, const std::string& name, const Color& color) {
    const float minX = static_cast<float>(Constants::MIN_X) - Look::GRID_MARGIN;
    const float maxX = static_cast<float>(Constants::MAX_X) + Look::GRID_MARGIN;
    const float minZ = static_cast<float>(Constants::MIN_Z) - Look::GRID_MARGIN;
    const float maxZ = static_cast<float>(Constants::MAX_Z) + Look::GRID_MARGIN;
    SceneObject& floor = scene.CreateObject(name);
    // The position is the floor's centre, midway between its edges. With outermost positions 0 and
    // 10, the margin of 2.5 gives edges at -2.5 and 12.5: centre 5, width 15.
    floor.SetPosition({(minX + maxX) * 0.5f, Look::FLOOR_Y, (minZ + maxZ) * 0.5f});
    floor.SetLocalScale({maxX - minX, 1.0f, maxZ - minZ});
    AddShape(floor, ShapeKind::TiledPlane, color).tileSize = static_cast<float>(Constants::RESOLUTION_FACTOR);
}

SceneObject& BuildExitMarker(Scene& scene, const std::string& name, const Vec3& exit) {
    return BuildFlatDisc(scene, name, OnFloor(exit, Look::EXIT_MARKER_Y), Look::EXIT_MARKER_SIZE, ShapeKind::Ring,
                         Look::EXIT_COLOR);
}

SceneObject& BuildGlowDisc(Scene& scene, const std::string& name, const Vec3& start, float size, const Color& color) {
    return BuildFlatDisc(scene, name, OnFloor(start, Constants::GLOW_DISC_Y), size, ShapeKind::Disc, color);
}

SceneObject& BuildPathSegmentTemplate(Scene& scene, const std::string& name, const Vec3& start, const Color& color) {
    SceneObject& segment = BuildFlatDisc(scene, name, OnFloor(start, Constants::PATH_SEGMENT_Y),
                                         Look::PATH_SEGMENT_SIZE, ShapeKind::Disc, color);
    // Inactive, so that the template does not itself show as a mark at the start.
    segment.SetActive(false);
    return segment;
}

}  // namespace cornered
