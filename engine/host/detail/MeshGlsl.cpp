// The engine's GLSL for meshes: the vertex stage (skinned by ENGINE_SKINNED), the fragment
// prelude with the lights and the shadow map, the lit stage and the shadow caster.
#include "engine/host/detail/GpuPrograms.h"

namespace engine::detail {

// The skin matrix is a weighted mean of joint matrices. A bone with no weight or an index outside
// the palette is skipped, which also keeps the array read in bounds, and dividing by the remaining
// sum stops the vertex shrinking towards the origin. With weights 0.5, 0.3 and 0.2, where the
// third bone is outside, the sum is 0.8 and the shares become 0.625 and 0.375. When nothing
// remains the vertex keeps its unskinned position. Normal and tangent leave here at whatever
// length the matrices give them, so the fragment stage has to normalise them; a_tangent.w passes
// through untouched.
const char* const BuiltinGlsl::kVertexMesh = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_tangent;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in uvec4 a_bones;
layout(location = 5) in vec4 a_weights;
uniform mat4 u_viewProjection;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform vec4 _MainTex_ST;
#ifdef ENGINE_SKINNED
layout(std140) uniform JointPalette { mat4 u_joints[ENGINE_MAX_JOINTS]; };
uniform int u_jointCount;
#endif
out vec3 v_worldPosition;
out vec3 v_normal;
out vec4 v_tangent;
out vec2 v_uv;
void main() {
    vec4 position = vec4(a_position, 1.0);
    vec3 normal = a_normal;
    vec3 tangent = a_tangent.xyz;
#ifdef ENGINE_SKINNED
    // The weights of the bones the palette has, as a share of their sum: the CPU's skinMesh().
    mat4 skin = mat4(0.0);
    float total = 0.0;
    for (int k = 0; k < 4; ++k) {
        if (a_weights[k] > 0.0 && int(a_bones[k]) < u_jointCount) {
            skin += a_weights[k] * u_joints[a_bones[k]];
            total += a_weights[k];
        }
    }
    if (total > 0.0) {
        skin /= total;
        position = skin * position;
        normal = mat3(skin) * normal;
        tangent = mat3(skin) * tangent;
    }
#endif
    vec4 world = u_model * position;
    v_worldPosition = world.xyz;
    v_normal = u_normalMatrix * normal;
    v_tangent = vec4(mat3(u_model) * tangent, a_tangent.w);
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
    gl_Position = u_viewProjection * world;
}
)";

// The stage bodies call these helpers, so this text must come before theirs. lighting() takes a
// directional light's vector as it stands, so that must have unit length; other lights fade to
// zero at their range. At range 10 and distance 5, f is 1 - 25 * 0.01 = 0.75 and reach 0.5625. The
// floor on d2 avoids dividing by zero at the light itself, and the shadow map is read only once a
// light is known to contribute. shadowAt() treats points beyond the map's depth as lit; its soft
// form averages four reads, so three lit and one shadowed give 0.75.
const char* const BuiltinGlsl::kFragmentPreludeMesh = R"(
in vec3 v_worldPosition;
in vec3 v_normal;
in vec4 v_tangent;
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 fragColor;
uniform vec3 u_cameraPosition;
uniform vec3 u_ambient;
uniform int u_lightCount;
// xyz: the light's position, or for a directional light (w 0) the direction towards it.
uniform vec4 u_lightPosition[ENGINE_MAX_LIGHTS];
// rgb: colour × intensity.
uniform vec4 u_lightColor[ENGINE_MAX_LIGHTS];
// xyz: where a spot light points; w: the cosine of its half angle (-2: no cone).
uniform vec4 u_lightSpot[ENGINE_MAX_LIGHTS];
// x: 1 / range², y: the cosine where a spot's edge starts to fade, z: 1 when the shadow map
// holds this light's shadows.
uniform vec4 u_lightFalloff[ENGINE_MAX_LIGHTS];
uniform sampler2DShadow u_shadowMap;
uniform mat4 u_shadowMatrix;
// x: 1 when this object receives shadows, y: the normal offset in world units, z: a texel of
// the map in its coordinates, w: 1 for soft shadows.
uniform vec4 u_shadowParams;

vec4 baseColor() { return texture(_MainTex, v_uv) * _Color; }

vec3 surfaceNormal() {
    vec3 n = normalize(v_normal);
    return gl_FrontFacing ? n : -n;
}

float shadowAt(vec3 normal) {
    if (u_shadowParams.x < 0.5) return 1.0;
    vec4 s = u_shadowMatrix * vec4(v_worldPosition + normal * u_shadowParams.y, 1.0);
    vec3 c = s.xyz / s.w;
    if (c.z >= 1.0) return 1.0;
    if (u_shadowParams.w < 0.5) return texture(u_shadowMap, c);
    float t = u_shadowParams.z;
    return 0.25 * (texture(u_shadowMap, c + vec3(-t, -t, 0.0)) +
                   texture(u_shadowMap, c + vec3(t, -t, 0.0)) +
                   texture(u_shadowMap, c + vec3(-t, t, 0.0)) +
                   texture(u_shadowMap, c + vec3(t, t, 0.0)));
}

vec3 lighting(vec3 albedo, vec3 normal, vec3 specular, float shininess) {
    vec3 toViewer = normalize(u_cameraPosition - v_worldPosition);
    // The ambient light reaches the diffuse colour and, as a rough stand-in for reflections of
    // the surroundings, the specular one: a metal is not black away from its highlights.
    vec3 sum = u_ambient * (albedo + specular);
    // Normalised Blinn-Phong: a sharper highlight is a brighter one.
    float scale = (shininess + 8.0) / 8.0;
    for (int i = 0; i < u_lightCount; ++i) {
        vec3 toLight = u_lightPosition[i].xyz;
        float reach = 1.0;
        if (u_lightPosition[i].w > 0.5) {
            vec3 d = u_lightPosition[i].xyz - v_worldPosition;
            float d2 = dot(d, d);
            toLight = d * inversesqrt(max(d2, 1e-8));
            float f = clamp(1.0 - d2 * u_lightFalloff[i].x, 0.0, 1.0);
            reach = f * f;
            if (u_lightSpot[i].w > -1.5)
                reach *= smoothstep(u_lightSpot[i].w, u_lightFalloff[i].y,
                                    dot(-toLight, u_lightSpot[i].xyz));
        }
        float ndotl = dot(normal, toLight);
        if (ndotl <= 0.0 || reach <= 0.0) continue;
        if (u_lightFalloff[i].z > 0.5) reach *= shadowAt(normal);
        vec3 h = normalize(toLight + toViewer);
        float highlight = scale * pow(max(dot(normal, h), 0.0), shininess);
        sum += u_lightColor[i].rgb * (reach * ndotl) * (albedo + specular * highlight);
    }
    return sum;
}
)";

// Alpha testing comes first so that discarded fragments skip the lighting. The tangent is made
// perpendicular to the normal again, and the map is ignored when almost nothing of it is left,
// since normalising that would divide by about zero; v_tangent.w only picks the side of the
// bitangent. Metalness moves the base colour from diffuse to specular: 0 gives full albedo and
// 0.04 specular, 1 gives black albedo. Glossiness 0, 0.5 and 1 give shininess 2, 64 and 2048.
// Emission is added after lighting(), so shadows do not dim it.
const char* const BuiltinGlsl::kLitFragment = R"(
uniform float _Metallic;
uniform float _Glossiness;
#ifdef _ALPHATEST_ON
uniform float _Cutoff;
#endif
#ifdef _EMISSION
uniform vec4 _EmissionColor;
uniform sampler2D _EmissionMap;
#endif
#ifdef _NORMALMAP
uniform sampler2D _BumpMap;
uniform float _BumpScale;
#endif
void main() {
    vec4 base = baseColor();
#ifdef _ALPHATEST_ON
    if (base.a < _Cutoff) discard;
#endif
    vec3 normal = surfaceNormal();
#ifdef _NORMALMAP
    vec3 t = v_tangent.xyz - normal * dot(normal, v_tangent.xyz);
    if (dot(t, t) > 1e-10) {
        t = normalize(t);
        vec3 b = cross(normal, t) * (v_tangent.w < 0.0 ? -1.0 : 1.0);
        vec3 m = texture(_BumpMap, v_uv).xyz * 2.0 - 1.0;
        m.xy *= _BumpScale;
        normal = normalize(t * m.x + b * m.y + normal * m.z);
    }
#endif
    float metal = clamp(_Metallic, 0.0, 1.0);
    vec3 albedo = base.rgb * (1.0 - metal);
    vec3 specular = mix(vec3(0.04), base.rgb, metal);
    float shininess = exp2(10.0 * clamp(_Glossiness, 0.0, 1.0) + 1.0);
    vec3 color = lighting(albedo, normal, specular, shininess);
#ifdef _EMISSION
    color += _EmissionColor.rgb * texture(_EmissionMap, v_uv).rgb;
#endif
#ifdef _ALPHABLEND_ON
    fragColor = vec4(color, base.a);
#else
    fragColor = vec4(color, 1.0);
#endif
}
)";

// Uses baseColor() from the mesh prelude, so it must follow that text. The alpha test is the same
// as in the lit stage, with a value equal to _Cutoff kept, so holes in the shadow match holes in
// the surface; changing one without the other would pull them apart. Without the test the texture
// is not sampled at all. The colour is constant because lighting reads the map through a
// depth-comparing sampler.
const char* const BuiltinGlsl::kShadowCasterFragment = R"(
#ifdef _ALPHATEST_ON
uniform float _Cutoff;
#endif
void main() {
#ifdef _ALPHATEST_ON
    if (baseColor().a < _Cutoff) discard;
#endif
    fragColor = vec4(1.0);
}
)";

}  // namespace engine::detail
