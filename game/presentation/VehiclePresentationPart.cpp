/*
 * Finds the vehicle according to the seat, attaches the part to its chain and only then calls
 * onJoined, so that hook can rely on vehicle_ being set.
 */
#include "game/presentation/VehiclePresentationPart.h"

#include <string>

#include "game/presentation/PresentationChain.h"

namespace game {

void VehiclePresentationPart::onCreate() {
    const bool below = seat_ == Seat::OnOrBelowVehicle;
    vehicle_ = below ? GetComponentInParent<RodoVehicleController>() : GetComponent<RodoVehicleController>();
    if (!vehicle_) {
        switchOffForSetUp(
            std::string(part_) +
            (below ? " must sit on a vehicle (an object with RodoVehicleController or below one); "
                   : " must sit next to a RodoVehicleController; ") +
            withoutVehicle_);
        return;
    }
    PresentationChain::attach(*vehicle_, this);
    onJoined();
}

void VehiclePresentationPart::onDestroy() {
    // vehicle_ is null here when onCreate found no vehicle, and then there is no chain to leave.
    if (vehicle_ && !vehicle_->isDestroyed()) PresentationChain::detach(*vehicle_, this);
    vehicle_ = nullptr;
}

}  // namespace game
