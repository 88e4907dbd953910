/*
 * Lets HUD buttons move the GPS camera. onStart binds six buttons to the GPS methods, each of
 * which passes a direction and one of two sensitivities to move(). The listeners are recorded so
 * that onDestroy can detach them.
 */
#include "game/world/GPSCam.h"

#include "engine/core/Runtime.h"

namespace game {

void GPSCam::bind(engine::Button* button, void (GPSCam::*operation)()) {
    // A button left unset is skipped, and the others still work.
    if (!button) return;
    // The object is stored beside the button so that onDestroy can test it before touching the
    // button pointer.
    listeners_.push_back({button->gameObject(), button,
                          button->onClick.AddListener([this, operation] { (this->*operation)(); })});
}

void GPSCam::onStart() {
    if (!CamGPS)
        runtime().log().warning(gameObject()->path() +
                                ": GPSCam.CamGPS is not set; the buttons move nothing");
    bind(Cima, &GPSCam::GPSUp);
    bind(Baixo, &GPSCam::GPSDown);
    bind(Esquerda, &GPSCam::GPSLeft);
    bind(Direita, &GPSCam::GPSRight);
    bind(GpsUp, &GPSCam::GPSCima);
    bind(GpsDown, &GPSCam::GPSBaixo);
}

void GPSCam::onDestroy() {
    // The buttons may outlive this component; they must not call into it afterwards. The object is
    // checked first: a button unloaded with the scene may already be gone.
    for (const Listener& l : listeners_)
        if (runtime().isAlive(l.object) && l.object->GetComponent<engine::Button>() == l.button)
            l.button->onClick.RemoveListener(l.id);
    listeners_.clear();
}

void GPSCam::move(const engine::Vector3& direction, float sensitivity) {
    // Checked on each call because the camera may be destroyed while the buttons remain.
    if (!CamGPS || !runtime().isAlive(CamGPS)) return;
    CamGPS->transform().Translate(direction * sensitivity * engine::Time::deltaTime(), true);
}

// Up and down use the zoom sensitivity; the four other moves use the camera sensitivity.
void GPSCam::GPSUp() {
    move(engine::Vector3::up(), SensibilidadeRegulagemZoom);
}
void GPSCam::GPSDown() {
    move(-engine::Vector3::up(), SensibilidadeRegulagemZoom);
}
void GPSCam::GPSLeft() {
    move(-engine::Vector3::right(), SensibilidadeRegulagemCamera);
}
void GPSCam::GPSRight() {
    move(engine::Vector3::right(), SensibilidadeRegulagemCamera);
}
void GPSCam::GPSCima() {
    move(engine::Vector3::forward(), SensibilidadeRegulagemCamera);
}
void GPSCam::GPSBaixo() {
    move(-engine::Vector3::forward(), SensibilidadeRegulagemCamera);
}

}  // namespace game
