/*
 * Turns a preset into three flags, night, rain and sun, and sets objects, lights, sounds, water
 * and fog from them. Rain at night raises both night and rain, so the order of the tests matters
 * where the two compete.
 */
#include "game/world/WeatherOperations.h"

#include "engine/render/RenderGlobals.h"

namespace game {

namespace {

// Unset fields are skipped here and in the two helpers below, so apply can list its elements
// without checks.
void show(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

void enable(engine::Component* c, bool on) {
    if (c) c->setEnabled(on);
}

// Play resumes a paused ambience where it was rather than starting it over.
void play(engine::AudioSource* s, bool on) {
    if (!s) return;
    if (on) {
        if (s->isPaused()) {
            s->UnPause();
        } else if (!s->isPlaying()) {
            s->Play();
        }
    } else if (s->isPlaying()) {
        s->Pause();
    }
}

}  // namespace

void WeatherOperations::apply(Preset p) {
    const bool night = p == Preset::Noite || p == Preset::NoiteChuva;
    const bool rain = p == Preset::Chuva || p == Preset::NoiteChuva;
    const bool sun = p == Preset::Sol;
    show(Chuva, rain);
    show(VidroMolhado, rain);
    // Follows "not sun" rather than night, so these lights are also on in daytime rain.
    show(LuzesNoite, !sun);
    enable(LuzExterna, !sun);
    // Daytime rain is neither sun nor night, so both ambiences are paused.
    play(SomDia, sun);
    play(SomNoite, night);
    enable(LDia, sun);
    enable(LNoite, night);
    // Rain at night is lit by LNoite alone, so this tests the preset and not the rain flag.
    enable(LChuva, p == Preset::Chuva);
    for (engine::PostProcessEffect* e : {Camera1, Camera2, CameLivre, CameraPersona}) enable(e, night);
    setWaterGlossiness(sun ? 1.0f : 0.2f);
    engine::RenderSettings& rs = engine::RenderGlobals::settings();
    // Night is tested first: rain at night takes NoiteFog, not ChuvaFog.
    rs.fogColor = night ? NoiteFog : rain ? ChuvaFog : DiaFog;
    rs.fogMode = engine::FogMode::Exponential;
    rs.fogDensity = night ? 0.011f : 0.0017f;
    show(PistaMolhada, rain);
    show(PistaMolhada2, rain);
    show(PistaSeca, !rain);
    show(PistaSeca2, !rain);
    show(ParticulaAgua, rain);
}

void WeatherOperations::setWaterGlossiness(float g) {
    for (engine::MaterialAsset* m : {Agua, AguaAmarelada})
        if (m && m->sharedMaterial()) m->sharedMaterial()->setFloat("_Glossiness", g);
}

void WeatherOperations::AtivaSombra() {
    if (LDia) LDia->shadows = engine::LightShadows::Soft;
}

void WeatherOperations::DesativaSombra() {
    if (LDia) LDia->shadows = engine::LightShadows::None;
}

}  // namespace game
