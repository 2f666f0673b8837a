// GLSL ES 3.00 sources of the Renderer's programs. Internal to render; promises nothing.
#pragma once

namespace starlane::RenderShaders {

// Meshes, instanced: per-vertex position, normal, colour, glow; per-instance model matrix,
// colour and (emissive flag, emission). The light is worked out per vertex: the meshes are
// low-poly (flat faces light the same either way) and a software rasteriser then shades each
// pixel from one interpolated colour.
inline constexpr const char* MeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in float aGlow;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColour;
layout(location = 9) in vec2 iShading;
uniform mat4 uViewProjection;
uniform vec3 uSunDirection;
uniform vec3 uSunColour;
uniform vec3 uAmbientUp;
uniform vec3 uAmbientDown;
out vec4 vColour;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec3 c0 = model[0].xyz;
    vec3 c1 = model[1].xyz;
    vec3 c2 = model[2].xyz;
    // Cofactor matrix: the inverse transpose up to scale, right under non-uniform scale.
    vec3 n = normalize(cross(c1, c2) * aNormal.x + cross(c2, c0) * aNormal.y + cross(c0, c1) * aNormal.z);
    vec4 colour = aColour * iColour;
    float diffuse = max(dot(n, -uSunDirection), 0.0);
    vec3 ambient = mix(uAmbientDown, uAmbientUp, n.y * 0.5 + 0.5);
    vec3 lit = colour.rgb * (ambient + uSunColour * diffuse);
    vec3 glowing = colour.rgb * iShading.y;
    vColour = vec4(mix(lit, glowing, max(aGlow, iShading.x)), colour.a);
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

inline constexpr const char* MeshFragment = R"(#version 300 es
precision highp float;
in vec4 vColour;
out vec4 outColour;
void main() { outColour = vColour; }
)";

// The sky: one triangle over the whole screen at the far plane; the direction of each pixel
// gives the gradient and picks a star cell on a cube around the camera.
inline constexpr const char* SkyVertex = R"(#version 300 es
uniform mat3 uCameraRotation;
uniform vec2 uTanHalfFov;
out vec3 vDirection;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vDirection = uCameraRotation * vec3(corner * uTanHalfFov, 1.0);
    // Just inside the far plane: exactly on it may be clipped away.
    gl_Position = vec4(corner, 0.99999, 1.0);
}
)";

inline constexpr const char* SkyFragment = R"(#version 300 es
precision highp float;
precision highp int;
in vec3 vDirection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uNadir;
uniform vec3 uStarColour;
uniform float uStarDensity;
uniform float uStarCells;
uniform uint uStarSeed;
out vec4 outColour;
uint Hash(uint x) {
    x ^= x >> 16; x *= 0x7feb352du;
    x ^= x >> 15; x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}
void main() {
    vec3 d = normalize(vDirection);
    vec3 colour = d.y >= 0.0 ? mix(uHorizon, uZenith, pow(d.y, 0.6)) : mix(uHorizon, uNadir, pow(-d.y, 0.6));
    vec3 a = abs(d);
    vec2 uv;
    uint face;
    if (a.x >= a.y && a.x >= a.z) { uv = d.yz / a.x; face = d.x > 0.0 ? 0u : 1u; }
    else if (a.y >= a.z) { uv = d.xz / a.y; face = d.y > 0.0 ? 2u : 3u; }
    else { uv = d.xy / a.z; face = d.z > 0.0 ? 4u : 5u; }
    vec2 grid = (uv * 0.5 + 0.5) * uStarCells;
    uvec2 cell = uvec2(floor(grid));
    uint h = Hash(cell.x * 73856093u ^ cell.y * 19349663u ^ face * 83492791u ^ uStarSeed * 2654435761u);
    if (float(h & 0xffffu) < uStarDensity * 65536.0) {
        uint g = Hash(h);
        vec2 centre = 0.25 + 0.5 * vec2(float(g & 0xffu), float((g >> 8) & 0xffu)) / 255.0;
        float brightness = 0.35 + 0.65 * float((g >> 16) & 0xffu) / 255.0;
        float radius = 0.04 + 0.05 * float((g >> 24) & 0xffu) / 255.0;
        float fall = 1.0 - smoothstep(0.0, radius, length(fract(grid) - centre));
        colour += uStarColour * brightness * fall;
    }
    outColour = vec4(colour, 1.0);
}
)";

// CameraView-facing particles, instanced over a unit quad; a soft round spot.
inline constexpr const char* BillboardVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColour;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColour;
void main() {
    vec3 world = iPositionSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * (iPositionSize.w * 0.5);
    vCorner = aCorner;
    vColour = iColour;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline constexpr const char* BillboardFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColour;
out vec4 outColour;
void main() {
    float fade = clamp(1.0 - dot(vCorner, vCorner), 0.0, 1.0);
    outColour = vec4(vColour.rgb, vColour.a * fade * fade);
}
)";

// Trail ribbons and the overlay: coloured triangles, already placed.
inline constexpr const char* ColouredVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
uniform mat4 uTransform;
out vec4 vColour;
void main() {
    vColour = aColour;
    gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* ColouredFragment = R"(#version 300 es
precision mediump float;
in vec4 vColour;
out vec4 outColour;
void main() { outColour = vColour; }
)";

}  // namespace starlane::RenderShaders
