// What a scene object looks like, for the renderer: a simple shape in a colour, sized by
// the object's scale. Headless runs ignore it. Character models are built from shapes too.
#pragma once

#include "platform/component.h"
#include "platform/resources.h"

namespace cornered {

enum class ShapeKind {
    Box,        // unit cube centred on the object
    Disc,       // flat unit-diameter disc in the xz plane (glow discs, path marks)
    Floor,      // the board: a unit square in the xz plane with the grid drawn on it
    Sphere,     // unit-diameter sphere (heads)
    Capsule,    // unit-diameter, two units tall (limbs, bodies)
    ExitMarker  // a glowing ring on the floor where escapers run to
};

class Shape : public ClonableComponent<Shape> {
public:
    ShapeKind kind = ShapeKind::Box;
    Color color;
    bool glows = false;  // drawn unlit and blended, like light on the floor
};

// A character figure drawn by the renderer from simple shapes and posed from the object's
// Animator flags ("idle", "run", "win", "lose"). The figure stands on the object's origin,
// faces its +z and is about 4 units tall at scale 1.
enum class CharacterLook {
    LightSkinnedMan,
    DarkSkinnedMan,
    LightSkinnedWoman,
    DarkSkinnedWoman
};

class CharacterModel : public ClonableComponent<CharacterModel> {
public:
    CharacterLook look = CharacterLook::LightSkinnedMan;
    Color outfit;  // red for the chaser, blue for escapers, so they are told apart at a glance
};

// A burst of particles (the win effects). Plays while its object is active.
class ParticleEffect : public ClonableComponent<ParticleEffect> {
public:
    Color color;
    int particleCount = 200;
    float speed = 20.0f;        // world units per second at launch
    float lifetime = 2.0f;      // seconds per particle; bursts repeat while active
};

}  // namespace cornered
