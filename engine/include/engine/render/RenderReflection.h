// Reflection lists of the render module's enums and plain records, so components can hold them as
// fields and scene files, --watch and --set reach them by name. Include it wherever such a field is
// declared.
#pragma once

#include "engine/core/Reflect.h"
#include "engine/render/CameraView.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSettings.h"

namespace engine {

RV_DESCRIBE_ENUM(CameraClearFlags) {
    RV_VALUE(Skybox);
    RV_VALUE(SolidColor);
    RV_VALUE(Depth);
    RV_VALUE(Nothing);
}
RV_DESCRIBE_ENUM(LightType) {
    RV_VALUE(Spot);
    RV_VALUE(Directional);
    RV_VALUE(Point);
}
RV_DESCRIBE_ENUM(LightShadows) {
    RV_VALUE(None);
    RV_VALUE(Hard);
    RV_VALUE(Soft);
}
RV_DESCRIBE_ENUM(LightRenderMode) {
    RV_VALUE(Auto);
    RV_VALUE(ForcePixel);
    RV_VALUE(ForceVertex);
}
RV_DESCRIBE_ENUM(LineAlignment) {
    RV_VALUE(View);
    RV_VALUE(TransformZ);
}
RV_DESCRIBE_ENUM(FogMode) {
    RV_VALUE(Linear);
    RV_VALUE(Exponential);
    RV_VALUE(ExponentialSquared);
}
RV_DESCRIBE_ENUM(IndexFormat) {
    RV_VALUE(UInt16);
    RV_VALUE(UInt32);
}
RV_DESCRIBE_ENUM(ShadowQuality) {
    RV_VALUE(Disable);
    RV_VALUE(HardOnly);
    RV_VALUE(All);
}
RV_DESCRIBE_ENUM(AnisotropicFiltering) {
    RV_VALUE(Disable);
    RV_VALUE(Enable);
    RV_VALUE(ForceEnable);
}

RV_DESCRIBE(PostProcessSettings) {
    RV_FIELD(enabled);
    RV_FIELD(colorGrading);
    RV_FIELD(postExposure);
    RV_FIELD(contrast);
    RV_FIELD(saturation);
    RV_FIELD(colorFilter);
    RV_FIELD(bloom);
    RV_FIELD(bloomThreshold);
    RV_FIELD(bloomIntensity);
}

// The sky material is not a plain value; RenderSettingsHolder sets it from a material record.
RV_DESCRIBE(RenderSettings) {
    RV_FIELD(fog);
    RV_FIELD(fogMode);
    RV_FIELD(fogColor);
    RV_FIELD(fogDensity);
    RV_FIELD(fogStartDistance);
    RV_FIELD(fogEndDistance);
    RV_FIELD(ambientLight);
    RV_FIELD(ambientIntensity);
    RV_FIELD(skyTopColor);
    RV_FIELD(skyHorizonColor);
    RV_FIELD(groundColor);
    RV_FIELD(stars);
    RV_FIELD(flareStrength);
}

// What the settings screen reads and writes: the level, and each value of it on its own.
RV_DESCRIBE(QualitySettings) {
    b.property(
        "level", [](const QualitySettings& q) { return q.getQualityLevel(); },
        [](QualitySettings& q, int v) { q.setQualityLevel(v); });
    b.property(
        "shadows", [](const QualitySettings& q) { return q.shadows(); },
        [](QualitySettings& q, ShadowQuality v) { q.setShadows(v); });
    b.property(
        "antiAliasing", [](const QualitySettings& q) { return q.antiAliasing(); },
        [](QualitySettings& q, int v) { q.setAntiAliasing(v); });
    b.property(
        "anisotropicFiltering", [](const QualitySettings& q) { return q.anisotropicFiltering(); },
        [](QualitySettings& q, AnisotropicFiltering v) { q.setAnisotropicFiltering(v); });
    b.property(
        "drawDistance", [](const QualitySettings& q) { return q.current().drawDistance; },
        [](QualitySettings& q, float v) { q.setDrawDistance(v); });
    b.property(
        "resolutionScale", [](const QualitySettings& q) { return q.current().resolutionScale; },
        [](QualitySettings& q, float v) { q.setResolutionScale(v); });
    b.property(
        "shadowDistance", [](const QualitySettings& q) { return q.current().shadowDistance; },
        [](QualitySettings& q, float v) { q.setShadowDistance(v); });
    b.property(
        "levelCount", [](const QualitySettings& q) { return q.levelCount(); }, [](QualitySettings&, int) {});
    b.property(
        "names", [](const QualitySettings& q) { return q.names(); },
        [](QualitySettings&, const std::vector<std::string>&) {});
}

}  // namespace engine
