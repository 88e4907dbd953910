/*
 * TrocarCam only moves the index; onFrame wraps it and switches the camera objects, touching just
 * those whose state differs.
 */
#include "game/ui/TrocaCam.h"

namespace game {

void TrocaCam::TrocarCam(int d) {
    CamAtiva += d;
}

void TrocaCam::onFrame() {
    if (CamAtiva > 2) CamAtiva = 0;
    if (CamAtiva < 0) return;
    engine::GameObject* cams[3] = {Camera1, Camera2, Camera3};
    for (int i = 0; i < 3; ++i)
        if (cams[i] && cams[i]->activeSelf() != (i == CamAtiva)) cams[i]->SetActive(i == CamAtiva);
}

}  // namespace game
