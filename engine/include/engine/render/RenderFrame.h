// Everything one rendered frame shows, as plain lists: cameras, lights, mesh draws, line strips,
// particles, light flares and terrains, with the scene-wide settings and the quality in force. The
// scene's components fill it each frame; the renderer only reads it. Pointers in it must stay valid
// until the frame has been drawn.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/CameraView.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };
enum class LightRenderMode { Auto = 0, ForcePixel = 1, ForceVertex = 2 };

struct LightItem {
    LightType type = LightType::Directional;
    Vector3 position;
    Vector3 direction = Vector3::forward();  // where the light points (spot, directional)
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;      // m (point, spot)
    float spotAngle = 30.0f;  // full cone angle, degrees
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;
    LightRenderMode renderMode = LightRenderMode::Auto;
    uint32_t cullingMask = 0xFFFFFFFFu;
};

// One submesh of one renderer.
struct DrawItem {
    const Mesh* mesh = nullptr;
    int submesh = 0;
    const Material* material = nullptr;
    Matrix4x4 world;
    int layer = 0;
    bool castShadows = true;
    bool receiveShadows = true;
};

struct WidthKey {
    float time = 0.0f;  // 0…1 along the line
    float value = 1.0f;
};

enum class LineAlignment { View, TransformZ };

struct LineStripItem {
    std::vector<Vector3> points;  // world space
    // Piecewise-linear width along the line; empty = 1. Multiplied by widthMultiplier.
    std::vector<WidthKey> widthCurve;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    const Material* material = nullptr;  // null = unlit vertex colour
    LineAlignment alignment = LineAlignment::View;
    // For TransformZ: the line faces along this axis (the owner's z axis).
    Vector3 alignmentNormal = Vector3::forward();
    bool loop = false;
    int layer = 0;
    float widthAt(float t) const;
};

struct Particle {
    Vector3 position;   // world space
    float size = 1.0f;  // m
    Color color = Color::white();
    float rotation = 0.0f;  // degrees about the view axis
    // Non-zero: the quad is drawn as a streak along this world vector (its tail behind the position)
    // instead of facing the camera square, as rain falls.
    Vector3 stretch;
};

// Camera-facing quads of one particle system.
struct ParticleBatch {
    const Material* material = nullptr;  // null = soft white alpha-blended disc
    std::vector<Particle> particles;
    int layer = 0;
};

// A glow sprite at a light (lens-flare-like), drawn over the scene when the light's point is in view.
struct FlareItem {
    Vector3 position;  // world point, or the direction towards the light when directional
    bool directional = false;
    Color color = Color::white();
    float brightness = 1.0f;
    float size = 0.1f;  // fraction of the viewport height
    int layer = 0;
};

struct TerrainLayer {
    const Texture* diffuse = nullptr;  // null = plain tint
    Color tint = Color::white();
    Vector2 tileSize{15, 15};  // m per texture repeat
    Vector2 tileOffset{0, 0};
};

// A height field with up to four texture layers blended by per-texel weights.
struct TerrainItem {
    // Identity and version of the data, so the renderer rebuilds its mesh only when it changes.
    uint64_t key = 0;
    uint64_t version = 0;
    Vector3 position;                  // the terrain's corner (minimum x and z)
    Vector3 size{100, 20, 100};        // width, height, length in m
    int heightResolution = 0;          // samples per side
    std::span<const float> heights;    // [z][x], 0…1 of size.y
    int alphamapResolution = 0;        // weight texels per side
    int layerCount = 0;                // 0…4
    std::span<const float> alphamaps;  // [z][x][layer]
    std::array<TerrainLayer, 4> layers{};
    int layer = 0;
    bool castShadows = true;
};

struct RenderFrame {
    std::vector<CameraView> cameras;
    std::vector<LightItem> lights;
    std::vector<DrawItem> draws;
    std::vector<LineStripItem> lines;
    std::vector<ParticleBatch> particles;
    std::vector<FlareItem> flares;
    std::vector<TerrainItem> terrains;
    RenderSettings settings;
    QualityLevel quality;
    float time = 0.0f;  // s, for animated shaders

    // Empties the lists but keeps their memory for the next frame.
    void clear();
};

}  // namespace engine
