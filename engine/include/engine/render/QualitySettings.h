// Graphics quality levels 0…6: each a named set of shadow, anti-aliasing, anisotropic, draw-distance,
// resolution-scale, surface-detail and mirror-refresh values. Choosing a level applies its values; each value
// can then be changed on its own (the settings screen does), and reading back gives what is in force.
#pragma once

#include <string>
#include <vector>

namespace engine {

enum class ShadowQuality { Disable = 0, HardOnly = 1, All = 2 };
enum class AnisotropicFiltering { Disable = 0, Enable = 1, ForceEnable = 2 };

struct QualityLevel {
    std::string name;
    ShadowQuality shadows = ShadowQuality::All;
    int shadowResolution = 2048;   // texels per side of the sun's shadow map
    float shadowDistance = 80.0f;  // m from the camera that shadows cover
    int antiAliasing = 0;          // multisample count 0, 2, 4 or 8
    AnisotropicFiltering anisotropicFiltering = AnisotropicFiltering::Enable;
    float drawDistance = 1000.0f;   // m; nothing farther is drawn
    float resolutionScale = 1.0f;   // fraction of the output size the scene is drawn at
    int pixelLightCount = 4;        // point/spot lights per object
    int renderTextureInterval = 1;  // frames between redraws of a camera's render texture (mirrors)
    // Surfaces show normal maps, specular highlights and sky reflections; without, they are lit by their
    // vertex normals alone, which costs the software GL about half as much per pixel.
    bool surfaceDetail = true;
};

class QualitySettings {
  public:
    static constexpr int kLevelCount = 7;

    QualitySettings();

    // The level a machine with `cores` processor cores starts at: the GL of machines without a graphics
    // card draws on the cores, so fewer cores get a lighter level (no shadows, a smaller render scale).
    static int levelForCores(unsigned cores);
    // levelForCores() of this machine.
    static int levelForThisMachine();

    int levelCount() const { return static_cast<int>(levels_.size()); }
    const std::vector<QualityLevel>& levels() const { return levels_; }
    std::vector<std::string> names() const;

    int getQualityLevel() const { return level_; }
    // Applies the level's values. An index outside 0…6 is refused with a warning.
    bool setQualityLevel(int index);

    // What is in force now (the level's values with any later single changes).
    const QualityLevel& current() const { return current_; }
    ShadowQuality shadows() const { return current_.shadows; }
    void setShadows(ShadowQuality q) { current_.shadows = q; }
    int antiAliasing() const { return current_.antiAliasing; }
    // Counts other than 0, 2, 4 and 8 round down to the nearest of them (1 → 0).
    void setAntiAliasing(int samples);
    AnisotropicFiltering anisotropicFiltering() const { return current_.anisotropicFiltering; }
    void setAnisotropicFiltering(AnisotropicFiltering a) { current_.anisotropicFiltering = a; }
    void setDrawDistance(float metres);
    void setResolutionScale(float scale);  // clamped to 0.25…2
    void setShadowDistance(float metres);

  private:
    std::vector<QualityLevel> levels_;
    int level_ = 2;
    QualityLevel current_;
};

}  // namespace engine
