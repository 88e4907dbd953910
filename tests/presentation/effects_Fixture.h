// The presentation test vehicle with the lights, sounds, particles, damage and skid-mark parts on its
// root, test clips of known lengths in the clip library, and helpers to make lamps and light sources.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "PresentationFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTypes.h"
#include "game/presentation/PresentationEffectsTypes.h"
#include "game/presentation/VehicleDamage.h"
#include "game/presentation/VehicleLights.h"
#include "game/presentation/VehicleParticles.h"
#include "game/presentation/VehicleSkidMarks.h"
#include "game/presentation/VehicleSounds.h"

namespace effects_test {

// Extends the base fixture with the effects component types and a set of generated sound clips,
// then builds cars that carry the effects parts. The base constructor has already run, so the
// runtime exists when the extra types are registered, and this must happen before effectsVehicle()
// adds those parts. Tests fill the vehicle's records with objects from clip(), lamp() and
// source(), and reach the parts through the static accessors.
struct EffectsFixture : presentation_test::Fixture {
    EffectsFixture() {
        engine::registerRenderTypes(rt.types());
        game::registerPresentationEffectsTypes(rt.types());
        // Each clip has 8000 samples per second, so t_horn at 0.5 s holds 4000. The samples are
        // the constant 0.1 in all of them, including the one named silence. The clips are added
        // through ClipLibrary rather than rt, and each new fixture adds the same names again.
        for (auto [name, seconds] : std::vector<std::pair<std::string, float>>{{"t_engine", 2.0f},
                                                                               {"t_horn", 0.5f},
                                                                               {"t_beep", 0.3f},
                                                                               {"t_air", 0.6f},
                                                                               {"t_wind", 2.0f},
                                                                               {"t_thump", 0.2f},
                                                                               {"t_click", 1.0f},
                                                                               {"t_hit", 0.4f},
                                                                               {"t_skid", 1.0f},
                                                                               {"t_roll", 1.0f},
                                                                               {"t_hand", 0.4f},
                                                                               {"silence", 1.0f}})
            engine::ClipLibrary::add(std::make_shared<engine::AudioClip>(
                name, 8000, 1, std::vector<float>(static_cast<size_t>(8000 * seconds), 0.1f)));
    }

    // A clip reference as the vehicle records hold it: an object whose AudioSource names the clip.
    engine::GameObject* clip(const std::string& name) {
        engine::GameObject* o = rt.CreateGameObject("Clip " + name);
        auto* s = o->AddComponent<engine::AudioSource>();
        // The object serves only as a reference to a clip name, so it must not start playing by
        // itself.
        s->playOnAwake = false;
        s->clip = name;
        return o;
    }

    engine::GameObject* lamp(engine::GameObject* car, const std::string& name) {
        // A bare child object is enough, because the tests judge a lamp by whether it is active.
        return rt.CreateGameObject(name, &car->transform());
    }
    // The range matters to the main lights: the low beam is expected at half of it and the high
    // beam at all of it.
    engine::GameObject* source(engine::GameObject* car, const std::string& name, float range = 30) {
        engine::GameObject* o = rt.CreateGameObject(name, &car->transform());
        o->AddComponent<engine::Light>()->range = range;
        return o;
    }

    // The vehicle with every effects part; `configure` fills its records before it is switched on.
    game::RodoVehicleController* effectsVehicle(
        const std::function<void(game::RodoVehicleController&)>& configure = {},
        engine::Vector3 pos = {0, 0.8f, 0}) {
        // The parts are added inside vehicle()'s own callback, while the car is still inactive,
        // and before the caller's configure, which can therefore already look them up. Capturing
        // by reference works because vehicle() runs the callback before it returns.
        return vehicle(
            [&](game::RodoVehicleController& v) {
                engine::GameObject* car = v.gameObject();
                car->AddComponent<game::VehicleLights>();
                car->AddComponent<game::VehicleSounds>();
                car->AddComponent<game::VehicleParticles>();
                car->AddComponent<game::VehicleDamage>();
                car->AddComponent<game::VehicleSkidMarks>();
                if (configure) configure(v);
            },
            pos);
    }

    // This accessor and the three below dereference without a null test, so they suit cars from
    // effectsVehicle(); a car from plain vehicle() has none of these parts.
    static game::VehicleLights& lights(game::RodoVehicleController& v) {
        return *v.GetComponent<game::VehicleLights>();
    }
    static game::VehicleSounds& sounds(game::RodoVehicleController& v) {
        return *v.GetComponent<game::VehicleSounds>();
    }
    static game::VehicleDamage& damage(game::RodoVehicleController& v) {
        return *v.GetComponent<game::VehicleDamage>();
    }
    static game::VehicleSkidMarks& marks(game::RodoVehicleController& v) {
        return *v.GetComponent<game::VehicleSkidMarks>();
    }
    // The object must carry a Light at the time of the call, which one from source() does until
    // its light is destroyed.
    static engine::Light& light(engine::GameObject* o) { return *o->GetComponent<engine::Light>(); }
};

}  // namespace effects_test
