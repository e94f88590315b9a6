#include "platform/gl/meshes.h"

#include <array>
#include <cmath>
#include <numbers>

namespace cornered {
namespace {

// Two triangles a-b-c, a-c-d for a quad given counter-clockwise seen from outside in a
// right-handed frame; the engine's view flips handedness, which the renderer's front-face
// setting accounts for.
void AddQuad(MeshData& mesh, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

// A surface of revolution about y from a profile of (radius, height, normal radial, normal y)
// rings, bottom to top.
struct ProfilePoint {
    float radius;
    float y;
    float normalRadial;
    float normalY;
};

MeshData Revolve(const std::vector<ProfilePoint>& profile, int slices) {
    MeshData mesh;
    const int rings = static_cast<int>(profile.size());
    for (int ring = 0; ring < rings; ++ring) {
        const ProfilePoint& p = profile[static_cast<size_t>(ring)];
        for (int slice = 0; slice <= slices; ++slice) {
            const float angle =
                2.0f * std::numbers::pi_v<float> * static_cast<float>(slice) / static_cast<float>(slices);
            const float c = std::cos(angle), s = std::sin(angle);
            mesh.vertices.push_back(
                {{p.radius * c, p.y, p.radius * s}, {p.normalRadial * c, p.normalY, p.normalRadial * s}});
        }
    }
    const int stride = slices + 1;
    for (int ring = 0; ring + 1 < rings; ++ring) {
        for (int slice = 0; slice < slices; ++slice) {
            const auto a = static_cast<uint16_t>(ring * stride + slice);
            const auto b = static_cast<uint16_t>(ring * stride + slice + 1);
            const auto c = static_cast<uint16_t>((ring + 1) * stride + slice + 1);
            const auto d = static_cast<uint16_t>((ring + 1) * stride + slice);
            // Angle grows from +x towards +z, so seen from outside this order is clockwise in a
            // right-handed frame; reverse it to match the boxes.
            AddQuad(mesh, a, d, c, b);
        }
    }
    return mesh;
}

}  // namespace

MeshData MakeBoxMesh() {
    MeshData mesh;
    struct Face {
        Vec3 normal, u, v;
    };
    // u x v = normal, so (-u-v, +u-v, +u+v, -u+v) runs counter-clockwise seen from outside.
    const std::array<Face, 6> faces = {{
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    }};
    for (const Face& face : faces) {
        const auto base = static_cast<uint16_t>(mesh.vertices.size());
        for (const auto& [su, sv] : std::array<std::array<float, 2>, 4>{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}}) {
            const Vec3 p = face.normal * 0.5f + face.u * (0.5f * su) + face.v * (0.5f * sv);
            mesh.vertices.push_back({p, face.normal});
        }
        AddQuad(mesh, base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                static_cast<uint16_t>(base + 3));
    }
    return mesh;
}

MeshData MakeSphereMesh(int slices, int stacks) {
    std::vector<ProfilePoint> profile;
    for (int stack = 0; stack <= stacks; ++stack) {
        const float polar = std::numbers::pi_v<float> * (1.0f - static_cast<float>(stack) / static_cast<float>(stacks));
        const float radial = std::sin(polar), up = std::cos(polar);
        profile.push_back({0.5f * radial, 0.5f * up, radial, up});
    }
    return Revolve(profile, slices);
}

MeshData MakeCapsuleMesh(int slices, int stacksPerCap) {
    std::vector<ProfilePoint> profile;
    for (int stack = 0; stack <= stacksPerCap; ++stack) {
        const float polar =
            std::numbers::pi_v<float> * (1.0f - 0.5f * static_cast<float>(stack) / static_cast<float>(stacksPerCap));
        const float radial = std::sin(polar), up = std::cos(polar);
        profile.push_back({0.5f * radial, -0.5f + 0.5f * up, radial, up});
    }
    for (int stack = 0; stack <= stacksPerCap; ++stack) {
        const float polar =
            std::numbers::pi_v<float> * (0.5f - 0.5f * static_cast<float>(stack) / static_cast<float>(stacksPerCap));
        const float radial = std::sin(polar), up = std::cos(polar);
        profile.push_back({0.5f * radial, 0.5f + 0.5f * up, radial, up});
    }
    return Revolve(profile, slices);
}

MeshData MakePlaneQuadMesh() {
    MeshData mesh;
    const Vec3 up{0, 1, 0};
    mesh.vertices = {{{-0.5f, 0, -0.5f}, up}, {{-0.5f, 0, 0.5f}, up}, {{0.5f, 0, 0.5f}, up}, {{0.5f, 0, -0.5f}, up}};
    AddQuad(mesh, 0, 1, 2, 3);
    return mesh;
}

}  // namespace cornered
