#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

#include "engine/render/RenderResult.h"

namespace engine {

QualitySettings::QualitySettings() {
    using S = ShadowQuality;
    using A = AnisotropicFiltering;
    // name, shadows, shadow map, shadow distance, MSAA, anisotropic, draw distance, resolution scale, lights,
    // frames between mirror redraws, surface detail
    levels_ = {
        {"Muito baixo", S::Disable, 512, 0.0f, 0, A::Disable, 350.0f, 0.5f, 1, 2, false},
        {"Baixo", S::Disable, 512, 0.0f, 0, A::Disable, 500.0f, 0.75f, 2, 2, false},
        {"Médio", S::HardOnly, 1024, 50.0f, 0, A::Enable, 700.0f, 1.0f, 4, 2, true},
        {"Alto", S::All, 2048, 70.0f, 2, A::Enable, 900.0f, 1.0f, 4, 1, true},
        {"Muito alto", S::All, 2048, 90.0f, 4, A::Enable, 1200.0f, 1.0f, 6, 1, true},
        {"Ultra", S::All, 2048, 120.0f, 4, A::ForceEnable, 1500.0f, 1.0f, 8, 1, true},
        {"Máximo", S::All, 4096, 150.0f, 8, A::ForceEnable, 2000.0f, 1.0f, 8, 1, true},
    };
    current_ = levels_[static_cast<size_t>(level_)];
}

int QualitySettings::levelForCores(unsigned cores) {
    // Measured on the software GL: level 3's multisampling costs more than the extra cores give back.
    return cores <= 2 ? 1 : 2;
}

int QualitySettings::levelForThisMachine() {
    unsigned cores = std::thread::hardware_concurrency();
#ifdef __linux__
    // The cores this process may run on (taskset, containers), not all the machine has.
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        cores = static_cast<unsigned>(CPU_COUNT(&set));
#endif
    return levelForCores(cores);
}

std::vector<std::string> QualitySettings::names() const {
    std::vector<std::string> out;
    for (const auto& l : levels_) out.push_back(l.name);
    return out;
}

bool QualitySettings::setQualityLevel(int index) {
    if (index < 0 || index >= levelCount()) {
        renderWarning("Quality level " + std::to_string(index) + " does not exist (levels are 0…" +
                      std::to_string(levelCount() - 1) + "); keeping level " + std::to_string(level_));
        return false;
    }
    level_ = index;
    current_ = levels_[static_cast<size_t>(index)];
    return true;
}

void QualitySettings::setAntiAliasing(int samples) {
    current_.antiAliasing = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 0;
}

void QualitySettings::setDrawDistance(float metres) {
    current_.drawDistance = std::max(metres, 1.0f);
}
void QualitySettings::setResolutionScale(float scale) {
    current_.resolutionScale = std::clamp(scale, 0.25f, 2.0f);
}
void QualitySettings::setShadowDistance(float metres) {
    current_.shadowDistance = std::max(metres, 0.0f);
}

}  // namespace engine
