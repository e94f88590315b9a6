// The 3D programs' sources (GLSL ES 3.00 bodies; GlProgram adds the #version line).
#pragma once

namespace cornered::shaders {

// Instanced meshes: each instance is an affine transform (three axes and an origin) and a
// colour. Lighting is worked out per vertex — a sun, sky and ground bounce, a faint rim and
// distance fog — so the per-pixel work stays tiny even on a software renderer.
inline constexpr const char* MESH_VERTEX = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec3 a_axisX;
layout(location = 3) in vec3 a_axisY;
layout(location = 4) in vec3 a_axisZ;
layout(location = 5) in vec3 a_origin;
layout(location = 6) in vec4 a_color;
uniform mat4 u_viewProjection;
uniform vec3 u_lightDirection;
uniform vec3 u_cameraPosition;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;
uniform float u_unlit;
uniform float u_seeThrough;
uniform float u_tileSize;
out vec4 v_color;
out vec2 v_grid;
void main() {
    vec3 world = a_origin + a_axisX * a_position.x + a_axisY * a_position.y + a_axisZ * a_position.z;
    gl_Position = u_viewProjection * vec4(world, 1.0);
    v_grid = world.xz / u_tileSize + 0.5;
    // A hidden thing seen through what hides it: its colour, lightened, at this opacity.
    if (u_seeThrough > 0.0) {
        v_color = vec4(mix(a_color.rgb, vec3(1.0), 0.3) * u_seeThrough, u_seeThrough);
        return;
    }
    if (u_unlit > 0.5) {
        v_color = vec4(a_color.rgb * a_color.a, a_color.a);
        return;
    }
    // The inverse transpose of a scaled rotation: each axis divided by its squared length.
    vec3 n = normalize(a_axisX * (a_normal.x / dot(a_axisX, a_axisX)) + a_axisY * (a_normal.y / dot(a_axisY, a_axisY)) +
                       a_axisZ * (a_normal.z / dot(a_axisZ, a_axisZ)));
    vec3 toCamera = normalize(u_cameraPosition - world);
    float sun = max(dot(n, u_lightDirection), 0.0);
    vec3 ambient = mix(vec3(0.32, 0.30, 0.28), vec3(0.62, 0.68, 0.80), 0.5 + 0.5 * n.y);
    float rim = pow(1.0 - max(dot(n, toCamera), 0.0), 3.0) * 0.12;
    vec3 lit = a_color.rgb * (ambient * 0.62 + vec3(1.0, 0.96, 0.88) * sun * 0.72) + vec3(rim);
    float fog = smoothstep(u_fogRange.x, u_fogRange.y, distance(world, u_cameraPosition));
    v_color = vec4(mix(lit, u_fogColor, fog * 0.85), 1.0);
}
)";

inline constexpr const char* MESH_FRAGMENT = R"(
in vec4 v_color;
in vec2 v_grid;
out vec4 fragColor;
void main() {
    fragColor = v_color;
}
)";

// Tiled planes: tiles of u_tileSize centred on its multiples, a faint checker with thin darker
// lines between them, worked out from the position (no texture lookup: that is the dearest
// thing a software renderer does per pixel, and the ground covers most of the view). Lines
// thinner than about a pixel fade to their average shade instead of shimmering.
inline constexpr const char* TILED_PLANE_FRAGMENT = R"(
in vec4 v_color;
in vec2 v_grid;
out vec4 fragColor;
void main() {
    vec2 cell = fract(v_grid);
    vec2 fromEdge = min(cell, 1.0 - cell);
    vec2 pixel = max(fwidth(v_grid), vec2(1e-4));
    vec2 off = clamp((fromEdge - 0.045) / pixel + 0.5, 0.0, 1.0);
    float line = 0.84 + 0.16 * min(off.x, off.y);
    float fade = clamp(max(pixel.x, pixel.y) * 6.0 - 0.3, 0.0, 1.0);
    vec2 tile = floor(v_grid);
    float odd = mod(tile.x + tile.y, 2.0);
    fragColor = vec4(v_color.rgb * (1.0 - 0.035 * odd) * mix(line, 0.9712, fade), 1.0);
}
)";

// Flat glowing things: discs and rings lying on the ground, shadows, and camera-facing sparks.
inline constexpr const char* DECAL_VERTEX = R"(
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec3 a_center;
layout(location = 2) in vec3 a_axisU;
layout(location = 3) in vec3 a_axisV;
layout(location = 4) in vec4 a_color;
layout(location = 5) in float a_kind;
uniform mat4 u_viewProjection;
out vec2 v_local;
out vec4 v_color;
out float v_kind;
void main() {
    v_local = a_corner;
    v_color = a_color;
    v_kind = a_kind;
    gl_Position = u_viewProjection * vec4(a_center + a_axisU * a_corner.x + a_axisV * a_corner.y, 1.0);
}
)";

// Kinds: 0 glow disc, 1 pulsing ring, 2 spark (added light), 3 soft shadow.
inline constexpr const char* DECAL_FRAGMENT = R"(
in vec2 v_local;
in vec4 v_color;
in float v_kind;
uniform float u_time;
out vec4 fragColor;
void main() {
    float r = length(v_local);
    if (r > 1.0) discard;
    int kind = int(v_kind + 0.5);
    if (kind == 0) {
        float a = v_color.a * (1.0 - smoothstep(0.55, 1.0, r)) * (0.75 + 0.25 * (1.0 - r));
        fragColor = vec4(v_color.rgb * a, a);
    } else if (kind == 1) {
        float pulse = 0.5 + 0.5 * sin(u_time * 3.0);
        float ring = 1.0 - smoothstep(0.0, 0.12, abs(r - 0.8));
        float fill = (1.0 - smoothstep(0.6, 0.8, r)) * (0.25 + 0.2 * pulse);
        float a = v_color.a * clamp(ring + fill, 0.0, 1.0);
        fragColor = vec4(v_color.rgb * a * (1.0 + 0.3 * pulse * ring), a);
    } else if (kind == 2) {
        float a = v_color.a * pow(1.0 - r, 1.5);
        fragColor = vec4(v_color.rgb * a, 0.0);
    } else {
        float a = v_color.a * (1.0 - r * r);
        fragColor = vec4(0.0, 0.0, 0.0, a);
    }
}
)";

}  // namespace cornered::shaders
