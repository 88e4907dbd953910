// The career map's weather pieces: the night lights of its lamp posts (each lit only while the player is
// near), a wet copy of the road surfaces shown while it rains, moving water, and the picture sequence of
// rain running down a windscreen. Kept apart from the rest of the map so the weather can change without
// touching the places and roads.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Math.h"

namespace worldgen {

struct LampPost {
    std::string place;
    engine::Vector3 base;  // world position of the post's foot
    float yaw = 0;         // degrees; the arm reaches along +x turned by this
    bool beam = true;      // throws a visible light shaft at night
};

// "LuzesNoite": one object per lamp post with its light zone, its light (off until the player comes
// near) and a glowing lamp; switched off as a whole by day.
nlohmann::json nightLights(const std::vector<LampPost>& lamps, const std::string& texturePrefix);

// `name` ("EstradasMolhadas"): the road pieces of `estradas` again with the wet materials (hidden by day).
nlohmann::json wetRoads(const nlohmann::json& estradas, const std::string& name = "EstradasMolhadas");

// Gives a place's rain shelters ("AbrigoChuva" volumes) their covered-place component; the scene names
// the rain it stops.
void coverShelters(nlohmann::json& place);

// The materials the two groups use, to add to "Materiais".
std::vector<nlohmann::json> weatherMaterials(const std::string& texturePrefix);

// Writes the lamp beams' picture feixe.png into `dir`; "" or the error.
std::string writeBeamTexture(const std::string& dir, std::vector<std::string>& written,
                             const std::string& prefix);

// Writes the windscreen rain frames chuva_vidro_0.png … into `dir`; "" or the error.
std::string writeRainFrames(const std::string& dir, std::vector<std::string>& written,
                            const std::string& prefix);

constexpr int kRainFrames = 8;

// Writes the skies the weather menu picks from — ceu_sol_1.png, ceu_sol_2.png (fair-weather clouds, few
// and many), ceu_chuva.png (low overcast) and ceu_noite_chuva.png (a starless rainy night) — as
// latitude-longitude pictures into `dir`; "" or the error.
std::string writeSkyPanoramas(const std::string& dir, std::vector<std::string>& written,
                              const std::string& prefix);

}  // namespace worldgen
