/*
 * Holds the GLSL text of the built-in programs and turns such text into source for desktop GL 3.3
 * or GLES 3.0; it only builds strings and makes no GL call. The bodies carry no version line and
 * choose their features with #ifdef, so a program is a pair of bodies plus a list of defines.
 * buildPrograms lists these combinations, programs keeps that list for the life of the process,
 * and find picks one entry by name and defines. translate then has to run once for each stage,
 * with the defines passed in again, because the stored bodies are untranslated.
 */
#include "engine/gl/Glsl.h"

#include <sstream>

namespace engine {

namespace {

// Lighting shared by meshes and terrain: the sun with its shadow map, up to eight point/spot (or
// extra directional) lights, flat ambient and fog.
const char* kLighting = R"GLSL(
uniform vec3 u_ambient;
uniform vec3 u_sunDir;    // direction the sunlight travels
uniform vec3 u_sunColor;  // colour × intensity; black = no sun
uniform vec4 u_shadowParams;  // x on, y strength, z texel size, w soft
uniform highp sampler2DShadow u_shadowMap;
uniform vec4 u_lightPos[8];    // xyz position (or direction towards a directional light), w range (0 = directional)
uniform vec4 u_lightColor[8];  // rgb colour × intensity, w cosine of the inner spot cone
uniform vec4 u_lightSpot[8];   // xyz spot direction, w cosine of the outer cone (-2 = not a spot)
uniform vec3 u_cameraPos;
uniform vec4 u_fog;       // x mode (0 off, 1 linear, 2 exp, 3 exp2), y density, z start, w end
uniform vec3 u_fogColor;
uniform vec3 u_skyReflect;  // the sky near the horizon, as bright as it is drawn
uniform mat4 u_shadowMatrix;
uniform float u_shadowNormalOffset;  // m the shadow lookup moves off the surface (against acne)

// The sun's light at `worldPos` on a surface facing `normal` (unit length). The shadow map position is
// worked out here rather than passed from the vertices: only pixels with shadows pay for it, and the
// vertex work, which the software GL does on one core, stays small.
float sunShadow(vec3 worldPos, vec3 normal, float receive) {
    if (u_shadowParams.x < 0.5 || receive < 0.5) return 1.0;
    vec4 shadowPos = u_shadowMatrix * vec4(worldPos + normal * u_shadowNormalOffset, 1.0);
    vec3 p = shadowPos.xyz / shadowPos.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float lit = 0.0;
    if (u_shadowParams.w > 0.5) {
        float t = u_shadowParams.z;
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x) lit += texture(u_shadowMap, vec3(p.xy + vec2(float(x), float(y)) * t, p.z));
        lit /= 9.0;
    } else {
        lit = texture(u_shadowMap, p);
    }
    return mix(1.0, lit, u_shadowParams.y);
}

// The direction `l` to lamp `i` from `worldPos` and the lamp's strength there; -1 where the lamp does not
// reach, so the caller skips it (on the software GL whole blocks of pixels then skip the work).
float lampAt(int i, vec3 worldPos, out vec3 l) {
    l = u_lightPos[i].xyz;
    if (u_lightPos[i].w <= 0.0) return 1.0;
    vec3 d = u_lightPos[i].xyz - worldPos;
    if (dot(d, d) >= u_lightPos[i].w * u_lightPos[i].w) return -1.0;
    float dist = length(d);
    l = d / max(dist, 1e-4);
    float x = dist / u_lightPos[i].w;
    float fade = clamp(1.0 - x * x, 0.0, 1.0);
    float atten = fade * fade / (1.0 + 25.0 * x * x);
    if (u_lightSpot[i].w > -1.5) {
        atten *= smoothstep(u_lightSpot[i].w, u_lightColor[i].w, dot(-l, u_lightSpot[i].xyz));
    }
    return atten;
}

// Diffuse and specular light reaching a surface point. gloss < 0 turns specular off. LAMPS, where
// defined, is the number of lamps: a loop of known length, which the software GL unrolls; one of a
// length known only at run time costs it several times more on every pixel, even with no lamp.
vec3 lightSurface(vec3 worldPos, vec3 n, vec3 albedo, vec3 specColor, float gloss, float shadow) {
    vec3 v = normalize(u_cameraPos - worldPos);
    float power = exp2(10.0 * clamp(gloss, 0.0, 1.0) + 1.0);
    vec3 diffuse = vec3(0.0);
    vec3 specular = vec3(0.0);
    vec3 ls = -u_sunDir;
    float nl = max(dot(n, ls), 0.0);
    diffuse += u_sunColor * nl * shadow;
    if (gloss >= 0.0 && nl > 0.0) {
        specular += u_sunColor * shadow * pow(max(dot(n, normalize(ls + v)), 0.0), power) * (power + 8.0) / 25.0;
    }
#ifdef LAMPS
    for (int i = 0; i < LAMPS; ++i) {
        vec3 l;
        float atten = lampAt(i, worldPos, l);
        if (atten < 0.0) continue;
        float li = max(dot(n, l), 0.0) * atten;
        diffuse += u_lightColor[i].rgb * li;
        if (gloss >= 0.0 && li > 0.0) {
            specular += u_lightColor[i].rgb * atten * pow(max(dot(n, normalize(l + v)), 0.0), power) * (power + 8.0) / 25.0;
        }
    }
#endif
    vec3 ambient = u_ambient * (0.8 + 0.2 * n.y);
    return albedo * (diffuse + ambient) + specColor * specular;
}

// The sun and the lamps by the surface normal alone, without highlights: the lower levels' shading.
vec3 lightDiffuse(vec3 worldPos, vec3 n, vec3 albedo, float shadow) {
    vec3 diffuse = u_sunColor * max(dot(n, -u_sunDir), 0.0) * shadow;
#ifdef LAMPS
    for (int i = 0; i < LAMPS; ++i) {
        vec3 l;
        float atten = lampAt(i, worldPos, l);
        if (atten < 0.0) continue;
        diffuse += u_lightColor[i].rgb * (max(dot(n, l), 0.0) * atten);
    }
#endif
    return albedo * (diffuse + u_ambient * (0.8 + 0.2 * n.y));
}

vec3 applyFog(vec3 color, float depth) {
    if (u_fog.x < 0.5) return color;
    float f;
    if (u_fog.x < 1.5) {
        f = clamp((u_fog.w - depth) / max(u_fog.w - u_fog.z, 1e-4), 0.0, 1.0);
    } else if (u_fog.x < 2.5) {
        f = exp(-u_fog.y * depth);
    } else {
        float e = u_fog.y * depth;
        f = exp(-e * e);
    }
    return mix(u_fogColor, color, f);
}
)GLSL";

// Attributes 0 to 4 match the order set up by setGpuVertexLayout; with INSTANCED, the four columns
// of the model matrix arrive in attributes 5 to 8 instead of u_model. Dividing the normal by the
// squared axis lengths before multiplying by the matrix leaves one division by the scale: with
// scale (2, 1, 1), a normal along (1, 1, 0) becomes (0.25, 1, 0) and then (0.5, 1, 0). The floor
// of 1e-10 avoids dividing by zero when an axis is scaled to nothing. The results are not unit
// length, so the fragment stage normalises them. v_depth is negated because the view looks down
// negative z.
const char* kSurfaceVertex = R"GLSL(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_tangent;
#ifdef INSTANCED
layout(location = 5) in vec4 a_model0;
layout(location = 6) in vec4 a_model1;
layout(location = 7) in vec4 a_model2;
layout(location = 8) in vec4 a_model3;
#else
uniform mat4 u_model;
#endif
uniform mat4 u_viewProj;
uniform mat4 u_view;
uniform vec4 u_texST;  // xy scale, zw offset

out vec3 v_worldPos;
out vec3 v_normal;
#ifdef NORMALMAP
out vec3 v_tangent;
out vec3 v_bitangent;
#endif
out vec2 v_uv;
out vec4 v_color;
out float v_depth;

void main() {
#ifdef INSTANCED
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
#else
    mat4 model = u_model;
#endif
    vec4 wp = model * vec4(a_position, 1.0);
    // Inverse-transpose of rotation × scale without a matrix inverse.
    vec3 s2 = max(vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz),
                       dot(model[2].xyz, model[2].xyz)), vec3(1e-10));
    mat3 m3 = mat3(model);
    v_normal = m3 * (a_normal / s2);
#ifdef NORMALMAP
    v_tangent = m3 * a_tangent.xyz;
    v_bitangent = cross(v_normal, v_tangent) * a_tangent.w;
#endif
    v_worldPos = wp.xyz;
    v_uv = a_uv * u_texST.xy + u_texST.zw;
    v_color = a_color;
    v_depth = -(u_view * wp).z;
    gl_Position = u_viewProj * wp;
}
)GLSL";

// Needs kLighting in front of it, which supplies the lighting functions as well as u_cameraPos and
// u_skyReflect. sunShadow is given the normal before it is flipped for back faces and before the
// normal map bends it, so the lookup offset follows the vertex normal. Metallic moves the base
// colour from diffuse to specular: 0 gives a highlight colour of 0.04, 1 gives the base colour and
// no diffuse. The mirrored sky grows from 0.04 face-on to 1 at grazing angles, times u_reflection,
// so 0.5 gives 0.02 to 0.5. Emission is added before the fog, so distance hides it too, and unlit
// surfaces skip straight to that step.
const char* kSurfaceFragment = R"GLSL(
in vec3 v_worldPos;
in vec3 v_normal;
#ifdef NORMALMAP
in vec3 v_tangent;
in vec3 v_bitangent;
#endif
in vec2 v_uv;
in vec4 v_color;
in float v_depth;
out vec4 o_color;

uniform sampler2D u_mainTex;
uniform sampler2D u_normalMap;
uniform vec4 u_color;
uniform vec4 u_emission;
uniform vec4 u_material;  // x glossiness (-1 = no specular), y metallic, z cut-off, w normal-map strength
uniform ivec4 u_flags;    // x lit, y vertex colour, z normal map, w receives shadows
uniform float u_reflection;  // share of the sky mirrored at grazing angles (wet roads, water)

void main() {
    vec4 base = texture(u_mainTex, v_uv) * u_color;
    if (u_flags.y != 0) base *= v_color;
#ifdef CUTOUT
    if (base.a < u_material.z) discard;
#endif
    vec3 rgb = base.rgb;
    if (u_flags.x != 0) {
        vec3 n = normalize(v_normal);
        float shadow = sunShadow(v_worldPos, n, float(u_flags.w));
        if (!gl_FrontFacing) n = -n;
        float metallic = clamp(u_material.y, 0.0, 1.0);
#ifdef SIMPLE
        // Light from the vertex normals only: no normal map, no highlights, no mirrored sky.
        rgb = lightDiffuse(v_worldPos, n, base.rgb * (1.0 - metallic), shadow);
#else
#ifdef NORMALMAP
        vec3 t = texture(u_normalMap, v_uv).xyz * 2.0 - 1.0;
        t.xy *= u_material.w;
        vec3 tn = normalize(v_tangent);
        vec3 bn = normalize(v_bitangent);
        vec3 mapped = tn * t.x + bn * t.y + n * t.z;
        if (dot(mapped, mapped) > 1e-8) n = normalize(mapped);
#endif
        vec3 specColor = mix(vec3(0.04), base.rgb, metallic);
        rgb = lightSurface(v_worldPos, n, base.rgb * (1.0 - metallic), specColor, u_material.x, shadow);
        if (u_reflection > 0.0) {
            float facing = max(dot(n, normalize(u_cameraPos - v_worldPos)), 0.0);
            float fresnel = 0.04 + 0.96 * pow(1.0 - facing, 5.0);
            rgb = mix(rgb, u_skyReflect, clamp(fresnel * u_reflection, 0.0, 1.0));
        }
#endif
    }
    rgb += u_emission.rgb;
    o_color = vec4(applyFog(rgb, v_depth), base.a);
}
)GLSL";

// Reads only position and uv from the mesh layout, hence the gap at location 1. The model matrix
// comes in the same two ways as in kSurfaceVertex, so an instanced draw can use the same instance
// attributes for both programs. The uv gets the same u_texST scale and offset, which keeps the
// cut-out test on the same texels as the visible surface.
const char* kShadowVertex = R"GLSL(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
#ifdef INSTANCED
layout(location = 5) in vec4 a_model0;
layout(location = 6) in vec4 a_model1;
layout(location = 7) in vec4 a_model2;
layout(location = 8) in vec4 a_model3;
#else
uniform mat4 u_model;
#endif
uniform mat4 u_viewProj;
uniform vec4 u_texST;
out vec2 v_uv;

void main() {
#ifdef INSTANCED
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
#else
    mat4 model = u_model;
#endif
    v_uv = a_uv * u_texST.xy + u_texST.zw;
    gl_Position = u_viewProj * (model * vec4(a_position, 1.0));
}
)GLSL";

// Writes no colour; the depth comes from rasterisation alone, so without CUTOUT the body is empty.
// With CUTOUT, a texel alpha of 0.5 and a u_color alpha of 0.8 give 0.4, which is discarded at a
// cut-off of 0.5 and leaves a hole in the shadow.
const char* kShadowFragment = R"GLSL(
in vec2 v_uv;
#ifdef CUTOUT
uniform sampler2D u_mainTex;
uniform vec4 u_color;
uniform vec4 u_material;
#endif
void main() {
#ifdef CUTOUT
    if ((texture(u_mainTex, v_uv) * u_color).a < u_material.z) discard;
#endif
}
)GLSL";

// The normal is passed on as stored, without u_model, so lighting is right only while that matrix
// does not rotate the terrain or scale it unevenly. The uv also goes through unchanged, since it
// addresses the control map; the layers are tiled by world position in the fragment stage.
const char* kTerrainVertex = R"GLSL(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat4 u_view;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out float v_depth;

void main() {
    vec4 wp = u_model * vec4(a_position, 1.0);
    v_worldPos = wp.xyz;
    v_normal = a_normal;
    v_uv = a_uv;
    v_depth = -(u_view * wp).z;
    gl_Position = u_viewProj * wp;
}
)GLSL";

// Also needs kLighting in front of it. The weights are divided by their sum so that filtering or
// painting cannot change the brightness: 0.5, 0.5, 0.5, 0 becomes a third for each of the first
// three layers. Where the sum is almost zero, layer 0 takes over completely, which avoids both a
// division by zero and black ground. Layers tile from the world corner, whose x and z sit in the x
// and y of u_terrainOrigin; a u_layerST scale of 0.1 repeats the texture every 10 units. The gloss
// of -1 turns the highlights off.
const char* kTerrainFragment = R"GLSL(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in float v_depth;
out vec4 o_color;

uniform sampler2D u_control;  // layer weights in r, g, b, a
uniform sampler2D u_layer0;
uniform sampler2D u_layer1;
uniform sampler2D u_layer2;
uniform sampler2D u_layer3;
uniform vec4 u_layerST[4];    // xy 1/tile size, zw offset
uniform vec4 u_layerTint[4];
uniform vec4 u_terrainOrigin; // xz world corner

void main() {
    vec4 w = texture(u_control, v_uv);
    float total = w.r + w.g + w.b + w.a;
    w = total > 1e-4 ? w / total : vec4(1.0, 0.0, 0.0, 0.0);
    vec2 p = v_worldPos.xz - u_terrainOrigin.xy;
    vec3 albedo = texture(u_layer0, p * u_layerST[0].xy + u_layerST[0].zw).rgb * u_layerTint[0].rgb * w.r;
    albedo += texture(u_layer1, p * u_layerST[1].xy + u_layerST[1].zw).rgb * u_layerTint[1].rgb * w.g;
    albedo += texture(u_layer2, p * u_layerST[2].xy + u_layerST[2].zw).rgb * u_layerTint[2].rgb * w.b;
    albedo += texture(u_layer3, p * u_layerST[3].xy + u_layerST[3].zw).rgb * u_layerTint[3].rgb * w.a;
    vec3 n = normalize(v_normal);
    float shadow = sunShadow(v_worldPos, n, 1.0);
    vec3 rgb = lightSurface(v_worldPos, n, albedo, vec3(0.0), -1.0, shadow);
    o_color = vec4(applyFog(rgb, v_depth), 1.0);
}
)GLSL";

// A triangle covering the screen, from the vertex number alone.
const char* kFullscreenVertex = R"GLSL(
out vec2 v_uv;
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    v_ndc = p * 2.0 - 1.0;
    gl_Position = vec4(v_ndc, 1.0, 1.0);
}
)GLSL";

// The full-screen triangle with the view direction at its corners: the direction is linear in the
// screen position, so interpolating it is exact and the pixels need no matrix of their own.
const char* kSkyVertex = R"GLSL(
uniform mat4 u_invViewProj;
uniform vec3 u_cameraPos;
out vec3 v_dir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vec2 ndc = p * 2.0 - 1.0;
    vec4 far = u_invViewProj * vec4(ndc, 1.0, 1.0);
    v_dir = (far.xyz - u_cameraPos * far.w) * sign(far.w);
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)GLSL";

const char* kSkyFragment = R"GLSL(
in vec3 v_dir;
out vec4 o_color;
uniform vec3 u_skyTop;
uniform vec3 u_skyHorizon;
uniform vec3 u_skyGround;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform int u_skyMode;  // 0 gradient, 1 latitude-longitude image
uniform sampler2D u_skyTex;
uniform float u_exposure;
uniform float u_stars;  // 0 none … 1 a clear night

// A sparse field of small stars fixed to the sky, fading towards the horizon.
vec3 starField(vec3 dir) {
    vec3 p = dir * 420.0;
    vec3 cell = floor(p);
    float r = fract(sin(dot(cell, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
    if (r < 0.9965) return vec3(0.0);
    float d = length(fract(p) - 0.5);
    float glow = smoothstep(0.45, 0.05, d) * (0.35 + 0.65 * fract(r * 977.0));
    return vec3(0.85, 0.9, 1.0) * glow * smoothstep(0.02, 0.25, dir.y);
}

void main() {
    vec3 dir = normalize(v_dir);
    vec3 c;
    vec3 disc = vec3(0.0);  // the sun or the moon, as bright whatever the sky's exposure
    if (u_skyMode == 1) {
        float u = atan(dir.x, dir.z) / 6.2831853 + 0.5;
        float v = asin(clamp(dir.y, -1.0, 1.0)) / 3.1415927 + 0.5;
        c = texture(u_skyTex, vec2(u, v)).rgb;
    } else {
        float h = dir.y;
        if (h >= 0.0) {
            c = mix(u_skyHorizon, u_skyTop, pow(clamp(h, 0.0, 1.0), 0.6));
        } else {
            c = mix(u_skyHorizon, u_skyGround, clamp(-h * 6.0, 0.0, 1.0));
        }
        float s = max(dot(dir, -u_sunDir), 0.0);
        disc = u_sunColor * smoothstep(0.9990, 0.9995, s);
        c += u_sunColor * 0.25 * pow(s, 64.0);
        if (u_stars > 0.0) disc += starField(dir) * u_stars;
    }
    o_color = vec4(c * u_exposure + disc, 1.0);
}
)GLSL";

// Scales the whole colour by one factor taken from its strongest channel, so the hue is kept: with
// threshold 1, (2, 1, 0.5) has b = 2 and k = 0.5 and becomes (1, 0.5, 0.25). Anything at or below
// the threshold becomes black, and the 1e-4 floor keeps black pixels from dividing by zero.
const char* kBrightFragment = R"GLSL(
in vec2 v_uv;
in vec2 v_ndc;
out vec4 o_color;
uniform sampler2D u_source;
uniform vec4 u_post0;  // x threshold
void main() {
    vec3 c = texture(u_source, v_uv).rgb;
    float b = max(max(c.r, c.g), c.b);
    float k = max(b - u_post0.x, 0.0) / max(b, 1e-4);
    o_color = vec4(c * k, 1.0);
}
)GLSL";

// Blurs along one direction, so a full blur takes two passes, for example with steps (1/width, 0)
// and (0, 1/height). The fractional offsets fall between texels and rely on linear filtering of
// u_source, which lets five reads cover nine texels. The weights 0.227027 + 2 × 0.316216 + 2 ×
// 0.070270 add up to 1, so brightness is kept; change one and the others must follow.
const char* kBlurFragment = R"GLSL(
in vec2 v_uv;
in vec2 v_ndc;
out vec4 o_color;
uniform sampler2D u_source;
uniform vec4 u_post0;  // xy step between taps in uv
void main() {
    vec2 d = u_post0.xy;
    vec3 c = texture(u_source, v_uv).rgb * 0.227027;
    c += (texture(u_source, v_uv + d * 1.384615).rgb + texture(u_source, v_uv - d * 1.384615).rgb) * 0.316216;
    c += (texture(u_source, v_uv + d * 3.230769).rgb + texture(u_source, v_uv - d * 3.230769).rgb) * 0.070270;
    o_color = vec4(c, 1.0);
}
)GLSL";

const char* kCompositeFragment = R"GLSL(
in vec2 v_uv;
in vec2 v_ndc;
out vec4 o_color;
uniform sampler2D u_source;
uniform sampler2D u_bloomTex;
uniform vec4 u_post0;  // x bloom intensity (0 = none), y exposure multiplier, z contrast, w saturation
uniform vec4 u_post1;  // rgb colour filter, a grading on
void main() {
    vec4 s = texture(u_source, v_uv);
    vec3 c = s.rgb;
    if (u_post0.x > 0.0) c += texture(u_bloomTex, v_uv).rgb * u_post0.x;
    if (u_post1.a > 0.5) {
        c *= u_post0.y * u_post1.rgb;
        float l = dot(c, vec3(0.2126, 0.7152, 0.0722));
        c = mix(vec3(l), c, u_post0.w);
        c = (c - 0.5) * u_post0.z + 0.5;
    }
    o_color = vec4(clamp(c, 0.0, 1.0), s.a);
}
)GLSL";

// Makes four entries for each of the four define sets and five single ones, 21 in all. The defines
// text is part of the lookup key, so its word order here is the order callers of find must use.
std::vector<GlslProgramSource> buildPrograms() {
    // The lighting text goes first because GLSL needs functions and uniforms declared before they
    // are used. No entry listed here defines LAMPS; unless it is added when translating, for
    // example as LAMPS=4, the lamp loops are left out. It must not exceed 8, the size of the lamp
    // arrays.
    std::string litFragment = std::string(kLighting) + kSurfaceFragment;
    std::string terrainFragment = std::string(kLighting) + kTerrainFragment;
    std::vector<GlslProgramSource> p;
    // Instancing changes the vertex input and CUTOUT the fragment test, so they combine freely,
    // and the shadow program needs the same four sets. NORMALMAP and SIMPLE are each appended last
    // and never together, giving keys such as "INSTANCED CUTOUT NORMALMAP".
    for (const char* d : {"", "INSTANCED", "CUTOUT", "INSTANCED CUTOUT"}) {
        const std::string v = d;
        p.push_back({"surface", v, kSurfaceVertex, litFragment});
        p.push_back({"shadow", v, kShadowVertex, kShadowFragment});
        // With a normal map: the only draws that need the tangent frame from the vertices.
        p.push_back({"surface", v.empty() ? "NORMALMAP" : v + " NORMALMAP", kSurfaceVertex, litFragment});
        // The cheaper shading of the lower quality levels.
        p.push_back({"surface", v.empty() ? "SIMPLE" : v + " SIMPLE", kSurfaceVertex, litFragment});
    }
    p.push_back({"terrain", "", kTerrainVertex, terrainFragment});
    p.push_back({"sky", "", kSkyVertex, kSkyFragment});
    p.push_back({"bright", "", kFullscreenVertex, kBrightFragment});
    p.push_back({"blur", "", kFullscreenVertex, kBlurFragment});
    p.push_back({"composite", "", kFullscreenVertex, kCompositeFragment});
    return p;
}

}  // namespace

// Puts the header together in the order GLSL demands: version line first, then default precisions,
// then the defines, and the body last so that its #ifdef lines see them. The defines are words
// separated by white space, each either NAME or NAME=value.
std::string Glsl::translate(std::string_view body, GlslDialect dialect, ShaderStage stage,
                            std::string_view defines) {
    std::string out = dialect == GlslDialect::Gles300 ? "#version 300 es\n" : "#version 330 core\n";
    if (dialect == GlslDialect::Gles300) {
        // GLES 3.0 has no default float precision in fragment shaders and none for shadow
        // samplers, so shaders that do not state one would fail to compile. Plain sampler2D would
        // default to lowp, too coarse for bright colour values.
        out += "precision highp float;\nprecision highp int;\n";
        if (stage == ShaderStage::Fragment)
            out += "precision highp sampler2D;\nprecision highp sampler2DShadow;\n";
    }
    std::istringstream words{std::string(defines)};
    for (std::string w; words >> w;) {
        const size_t eq = w.find('=');
        // "INSTANCED LAMPS=4" becomes "#define INSTANCED 1" and "#define LAMPS 4". The split is at
        // the first equals sign, and a value cannot contain spaces. The bodies test switches with
        // #ifdef, so NAME=0 still turns a feature on; leave the word out to turn it off.
        out += eq == std::string::npos ? "#define " + w + " 1\n"
                                       : "#define " + w.substr(0, eq) + " " + w.substr(eq + 1) + "\n";
    }
    // Drop a version line the body may carry; keep the line count so compiler messages still point
    // at the right lines.
    size_t start = body.find_first_not_of(" \t\r\n");
    // The npos test must come first: for an empty or blank body, substr would throw out_of_range.
    if (start != std::string_view::npos && body.substr(start, 8) == "#version") {
        size_t eol = body.find('\n', start);
        out += "\n";
        // A version line with no line break after it is the whole body, so nothing remains.
        body = eol == std::string_view::npos ? std::string_view{} : body.substr(eol + 1);
    }
    // Restarts the numbering so that the header above, whose length depends on dialect and
    // defines, does not shift the lines in compiler messages. For surface and terrain fragments
    // the count runs through the lighting text first.
    out += "#line 1\n";
    out.append(body);
    return out;
}

// The list is built on the first call, which C++ makes safe across threads, and is never changed
// afterwards, so references to it and pointers from find stay valid until the program exits.
const std::vector<GlslProgramSource>& Glsl::programs() {
    static const std::vector<GlslProgramSource> p = buildPrograms();
    return p;
}

// Compares the defines as plain text, not as a set: "INSTANCED CUTOUT" is found, while "CUTOUT
// INSTANCED" or an extra space gives null. A LAMPS word must therefore be kept out of this lookup
// and added only for translate. Callers have to handle null for combinations that are not listed.
const GlslProgramSource* Glsl::find(std::string_view name, std::string_view defines) {
    for (const auto& p : programs()) {
        if (p.name == name && p.defines == defines) return &p;
    }
    return nullptr;
}

}  // namespace engine
