/*
 * Turns a scene into GL draws in two steps. Prepare walks the active objects once a frame and
 * sorts their shapes, model parts, particles and labels into member lists; DrawView then runs once
 * per camera, culls those lists against the view and draws them in an order that depth testing and
 * blending depend on. Create must have succeeded first, and the scene must stay unchanged from
 * Prepare to the last DrawView, because the label list holds bare pointers into it. The view lists
 * are scratch space, refilled before each draw.
 */
#include "platform/gl/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "platform/camera.h"
#include "platform/gl/scene_shaders.h"
#include "platform/scene.h"
#include "platform/widgets/widgets.h"

namespace cornered {

// A static mesh together with the buffer its instances are streamed into. The vertex array records
// both, so drawing needs just one bind. Attributes 0 and 1 advance per vertex, 2 to 6 per
// instance, and these numbers must agree with the inputs of the mesh vertex shader.
struct SceneRenderer::GpuMesh {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    StreamBuffer instances;

    // Needs a current GL context, as does the destructor.
    explicit GpuMesh(const MeshData& data) {
        glGenVertexArrays(1, &vertexArray);
        glBindVertexArray(vertexArray);
        glGenBuffers(1, &vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        // The element buffer binding is part of the vertex array's state, so it has to be made
        // while the array is bound and must not be undone before the array is released.
        glGenBuffers(1, &indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        indexCount = static_cast<GLsizei>(data.indices.size());
        instances.Create();
        // glVertexAttribPointer captures whichever array buffer is bound at the call. The two
        // pointers above keep reading the vertex buffer, while those below read the instances.
        // They hold on to this buffer's id, so it has to stay the same for the life of the mesh.
        glBindBuffer(GL_ARRAY_BUFFER, instances.Id());
        const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
        const size_t offsets[] = {offsetof(MeshInstance, axisX), offsetof(MeshInstance, axisY),
                                  offsetof(MeshInstance, axisZ), offsetof(MeshInstance, origin)};
        // Locations 2 to 5 take axisX, axisY, axisZ and origin, at byte offsets 0, 12, 24 and 36
        // of a 64-byte instance; the colour follows at 48. A divisor of 1 steps them once per
        // instance instead of once per vertex.
        for (GLuint i = 0; i < 4; ++i) {
            glEnableVertexAttribArray(2 + i);
            glVertexAttribPointer(2 + i, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsets[i]));
            glVertexAttribDivisor(2 + i, 1);
        }
        glEnableVertexAttribArray(6);
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshInstance, color)));
        glVertexAttribDivisor(6, 1);
        glBindVertexArray(0);
    }
    ~GpuMesh() {
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteBuffers(1, &indexBuffer);
    }
    // A copy would delete the same GL names a second time.
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
};

namespace {

// Columns 0 to 2 of the matrix are where the unit axes land, scale included, and column 3 is the
// translation. A scale of 3 moved to (5, 0, 2) gives axisX (3, 0, 0) and origin (5, 0, 2). The
// bottom row is dropped, so the transform must be affine.
MeshInstance InstanceOf(const Mat4& transform, const Color& color) {
    MeshInstance instance{};
    for (int row = 0; row < 3; ++row) {
        instance.axisX[row] = transform.At(row, 0);
        instance.axisY[row] = transform.At(row, 1);
        instance.axisZ[row] = transform.At(row, 2);
        instance.origin[row] = transform.At(row, 3);
    }
    instance.color[0] = color.r;
    instance.color[1] = color.g;
    instance.color[2] = color.b;
    instance.color[3] = color.a;
    return instance;
}

// The vectors u and v are half extents, since the corners they are paired with run from -1 to 1.
// The kind is a float because it travels as a float vertex attribute.
DecalInstance DecalOf(const Vec3& center, const Vec3& u, const Vec3& v, const Color& color, float kind) {
    return {
        {center.x, center.y, center.z}, {u.x, u.y, u.z}, {v.x, v.y, v.z}, {color.r, color.g, color.b, color.a}, kind};
}

Mat4 WorldOf(const SceneObject& object) {
    return Mat4::TRS(object.Position(), object.WorldRotation(), object.LossyScale());
}

// A small, stable hash for particle randomness, so bursts look the same in every run.
float Random01(uint32_t a, uint32_t b) {
    // Multiplication binds tighter than ^, so the two products are mixed. Unsigned overflow wraps
    // by definition, which keeps the result the same on every platform.
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // A float holds 24 bits exactly, so keeping the low 24 and dividing by 2^24 gives a value from
    // 0 up to, but never reaching, 1.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000u);
}

// These values are sent to the decal shader with each instance, so a change here needs the
// matching change there. They are copied unaltered, which makes the exact comparison in DrawView
// sound.
constexpr float DECAL_DISC = 0.0f;
constexpr float DECAL_RING = 1.0f;
constexpr float DECAL_SPARK = 2.0f;
constexpr float DECAL_SHADOW = 3.0f;

// How opaque a character shows where the world hides it.
constexpr float SEE_THROUGH_OPACITY = 0.65f;

// The six planes of a view's frustum, (a, b, c, d) with a·x + b·y + c·z + d ≥ 0 inside and
// (a, b, c) of unit length, taken from its view-projection matrix.
std::array<std::array<float, 4>, 6> FrustumPlanes(const Mat4& viewProjection) {
    // A clip space point is inside when -w ≤ x, y, z ≤ w, so each plane is the matrix's last row
    // plus or minus the row of one axis. With the identity matrix, plane 0 is (1, 0, 0, 1),
    // meaning x ≥ -1, and plane 1 is (-1, 0, 0, 1), meaning x ≤ 1. The depth planes rely on GL's
    // range of -w to w.
    std::array<std::array<float, 4>, 6> planes{};
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            std::array<float, 4>& plane = planes[static_cast<size_t>(axis * 2 + side)];
            const float sign = side == 0 ? 1.0f : -1.0f;
            for (int column = 0; column < 4; ++column) {
                plane[static_cast<size_t>(column)] =
                    viewProjection.At(3, column) + sign * viewProjection.At(axis, column);
            }
            // Scaling to a unit normal turns the plane equation into a distance in world units,
            // which MayShow compares with a radius. A plane without a normal is left as it is, to
            // avoid dividing by zero.
            const float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
            if (length > 0.0f) {
                for (float& value : plane) value /= length;
            }
        }
    }
    return planes;
}

float Length(const float (&v)[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Whether an instance of a mesh that lies within [-1, 1] on each axis may show in the view.
bool MayShow(const MeshInstance& instance, const std::array<std::array<float, 4>, 6>& planes) {
    // A mesh point is the origin plus at most one whole length of each axis, so the sum of the
    // lengths bounds its distance. The bound is generous: a box of side 2 gets radius 6, though
    // its corners are about 1.73 away. Something outside may be kept, but nothing visible is
    // dropped.
    const float radius = Length(instance.axisX) + Length(instance.axisY) + Length(instance.axisZ);
    const float* const o = instance.origin;
    for (const auto& plane : planes) {
        if (plane[0] * o[0] + plane[1] * o[1] + plane[2] * o[2] + plane[3] < -radius) return false;
    }
    return true;
}

}  // namespace

// Defined here instead of in the header because destroying the unique pointers needs the complete
// GpuMesh type.
SceneRenderer::SceneRenderer() = default;

// The zero checks keep this body from calling GL when Create failed or never ran. The meshes are
// freed afterwards by their unique pointers.
SceneRenderer::~SceneRenderer() {
    if (decalArray != 0) glDeleteVertexArrays(1, &decalArray);
    if (cornerBuffer != 0) glDeleteBuffers(1, &cornerBuffer);
}

// Building stops at the first program that fails, before any mesh exists. DrawView dereferences
// the meshes, so it must not be called after a false answer.
bool SceneRenderer::Create(bool openGlEs) {
    if (!meshProgram.Build("mesh", openGlEs, shaders::MESH_VERTEX, shaders::MESH_FRAGMENT) ||
        !tiledPlaneProgram.Build("tiled plane", openGlEs, shaders::MESH_VERTEX, shaders::TILED_PLANE_FRAGMENT) ||
        !decalProgram.Build("decal", openGlEs, shaders::DECAL_VERTEX, shaders::DECAL_FRAGMENT)) {
        return false;
    }
    // The slots must match MeshKind: AddShape files instances under the same index, and DrawView
    // pairs list and mesh by it. Indices are 16 bits wide, so a finer mesh may use at most 65536
    // vertices.
    meshes[BOX] = std::make_unique<GpuMesh>(MakeBoxMesh());
    meshes[SPHERE] = std::make_unique<GpuMesh>(MakeSphereMesh(12, 7));
    meshes[CAPSULE] = std::make_unique<GpuMesh>(MakeCapsuleMesh(10, 3));
    planeMesh = std::make_unique<GpuMesh>(MakePlaneQuadMesh());

    glGenVertexArrays(1, &decalArray);
    glBindVertexArray(decalArray);
    // Two triangles that cover the square from -1 to 1. DrawViewDecals draws exactly these six
    // corners per instance, with culling off, so their winding does not matter.
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenBuffers(1, &cornerBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    decalBuffer.Create();
    // As in GpuMesh, the pointers set below capture this buffer, while attribute 0 stays with the
    // corners.
    glBindBuffer(GL_ARRAY_BUFFER, decalBuffer.Id());
    const auto stride = static_cast<GLsizei>(sizeof(DecalInstance));
    const struct {
        GLuint location;
        GLint size;
        size_t offset;
    } attributes[] = {{1, 3, offsetof(DecalInstance, center)},
                      {2, 3, offsetof(DecalInstance, axisU)},
                      {3, 3, offsetof(DecalInstance, axisV)},
                      {4, 4, offsetof(DecalInstance, color)},
                      {5, 1, offsetof(DecalInstance, kind)}};
    // The fields are packed floats, 56 bytes an instance, with the kind at offset 52. The divisor
    // gives all six corners of a decal the same values.
    for (const auto& attribute : attributes) {
        glEnableVertexAttribArray(attribute.location);
        glVertexAttribPointer(attribute.location, attribute.size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(attribute.offset));
        glVertexAttribDivisor(attribute.location, 1);
    }
    glBindVertexArray(0);
    return true;
}

// Runs once a frame, before any DrawView, so that several cameras share one gathering. Clearing
// the lists empties them without giving up their memory.
void SceneRenderer::Prepare(const Scene& scene, float time) {
    if (&scene != lastScene) {
        // A new scene: none of the old one's bursts carries over.
        burstStarts.clear();
        lastScene = &scene;
    }
    for (auto& list : solid) list.clear();
    for (auto& list : glowing) list.clear();
    for (auto& list : figures) list.clear();
    // The entry for a tile size outlives the frame and just its instances are emptied, so DrawView
    // has to skip entries left without any.
    for (auto& planes : tiledPlanes) planes.instances.clear();
    shadows.clear();
    decals.clear();
    sparks.clear();
    worldLabels.clear();
    frameTime = time;

    // Filled with the effects met in this walk, then swapped in for burstStarts. This also drops
    // effects that no longer exist, whose pointers would otherwise remain as keys.
    std::unordered_map<const ParticleEffect*, float> seenBursts;
    for (const auto& object : scene.Objects()) {
        if (!object->ActiveInHierarchy()) continue;
        for (const auto& component : object->Components()) {
            if (const auto* shape = dynamic_cast<const Shape*>(component.get())) {
                AddShape(shape->kind, WorldOf(*object), shape->color, shape->glows, shape->tileSize, false);
            } else if (auto* model = dynamic_cast<Model*>(component.get())) {
                // The list is shared by all models, so without this the parts of an earlier model
                // could be drawn again under this one's transform.
                modelParts.clear();
                model->Pose(modelParts);
                // Computed once per model. In the product below, the part's own transform applies
                // first, then the object's.
                const Mat4 world = WorldOf(*object);
                for (const ModelPart& part : modelParts)
                    AddShape(part.kind, world * part.transform, part.color, part.glows, 1.0f, true);
            } else if (const auto* effect = dynamic_cast<const ParticleEffect*>(component.get())) {
                // The start must be recorded before AddParticles, which looks it up with
                // operator[]: a missing entry would be created as 0, and the burst's age would
                // count from time zero.
                if (burstStarts.find(effect) == burstStarts.end()) burstStarts[effect] = time;
                AddParticles(*effect, time);
                seenBursts[effect] = burstStarts[effect];
            } else if (const auto* label = dynamic_cast<const TextLabel3D*>(component.get())) {
                // A fully faded label is left out here, which spares it the sorting and layout in
                // every view.
                if (label->opacity > 0.0f) worldLabels.push_back(label);
            }
        }
    }
    // What was hidden this frame starts afresh when it shows again.
    burstStarts = std::move(seenBursts);
}

// Files one shape in the list that fits its kind. The glow and figure flags matter to boxes,
// spheres and capsules alone, and the tile size to tiled planes alone; a disc or ring in a model
// joins the ordinary decals.
void SceneRenderer::AddShape(ShapeKind kind, const Mat4& world, const Color& color, bool glows, float tileSize,
                             bool figurePart) {
    // With a scale of (4, 1, 2), u has length 2 and v length 1, so the flat shape measures 4 by 2.
    const Vec3 center = world.TransformPoint({0.0f, 0.0f, 0.0f});
    // Flat shapes lie in the xz plane of their transform; the unit disc spans half a unit each way.
    const Vec3 u = world.TransformVector({0.5f, 0.0f, 0.0f});
    const Vec3 v = world.TransformVector({0.0f, 0.0f, 0.5f});
    switch (kind) {
        case ShapeKind::Box:
        case ShapeKind::Sphere:
        case ShapeKind::Capsule: {
            // Glowing is tested first, so a glowing model part is drawn with the blended things
            // and does not show through walls as the rest of its figure does.
            const MeshKind mesh = kind == ShapeKind::Box ? BOX : kind == ShapeKind::Sphere ? SPHERE : CAPSULE;
            (glows ? glowing : figurePart ? figures : solid)[mesh].push_back(InstanceOf(world, color));
            break;
        }
        case ShapeKind::TiledPlane: {
            // The tile size is a uniform, so planes can share a draw only when their sizes are
            // equal. The sizes are stored unaltered, so exact comparison groups them.
            auto planes = std::find_if(tiledPlanes.begin(), tiledPlanes.end(),
                                       [tileSize](const TiledPlanes& p) { return p.tileSize == tileSize; });
            if (planes == tiledPlanes.end()) planes = tiledPlanes.insert(tiledPlanes.end(), TiledPlanes{tileSize, {}});
            planes->instances.push_back(InstanceOf(world, color));
            break;
        }
        case ShapeKind::Disc:
            decals.push_back(DecalOf(center, u, v, color, DECAL_DISC));
            break;
        case ShapeKind::Ring:
            decals.push_back(DecalOf(center, u, v, color, DECAL_RING));
            break;
        case ShapeKind::Shadow:
            shadows.push_back(DecalOf(center, u, v, color, DECAL_SHADOW));
            break;
    }
}

// Nothing is simulated from frame to frame: each particle's place follows from the burst's age and
// its index, so a skipped or slow frame changes nothing. The burst repeats with new directions
// after every lifetime.
void SceneRenderer::AddParticles(const ParticleEffect& effect, float time) {
    // A lifetime of zero would divide by zero below.
    if (effect.particleCount <= 0 || effect.lifetime <= 0.0f) return;
    // The age is held at zero or more because converting a negative float to an unsigned integer
    // is undefined.
    const float age = std::max(0.0f, time - burstStarts[&effect]);
    // With a lifetime of 0.8 and an age of 2.0, this is burst 2, t is 0.4 seconds into it, and
    // fade is 0.5.
    const auto burst = static_cast<uint32_t>(age / effect.lifetime);
    const float t = age - static_cast<float>(burst) * effect.lifetime;
    const float fade = 1.0f - t / effect.lifetime;
    const Vec3 origin = effect.Owner().Position();
    constexpr float GRAVITY = 12.0f;
    constexpr float DRAG = 1.6f;
    // The integral of a speed that decays as exp(-DRAG·t). At t = 0.4 it is about 0.30, and it
    // levels off at 1 / 1.6 = 0.625, so no particle flies farther than that times its launch speed
    // and direction.
    const float travelled = (1.0f - std::exp(-DRAG * t)) / DRAG;  // distance per unit launch speed
    for (int i = 0; i < effect.particleCount; ++i) {
        const auto index = static_cast<uint32_t>(i);
        // An even z and an even angle spread directions evenly over the sphere. The vertical part
        // is then flattened and lifted, to between -0.45 and 1.15, so most particles rise. The
        // three seeds per burst keep z, angle and speed independent and differ from one burst to
        // the next.
        const float z = 2.0f * Random01(index, burst * 3u) - 1.0f;
        const float angle = 6.2831853f * Random01(index, burst * 3u + 1u);
        const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const Vec3 direction{ring * std::cos(angle), z * 0.8f + 0.35f, ring * std::sin(angle)};
        const float speed = effect.speed * (0.45f + 0.55f * Random01(index, burst * 3u + 2u));
        // The fall is added without drag: at t = 0.4 it is 0.5 · 12 · 0.16 = 0.96 units.
        const Vec3 position = origin + direction * (speed * travelled) + Vec3{0.0f, -0.5f * GRAVITY * t * t, 0.0f};
        // Heat mixes the colour towards white: fully at launch, half at 0.2 seconds, and not at
        // all from 0.4 seconds on, whatever the lifetime.
        const float heat = std::max(0.0f, 1.0f - t * 2.5f);
        // Swings between 0.5 and 1. The index shifts the phase, so the particles do not flicker in
        // step.
        const float twinkle = 0.75f + 0.25f * std::sin(time * 23.0f + static_cast<float>(i));
        Color color{effect.color.r + (1.0f - effect.color.r) * heat, effect.color.g + (1.0f - effect.color.g) * heat,
                    effect.color.b + (1.0f - effect.color.b) * heat, std::pow(fade, 1.3f) * twinkle};
        // The size is a half extent in world units and shrinks from 1.6 to 0.9 over the lifetime.
        sparks.push_back({position, 0.9f + 0.7f * fade, color});
    }
}

void SceneRenderer::AddLabel(const TextLabel3D& label, const TextLayouter& text, ImageAtlas& images) {
    const SceneObject& object = label.Owner();
    // Laid out in world units round the object's origin, in its xy plane, reading along +x.
    constexpr float WIDE = 1.0e4f;
    // The layout box reaches 5000 units to each side of the origin, so centred text sits round the
    // origin and the box's edges stay far from it.
    const TextLayout layout =
        text.Layout(label.text, label.fontSize, TextAlignment::Center, {-WIDE * 0.5f, -WIDE * 0.5f, WIDE, WIDE});
    Color top = label.gradient.top, bottom = label.gradient.bottom;
    top.a *= label.opacity;
    bottom.a *= label.opacity;
    labels.SetTransform(WorldOf(object));
    // An empty name skips the lookup, and a null region leaves the text to be drawn alone.
    if (const ImageRegion* image = label.image.empty() ? nullptr : images.Find(label.image)) {
        labels.ImageBeforeText(layout, *image, top, bottom);
    }
    labels.Text(layout, top, bottom, 0.12f);
}

// Draws with whichever program is in use, and culls against viewFrustum, which DrawView must have
// set for the current camera.
void SceneRenderer::DrawMeshes(const std::vector<MeshInstance>& instances, GpuMesh& mesh, DrawStats& stats) {
    // What the view cannot show is left out: a software renderer shades every vertex it is
    // given, and a close view sees a small part of the world.
    viewInstances.clear();
    for (const MeshInstance& instance : instances) {
        if (MayShow(instance, viewFrustum)) viewInstances.push_back(instance);
    }
    if (viewInstances.empty()) return;
    // A mesh can be drawn several times in a view, as solids, figures and glowing things, and each
    // upload replaces the instances of the draw before it. Upload and draw must therefore stay
    // paired.
    mesh.instances.Upload(viewInstances.data(), viewInstances.size() * sizeof(MeshInstance));
    glBindVertexArray(mesh.vertexArray);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(viewInstances.size()));
    ++stats.drawCalls;
}

// Instances blend in the order of the list, so whoever fills viewDecals decides what lies on top.
void SceneRenderer::DrawViewDecals(DrawStats& stats) {
    if (viewDecals.empty()) return;
    decalBuffer.Upload(viewDecals.data(), viewDecals.size() * sizeof(DecalInstance));
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(viewDecals.size()));
    ++stats.drawCalls;
}

// Draws one camera's view in a fixed order: solids, hidden figures, visible figures, tiled planes,
// then the blended things. The caller sets the viewport and clears depth. Blending is left on and
// culling off, so the caller has to set what it needs next.
void SceneRenderer::DrawView(const Camera& camera, int viewportWidth, int viewportHeight, UiPainter& labelPainter,
                             const TextLayouter& text, ImageAtlas& images, DrawStats& stats) {
    const SceneObject& eye = camera.Owner();
    const Rotation turn = eye.WorldRotation();
    const Vec3 position = eye.Position();
    // The inverse of the camera's placement: the world is first moved so that the eye is at the
    // origin, then turned back by the eye's rotation.
    const Mat4 view = Mat4::FromRotation(turn.Inverse()) * Mat4::Translation(-position);
    const float aspect =
        viewportHeight > 0 ? static_cast<float>(viewportWidth) / static_cast<float>(viewportHeight) : 1.0f;
    const Mat4 viewProjection = camera.Projection(aspect) * view;
    // Must come before the first DrawMeshes of the view, or instances would be culled against the
    // previous camera.
    viewFrustum = FrustumPlanes(viewProjection);
    const Vec3 light = Normalized({-0.45f, 1.0f, -0.35f});

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    // GL takes counter-clockwise faces as front by default, which would cull the outside of these
    // meshes.
    glFrontFace(GL_CW);

    // Uniforms belong to a program and keep their values between draws, so both programs get the
    // view's values. The resets matter too: the previous view ended with u_unlit at 1.
    for (GlProgram* program : {&meshProgram, &tiledPlaneProgram}) {
        program->Use();
        glUniformMatrix4fv(program->Uniform("u_viewProjection"), 1, GL_FALSE, viewProjection.m.data());
        glUniform3f(program->Uniform("u_lightDirection"), light.x, light.y, light.z);
        glUniform3f(program->Uniform("u_cameraPosition"), position.x, position.y, position.z);
        glUniform3f(program->Uniform("u_fogColor"), FOG_COLOR.r, FOG_COLOR.g, FOG_COLOR.b);
        glUniform2f(program->Uniform("u_fogRange"), 160.0f, 520.0f);
        glUniform1f(program->Uniform("u_tileSize"), 1.0f);
        glUniform1f(program->Uniform("u_unlit"), 0.0f);
        glUniform1f(program->Uniform("u_seeThrough"), 0.0f);
    }

    // Solid things before the ground they stand on, so the ground's hidden pixels are skipped.
    meshProgram.Use();
    for (int kind = 0; kind < MESH_KIND_COUNT; ++kind) DrawMeshes(solid[kind], *meshes[kind], stats);
    // Where a wall hides a character, the character shows through it: its figure is drawn
    // see-through wherever something nearer is drawn already, before the figures themselves
    // (so no part of a figure shows through another).
    glDepthFunc(GL_GREATER);
    // Writing depth here would replace a wall's depth with that of the figure behind it. The tiled
    // planes are not drawn yet, so only solids make a figure show through; where nothing is drawn,
    // the cleared depth fails the test.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUniform1f(meshProgram.Uniform("u_seeThrough"), SEE_THROUGH_OPACITY);
    for (int kind = 0; kind < MESH_KIND_COUNT; ++kind) DrawMeshes(figures[kind], *meshes[kind], stats);
    // The same figures are drawn again below as ordinary solids, so the opacity, depth test, depth
    // writes and blending all have to be put back first.
    glUniform1f(meshProgram.Uniform("u_seeThrough"), 0.0f);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    for (int kind = 0; kind < MESH_KIND_COUNT; ++kind) DrawMeshes(figures[kind], *meshes[kind], stats);
    tiledPlaneProgram.Use();
    for (const TiledPlanes& planes : tiledPlanes) {
        if (planes.instances.empty()) continue;
        glUniform1f(tiledPlaneProgram.Uniform("u_tileSize"), planes.tileSize);
        DrawMeshes(planes.instances, *planeMesh, stats);
    }
    // glUniform1f acts on the program in use, so the mesh program has to be current again before
    // u_unlit is set.
    meshProgram.Use();

    // Transparent things from here on: blended, tested against the solid world, never
    // hiding each other.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glUniform1f(meshProgram.Uniform("u_unlit"), 1.0f);
    for (int kind = 0; kind < MESH_KIND_COUNT; ++kind) DrawMeshes(glowing[kind], *meshes[kind], stats);

    // Flat decals can be seen from either side, so neither face may be culled.
    glDisable(GL_CULL_FACE);
    decalProgram.Use();
    glUniformMatrix4fv(decalProgram.Uniform("u_viewProjection"), 1, GL_FALSE, viewProjection.m.data());
    glUniform1f(decalProgram.Uniform("u_time"), frameTime);
    // Bound after the glowing meshes, since DrawMeshes binds arrays of its own. It serves both
    // decal draws below.
    glBindVertexArray(decalArray);
    // A ring (an exit's mark) that a wall hides shows through it, fainter, as figures do.
    viewDecals.clear();
    // Taken by value, so the fainter alpha stays out of the gathered list, which is drawn at full
    // strength below and again for the next camera.
    for (DecalInstance ring : decals) {
        if (ring.kind != DECAL_RING) continue;
        ring.color[3] *= SEE_THROUGH_OPACITY;
        viewDecals.push_back(ring);
    }
    // Passes just the parts of a ring behind something already drawn, here including the tiled
    // planes. The ordinary draw below adds the parts in front.
    glDepthFunc(GL_GREATER);
    DrawViewDecals(stats);
    glDepthFunc(GL_LESS);
    // Shadows lie under every other flat thing.
    viewDecals = shadows;
    viewDecals.insert(viewDecals.end(), decals.begin(), decals.end());
    // Sparks face the camera.
    const Vec3 right = turn.Rotate({1, 0, 0});
    const Vec3 up = turn.Rotate({0, 1, 0});
    for (const Spark& spark : sparks) {
        viewDecals.push_back(DecalOf(spark.position, right * spark.size, up * spark.size, spark.color, DECAL_SPARK));
    }
    DrawViewDecals(stats);

    // Labels blend over what is drawn before them: the farthest first, so a nearer label
    // covers the one behind it.
    std::stable_sort(worldLabels.begin(), worldLabels.end(), [&](const TextLabel3D* a, const TextLabel3D* b) {
        // Distance is measured from this camera to each label's origin, so the order is worked out
        // anew for every view. Labels at equal distance keep their order from one frame's view to
        // the next sort.
        return Length(a->Owner().Position() - position) > Length(b->Owner().Position() - position);
    });
    // The batch holds this view's order, so it is rebuilt instead of being shared between cameras.
    labels.Clear();
    for (const TextLabel3D* label : worldLabels) AddLabel(*label, text, images);
    labelPainter.Draw(labels, viewProjection, stats);
    glBindVertexArray(0);
    // glClear leaves the depth buffer untouched while depth writes are off, so they must be on
    // again before the next view or frame is cleared.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace cornered
