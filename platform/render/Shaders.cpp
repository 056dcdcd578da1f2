/*
 * Holds the shader source for lit surfaces, additive effects and the sky as plain strings.
 * worldVertex writes the inputs that both worldFragment and effectFragment declare, so a changed
 * name, type or `flat` on one side has to change in all three. The two sky strings form a pair of
 * their own. The header must stay included here: a namespace-scope const is private to its source
 * file unless an earlier declaration says extern, and the users of these strings would then fail
 * to link.
 */
#include "platform/render/Shaders.h"

namespace platform::render::shaders {

// Each column of the model matrix already holds its axis scale, so dividing the normal by the
// scale squared leaves the inverse scale that normals need; the 1e-8 floor keeps a flattened axis
// from dividing by zero. The pattern position is the unrotated local position times the scale: a
// shape one unit long scaled by 8 spans 8 metres, which gives 4 repeats at 2 metres a repeat.
const std::string_view worldVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec4 a_color;
layout(location = 8) in vec4 a_params;
uniform mat4 u_viewProj;
out vec3 v_world;
out vec3 v_normal;
out vec3 v_patternPos;
out vec3 v_patternNormal;
out vec2 v_uv;
out vec4 v_color;
flat out vec4 v_params;
void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    vec3 scale = vec3(length(model[0].xyz), length(model[1].xyz), length(model[2].xyz));
    vec4 world = model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = normalize(mat3(model) * (a_normal / max(scale * scale, vec3(1e-8))));
    // Patterns follow the surface in metres, so a long wall gets more bricks, not bigger ones.
    v_patternPos = a_position * scale;
    v_patternNormal = a_normal;
    v_uv = a_uv;
    v_color = a_color;
    v_params = a_params;
    gl_Position = u_viewProj * world;
}
)";

// Surface 10 returns before any lighting and takes at most 60% of the fog, so it still shows where
// lit surfaces have vanished. Fog is linear: from 15 to 60 metres, a point at 37.5 is half fogged.
// A point light falls off by the square of the remaining range, a quarter of its strength at half
// range. u_sunDir is the way the light travels, hence the minus signs, and the highlight is
// multiplied by sunFacing so none appears on a side turned away. The array size and loop bound of
// 8 must follow kMaxPointLights. The array sampler states highp because ES 3.0 gives that type no
// default precision.
const std::string_view worldFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec3 v_patternPos;
in vec3 v_patternNormal;
in vec2 v_uv;
in vec4 v_color;
flat in vec4 v_params;
uniform vec3 u_cameraPos;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec3 u_fogColor;
uniform vec2 u_fog;
uniform int u_pointCount;
uniform vec4 u_pointPos[8];
uniform vec4 u_pointColor[8];
layout(location = 0) out vec4 fragColor;

uniform highp sampler2DArray u_patterns;
uniform vec3 u_overlay[11];

// The flat plane the pattern is laid in: floors and tops along x-z, walls upright.
vec2 planarUv(vec3 p, vec3 n) {
    vec3 a = abs(n);
    if (a.y >= a.x && a.y >= a.z) return p.xz;
    if (a.x >= a.z) return p.zy;
    return p.xy;
}

// The surface's baked pattern (one repeat a tile): its shade times the material's colour, its
// alpha towards the surface's own overlay colour (mortar, grout, torn cloth).
vec3 albedo(int surface, vec3 base, vec2 uv, out float shine) {
    vec4 t = texture(u_patterns, vec3(uv, float(surface)));
    float s = t.r * 2.0;
    shine = surface == 5 ? 0.8 : (surface == 4 ? 0.25 * (1.0 - t.a) : 0.0);
    return mix(base * s, u_overlay[surface] * s, t.a);
}

float pow32(float x) {
    x *= x;
    x *= x;
    x *= x;
    x *= x;
    return x * x;
}

void main() {
    int surface = int(v_params.x + 0.5);
    vec3 base = v_color.rgb;
    float dist = length(v_world - u_cameraPos);
    float fog = clamp((dist - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
    if (surface == 10) { // lit by itself
        fragColor = vec4(mix(base, u_fogColor, fog * 0.6), 1.0);
        return;
    }
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    float shine;
    vec2 uv = planarUv(v_patternPos, v_patternNormal) / max(v_params.y, 0.001);
    vec3 colour = albedo(surface, base, uv, shine);

    vec3 light = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
    vec3 toEye = normalize(u_cameraPos - v_world);
    float sunFacing = max(dot(n, -u_sunDir), 0.0);
    light += u_sunColor * sunFacing;
    vec3 specular = u_sunColor * shine * pow32(max(dot(n, normalize(toEye - u_sunDir)), 0.0)) * sunFacing;
    for (int i = 0; i < 8; ++i) {
        if (i >= u_pointCount) break;
        vec3 d = u_pointPos[i].xyz - v_world;
        float reach = length(d);
        float fall = clamp(1.0 - reach / u_pointPos[i].w, 0.0, 1.0);
        vec3 dir = d / max(reach, 0.0001);
        light += u_pointColor[i].rgb * fall * fall * max(dot(n, dir), 0.0);
    }
    vec3 lit = colour * (light + vec3(v_params.z)) + specular;
    fragColor = vec4(mix(lit, u_fogColor, fog), 1.0);
}
)";

// Colour is multiplied by its alpha here and written with alpha 1, so the strength is already in
// the colour that gets added. For the flat star, take c = (0.5, 0): the round glow gives 0.25 and
// the spike 0.5, so the spike wins. At (0.5, 0.5) the spike is 0 and the glow about 0.09, which
// leaves the diagonals dark.
const std::string_view effectFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec3 v_patternPos;
in vec3 v_patternNormal;
in vec2 v_uv;
in vec4 v_color;
flat in vec4 v_params;
uniform vec3 u_cameraPos;
layout(location = 0) out vec4 fragColor;
void main() {
    // A solid glow (a fire ball, a tracer) is brightest where it faces the eye.
    if (v_params.w > 0.5) {
        float facing = abs(dot(normalize(v_normal), normalize(u_cameraPos - v_world)));
        fragColor = vec4(v_color.rgb * clamp(v_color.a, 0.0, 1.0) * facing * facing, 1.0);
        return;
    }
    // A flat glow is a soft star: brightest at the middle of each blade, fading to its edges and tip.
    vec2 c = v_uv * 2.0 - 1.0;
    float glow = clamp(1.0 - length(c), 0.0, 1.0);
    float spikes = clamp(1.0 - abs(c.x * c.y) * 6.0, 0.0, 1.0) * clamp(1.0 - max(abs(c.x), abs(c.y)), 0.0, 1.0);
    float shape = max(glow * glow, spikes);
    float alpha = clamp(v_color.a, 0.0, 1.0) * shape * 2.0;
    fragColor = vec4(v_color.rgb * alpha, 1.0);
}
)";

// Needs no vertex buffer: ids 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3), one triangle
// that covers the whole screen. With z equal to w the sky lies at the far depth, so a strict
// less-than test against a buffer cleared to 1 would reject it.
const std::string_view skyVertex = R"(
out vec2 v_ndc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_ndc = corner * 2.0 - 1.0;
    gl_Position = vec4(v_ndc, 1.0, 1.0);
}
)";

const std::string_view skyFragment = R"(
in vec2 v_ndc;
uniform mat4 u_invViewProj;
uniform vec3 u_cameraPos;
uniform vec3 u_skyTop;
uniform vec3 u_skyHorizon;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 far = u_invViewProj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - u_cameraPos);
    float up = dir.y;
    vec3 colour = mix(u_skyHorizon, u_skyTop, smoothstep(0.0, 0.55, up));
    colour = mix(colour, u_skyHorizon * 0.7, smoothstep(0.0, -0.3, up));
    // The sun's disc and its glow, by squaring rather than pow: cheap on any renderer.
    float s1 = max(dot(dir, -u_sunDir), 0.0);
    float s2 = s1 * s1, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16;
    float s128 = s32 * s32 * s32 * s32;
    colour += u_sunColor * (s128 * s128 * s128 * 1.5 + s8 * s4 * 0.25);
    fragColor = vec4(colour, 1.0);
}
)";

} // namespace platform::render::shaders
