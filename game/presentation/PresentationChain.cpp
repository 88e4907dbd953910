/*
 * Lets several presentation parts serve one vehicle by standing in as its single presentation and
 * forwarding each call to the parts in the order they were attached. The vehicle owns the chain,
 * while the chain holds plain pointers, so a part has to detach before it is destroyed. Yes-or-no
 * questions are true as soon as one part says so.
 */
#include "game/presentation/PresentationChain.h"

#include <algorithm>
#include <array>
#include <memory>

#include "game/vehicle/RodoVehicleController.h"

namespace game {

// If the vehicle's presentation is not a chain yet, a new chain takes its place. Attaching the
// same part twice keeps one entry, so it is not called twice per step.
void PresentationChain::attach(RodoVehicleController& vehicle, VehiclePresentation* part) {
    auto* chain = dynamic_cast<PresentationChain*>(&vehicle.presentation());
    if (!chain) {
        auto fresh = std::make_unique<PresentationChain>();
        chain = fresh.get();
        vehicle.setPresentation(std::move(fresh));
    }
    if (std::find(chain->parts_.begin(), chain->parts_.end(), part) == chain->parts_.end())
        chain->parts_.push_back(part);
}

void PresentationChain::detach(RodoVehicleController& vehicle, VehiclePresentation* part) {
    if (auto* chain = dynamic_cast<PresentationChain*>(&vehicle.presentation()))
        chain->parts_.erase(std::remove(chain->parts_.begin(), chain->parts_.end(), part),
                            chain->parts_.end());
}

// Walks a copy, so a part may attach or detach others during a call. A part added then is first
// called in the next pass, and one removed is still called in this one, so it must live until the
// pass ends.
template <class F>
void PresentationChain::each(F&& call) {
    // The seams run every frame for every vehicle: a vehicle's few parts are copied onto the stack.
    constexpr size_t kOnStack = 16;
    // Up to 16 parts use the stack array; the 17th switches to a heap copy, with the same order
    // and result.
    if (parts_.size() > kOnStack) {
        for (VehiclePresentation* p : std::vector(parts_)) call(*p);
        return;
    }
    std::array<VehiclePresentation*, kOnStack> now;
    const size_t n = parts_.size();
    std::copy(parts_.begin(), parts_.end(), now.begin());
    for (size_t i = 0; i < n; ++i) call(*now[i]);
}

// Each name must exist in both classes with this same signature.
#define RV_CHAIN(name)                                       \
    void PresentationChain::name(RodoVehicleController& v) { \
        each([&v](VehiclePresentation& p) { p.name(v); });   \
    }
RV_CHAIN(setUpCameraLayers)
RV_CHAIN(setUpCameras)
RV_CHAIN(setUpGauges)
RV_CHAIN(setUpSkidMarkBuffers)
RV_CHAIN(setUpSounds)
RV_CHAIN(setUpParticles)
RV_CHAIN(disableAllLights)
RV_CHAIN(setUpLights)
RV_CHAIN(setUpSkidMarks)
RV_CHAIN(keepRestMeshes)
RV_CHAIN(restoreRestMeshes)
RV_CHAIN(sounds)
RV_CHAIN(lights)
RV_CHAIN(particles)
RV_CHAIN(gauges)
RV_CHAIN(damage)
RV_CHAIN(skidMarks)
RV_CHAIN(cameras)
RV_CHAIN(impact)
#undef RV_CHAIN

bool PresentationChain::hasEngineSound(const RodoVehicleController& v) const {
    return std::any_of(parts_.begin(), parts_.end(),
                       [&](VehiclePresentation* p) { return p->hasEngineSound(v); });
}
void PresentationChain::setEngineSoundPitch(RodoVehicleController& v, float pitch) {
    each([&](VehiclePresentation& p) { p.setEngineSoundPitch(v, pitch); });
}
bool PresentationChain::turboWhistlePlaying(const RodoVehicleController& v) const {
    return std::any_of(parts_.begin(), parts_.end(),
                       [&](VehiclePresentation* p) { return p->turboWhistlePlaying(v); });
}
void PresentationChain::playTurboWhistle(RodoVehicleController& v) {
    each([&v](VehiclePresentation& p) { p.playTurboWhistle(v); });
}

}  // namespace game
