// What a scene object looks like, for the renderer: a simple shape in a colour, sized by
// the object's scale, or a model made of such shapes. Headless runs draw neither.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/mat4.h"
#include "platform/resources.h"

namespace cornered {

enum class ShapeKind {
    Box,        // unit cube centred on the object
    Sphere,     // unit-diameter sphere
    Capsule,    // unit-diameter, two units tall
    Disc,       // flat unit-diameter disc in the xz plane, soft at its edge
    Ring,       // flat unit-diameter ring in the xz plane, pulsing, over a faint fill
    Shadow,     // flat unit-diameter soft dark disc in the xz plane, under everything flat
    TiledPlane  // a unit square in the xz plane, tiled in a faint checker with thin lines
};

class Shape : public ClonableComponent<Shape> {
public:
    ShapeKind kind = ShapeKind::Box;
    Color color;
    bool glows = false;     // drawn unlit and blended, like light on the ground
    float tileSize = 1.0f;  // TiledPlane: world units per tile; tiles are centred on its multiples
};

// One shape of a model: a unit shape of its kind placed by `transform` in the object's space.
// A TiledPlane part tiles every world unit.
struct ModelPart {
    ShapeKind kind = ShapeKind::Box;
    Mat4 transform;
    Color color;
    bool glows = false;
};

// A model built of shapes and posed by the game: the renderer asks for its parts whenever it
// draws the object, so a model nobody draws costs nothing.
class Model : public Component {
public:
    // Appends the parts as they stand in the engine's current frame. Drawing the same frame
    // twice gives the same parts.
    virtual void Pose(std::vector<ModelPart>& out) = 0;
};

// A burst of particles. Plays while its object is active.
class ParticleEffect : public ClonableComponent<ParticleEffect> {
public:
    Color color;
    int particleCount = 200;
    float speed = 20.0f;    // world units per second at launch
    float lifetime = 2.0f;  // seconds per particle; bursts repeat while active
};

}  // namespace cornered
