// Pans and lifts the minimap camera with six on-screen buttons; each press moves `CamGPS` along its
// own axes by the press's direction × its sensitivity × the frame time.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/input/Button.h"

namespace game {

class GPSCam : public engine::Component {
    RV_COMPONENT(GPSCam)
  public:
    engine::GameObject* CamGPS = nullptr;
    float SensibilidadeRegulagemCamera = 100;  // metres per second of frame time
    float SensibilidadeRegulagemZoom = 10000;  // metres per second of frame time
    engine::Button* GpsUp = nullptr;
    engine::Button* GpsDown = nullptr;
    engine::Button* Cima = nullptr;
    engine::Button* Baixo = nullptr;
    engine::Button* Esquerda = nullptr;
    engine::Button* Direita = nullptr;

    void GPSUp();
    void GPSDown();
    void GPSLeft();
    void GPSRight();
    void GPSCima();
    void GPSBaixo();

    void onStart() override;
    void onDestroy() override;

  private:
    void move(const engine::Vector3& direction, float sensitivity);
    void bind(engine::Button* button, void (GPSCam::*operation)());

    struct Listener {
        engine::GameObject* object;
        engine::Button* button;
        int id;
    };
    std::vector<Listener> listeners_;
};

RV_DESCRIBE(GPSCam) {
    RV_BASE(engine::Component);
    RV_FIELD(CamGPS);
    RV_FIELD(SensibilidadeRegulagemCamera);
    RV_FIELD(SensibilidadeRegulagemZoom);
    RV_FIELD(GpsUp);
    RV_FIELD(GpsDown);
    RV_FIELD(Cima);
    RV_FIELD(Baixo);
    RV_FIELD(Esquerda);
    RV_FIELD(Direita);
    RV_OP(GPSUp);
    RV_OP(GPSDown);
    RV_OP(GPSLeft);
    RV_OP(GPSRight);
    RV_OP(GPSCima);
    RV_OP(GPSBaixo);
}

}  // namespace game
