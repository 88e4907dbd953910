// The colour holder on each vehicle: when the vehicle starts it paints `mat` with the colour stored for
// this vehicle ("TruckColor" followed by `CarID`), an index into its own colour list. An index the list
// does not have leaves the paint as it is. A fully transparent entry stands for the vehicle's own factory
// paint, so one list can start with "original" for every vehicle of the fleet.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/MaterialAsset.h"

namespace game {

class ColorLoader : public engine::Component {
    RV_COMPONENT(ColorLoader)
  public:
    std::vector<engine::Color> Colors;
    engine::MaterialAsset* mat = nullptr;
    std::string CarID = "0";

    // Paints `mat` with `Colors[index]`; false (nothing changed) when the index is not in the list.
    bool pintar(int index);
    // Paints `mat` with `c`, or back with the factory paint when `c` is fully transparent.
    void aplicar(const engine::Color& c);

    void onCreate() override;
    void onStart() override;

  private:
    engine::Color original_ = engine::Color::white();
};
RV_DESCRIBE(ColorLoader) {
    RV_BASE(engine::Component);
    RV_FIELD(Colors);
    RV_FIELD(mat);
    RV_FIELD(CarID);
}

}  // namespace game
