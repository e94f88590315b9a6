// Draws the world of a scene through its cameras: tiled planes, solid shaded boxes, spheres
// and capsules (alone or as the parts of models), glowing discs, rings and soft shadows,
// particle bursts and 3D text labels (the farthest first, each with its image before the
// text). The figures of models and the rings (the exits) show see-through where something
// hides them. Each kind of thing is one instanced draw per camera (those two, two), so a
// frame costs a handful of draw calls however many objects the scene holds.
#pragma once

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gl/gl_program.h"
#include "platform/gl/meshes.h"
#include "platform/gl/ui_batch.h"
#include "platform/shape.h"

namespace cornered {

class Camera;
class Scene;
class TextLabel3D;

struct MeshInstance {
    float axisX[3];
    float axisY[3];
    float axisZ[3];
    float origin[3];
    float color[4];
};

struct DecalInstance {
    float center[3];
    float axisU[3];
    float axisV[3];
    float color[4];
    float kind;
};

class SceneRenderer {
public:
    static constexpr Color FOG_COLOR{0.27f, 0.32f, 0.40f, 1.0f};

    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Create(bool openGlEs);
    // Gathers what the scene shows now, at real time `time`.
    void Prepare(const Scene& scene, float time);
    // Draws the gathered world through a camera over the bound viewport of that size.
    void DrawView(const Camera& camera, int viewportWidth, int viewportHeight, UiPainter& labels,
                  const TextLayouter& text, ImageAtlas& images, DrawStats& stats);

private:
    struct GpuMesh;
    enum MeshKind { BOX = 0, SPHERE = 1, CAPSULE = 2, MESH_KIND_COUNT = 3 };

    // A unit shape placed in the world by `world`.
    void AddShape(ShapeKind kind, const Mat4& world, const Color& color, bool glows, float tileSize, bool figurePart);
    void AddParticles(const ParticleEffect& effect, float time);
    void AddLabel(const TextLabel3D& label, const TextLayouter& text, ImageAtlas& images);
    void DrawMeshes(const std::vector<MeshInstance>& instances, GpuMesh& mesh, DrawStats& stats);
    // Draws `viewDecals` with the decal program and its vertex array bound.
    void DrawViewDecals(DrawStats& stats);

    std::unique_ptr<GpuMesh> meshes[MESH_KIND_COUNT];
    std::unique_ptr<GpuMesh> planeMesh;
    GlProgram meshProgram;
    GlProgram tiledPlaneProgram;
    GlProgram decalProgram;
    GLuint decalArray = 0;
    GLuint cornerBuffer = 0;
    StreamBuffer decalBuffer;

    // This frame's world.
    std::vector<MeshInstance> solid[MESH_KIND_COUNT];
    std::vector<MeshInstance> glowing[MESH_KIND_COUNT];
    // The parts of models (the characters), which show through what hides them.
    std::vector<MeshInstance> figures[MESH_KIND_COUNT];
    struct TiledPlanes {
        float tileSize = 1.0f;
        std::vector<MeshInstance> instances;
    };
    std::vector<TiledPlanes> tiledPlanes;
    std::vector<DecalInstance> shadows;
    std::vector<DecalInstance> decals;
    struct Spark {
        Vec3 position;
        float size;
        Color color;
    };
    std::vector<Spark> sparks;
    std::vector<DecalInstance> viewDecals;
    // The view being drawn: its frustum, and the instances of a mesh that may show in it.
    std::array<std::array<float, 4>, 6> viewFrustum{};
    std::vector<MeshInstance> viewInstances;
    std::vector<const TextLabel3D*> worldLabels;
    UiBatch labels;  // the world labels as one view shows them
    std::vector<ModelPart> modelParts;
    float frameTime = 0.0f;

    // Carried between frames: when each burst started.
    const Scene* lastScene = nullptr;
    std::unordered_map<const ParticleEffect*, float> burstStarts;
};

}  // namespace cornered
