// Draws the world of a scene through its cameras: the board floor with its grid, solid
// shaded boxes, spheres and capsules, the character figures, glowing discs and exit rings,
// particle bursts and 3D text labels. Each kind of thing is one instanced draw per camera,
// so a frame costs a handful of draw calls however many objects the board holds.
#pragma once

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/desktop/character_figure.h"
#include "platform/desktop/gl_program.h"
#include "platform/desktop/meshes.h"
#include "platform/desktop/ui_batch.h"

namespace cornered {

class Camera;
class ParticleEffect;
class Scene;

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
    static constexpr float GRID_STEP = 5.0f;  // world units between board positions
    static constexpr Color FOG_COLOR{0.27f, 0.32f, 0.40f, 1.0f};

    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Create(bool openGlEs);
    // Gathers what the scene shows now, moving figure animations on by `seconds`.
    void Prepare(const Scene& scene, float time, float seconds, const TextLayouter& text);
    // Draws the gathered world through a camera over the bound viewport of that size.
    void DrawView(const Camera& camera, int viewportWidth, int viewportHeight, UiPainter& labels, DrawStats& stats);

private:
    struct GpuMesh;
    enum MeshKind { BOX = 0, SPHERE = 1, CAPSULE = 2, MESH_KIND_COUNT = 3 };

    void AddShape(const class Shape& shape);
    void AddFigure(const class CharacterModel& model, float time, float seconds);
    void AddParticles(const ParticleEffect& effect, float time);
    void AddLabel(const class TextLabel3D& label, const TextLayouter& text);
    void DrawMeshes(const std::vector<MeshInstance>& instances, GpuMesh& mesh, DrawStats& stats);

    std::unique_ptr<GpuMesh> meshes[MESH_KIND_COUNT];
    std::unique_ptr<GpuMesh> floorMesh;
    GlProgram meshProgram;
    GlProgram floorProgram;
    GlProgram decalProgram;
    GLuint decalArray = 0;
    GLuint cornerBuffer = 0;
    StreamBuffer decalBuffer;

    // This frame's world.
    std::vector<MeshInstance> solid[MESH_KIND_COUNT];
    std::vector<MeshInstance> glowing[MESH_KIND_COUNT];
    std::vector<MeshInstance> floors;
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
    UiBatch labels;
    std::vector<FigurePart> figureParts;
    float frameTime = 0.0f;

    // Carried between frames: figure animations and when each burst started.
    const Scene* lastScene = nullptr;
    std::unordered_map<const CharacterModel*, FigureMotion> motions;
    std::unordered_map<const ParticleEffect*, float> burstStarts;
};

}  // namespace cornered
