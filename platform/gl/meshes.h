// The unit meshes shapes are drawn from, in the conventions of ShapeKind: a cube of side 1,
// a sphere of diameter 1, a capsule of diameter 1 and height 2, and the unit quad in the xz
// plane of tiled planes. Outward faces wind clockwise seen from outside in the engine's
// left-handed view space (+z into the screen).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/vec3.h"

namespace cornered {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
};

MeshData MakeBoxMesh();
MeshData MakeSphereMesh(int slices, int stacks);
MeshData MakeCapsuleMesh(int slices, int stacksPerCap);
MeshData MakePlaneQuadMesh();

}  // namespace cornered
