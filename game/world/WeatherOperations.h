// The weather menu's four presets (sun, night, rain, rain at night) and the sun's shadow switch, as the
// driving HUD's functions component runs them. Each preset sets every element it names at once: which
// weather objects show, which lights shine, which ambience plays, the cameras' night effect, the water's
// gloss and the fog. There is no transition and nothing is stored; the scene starts as its objects are.
//
// The HUD's component takes this record as a second base, so the fields are its own in scene data.
// Every field may be left unset; a preset skips what the scene does not have.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/PostProcessEffect.h"

namespace game {

class WeatherOperations {
  public:
    enum class Preset { Sol, Noite, Chuva, NoiteChuva };

    engine::GameObject* Chuva = nullptr;         // rain: particles and sound
    engine::GameObject* VidroMolhado = nullptr;  // rain on the windows
    engine::GameObject* LuzesNoite = nullptr;    // the map's night lights
    engine::Light* LuzExterna = nullptr;         // the truck's outside light
    engine::AudioSource* SomDia = nullptr;
    engine::AudioSource* SomNoite = nullptr;
    engine::Light* LDia = nullptr;    // sun
    engine::Light* LNoite = nullptr;  // moonlight
    engine::Light* LChuva = nullptr;  // overcast daylight
    engine::PostProcessEffect* Camera1 = nullptr;
    engine::PostProcessEffect* Camera2 = nullptr;
    engine::PostProcessEffect* CameLivre = nullptr;
    engine::PostProcessEffect* CameraPersona = nullptr;
    engine::MaterialAsset* Agua = nullptr;
    engine::MaterialAsset* AguaAmarelada = nullptr;
    engine::Color DiaFog{0.72f, 0.80f, 0.87f, 1};
    engine::Color ChuvaFog{0.55f, 0.58f, 0.62f, 1};
    engine::Color NoiteFog{0.05f, 0.06f, 0.10f, 1};
    engine::GameObject* PistaMolhada = nullptr;
    engine::GameObject* PistaMolhada2 = nullptr;
    engine::GameObject* PistaSeca = nullptr;
    engine::GameObject* PistaSeca2 = nullptr;
    engine::GameObject* ParticulaAgua = nullptr;  // spray behind the wheels

    void AtivouSol() { apply(Preset::Sol); }
    void AtivouNoite() { apply(Preset::Noite); }
    void AtivouChuva() { apply(Preset::Chuva); }
    void AtivouNoiteChuva() { apply(Preset::NoiteChuva); }
    // Soft shadows from the sun, or none.
    void AtivaSombra();
    void DesativaSombra();

    void apply(Preset p);
    // "_Glossiness" of both water materials (the HUD sets 1 when it starts).
    void setWaterGlossiness(float g);
};

RV_DESCRIBE(WeatherOperations) {
    RV_FIELD(Chuva);
    RV_FIELD(VidroMolhado);
    RV_FIELD(LuzesNoite);
    RV_FIELD(LuzExterna);
    RV_FIELD(SomDia);
    RV_FIELD(SomNoite);
    RV_FIELD(LDia);
    RV_FIELD(LNoite);
    RV_FIELD(LChuva);
    RV_FIELD(Camera1);
    RV_FIELD(Camera2);
    RV_FIELD(CameLivre);
    RV_FIELD(CameraPersona);
    RV_FIELD(Agua);
    RV_FIELD(AguaAmarelada);
    RV_FIELD(DiaFog);
    RV_FIELD(ChuvaFog);
    RV_FIELD(NoiteFog);
    RV_FIELD(PistaMolhada);
    RV_FIELD(PistaMolhada2);
    RV_FIELD(PistaSeca);
    RV_FIELD(PistaSeca2);
    RV_FIELD(ParticulaAgua);
    RV_OP(AtivouSol);
    RV_OP(AtivouNoite);
    RV_OP(AtivouChuva);
    RV_OP(AtivouNoiteChuva);
    RV_OP(AtivaSombra);
    RV_OP(DesativaSombra);
}

}  // namespace game
