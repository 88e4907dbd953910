/*
 * Builds a JSON tree that holds one node per roadside crash: two wrecked cars, a police car with a
 * flashing light, a row of cones and scattered debris. accidentScenes walks the sites and hands
 * each to scene with its place in the list, and that index picks the models, the side the wrecks
 * turn to and the debris angles, so the same list gives the same tree. Only a site's root node
 * carries its world position and yaw; everything below is written as offsets from it, through the
 * helpers part and wreck.
 */
#include "Accidents.h"

#include <cmath>

namespace worldgen {

using nlohmann::json;

namespace {

json v3(float x, float y, float z) {
    return json::array({x, y, z});
}

json part(const std::string& name, const std::string& primitive, json pos, json scale,
          const std::string& colour, json rot = v3(0, 0, 0), const std::string& emission = "") {
    // The emission key is written only for a non-empty argument, so plain parts carry no such
    // entry.
    json m = {{"shader", "Standard"}, {"color", colour}, {"glossiness", 0.3f}};
    if (!emission.empty()) m["emission"] = emission;
    return {{"name", name},
            {"position", std::move(pos)},
            {"rotation", std::move(rot)},
            {"scale", std::move(scale)},
            {"components", json::array({{{"type", "MeshFilter"}, {"primitive", primitive}},
                                        {{"type", "MeshRenderer"}, {"materials", json::array({m})}}})}};
}

// A car of the traffic's models, lying as it came to rest, with a solid box the truck cannot drive through.
json wreck(const std::string& name, const std::string& model, json pos, json rot, json boxSize,
           json boxCenter) {
    // The model must stay the first child, because scene reaches it as children[0] to recolour the
    // police car.
    return {
        {"name", name},
        {"position", std::move(pos)},
        {"rotation", std::move(rot)},
        {"children", json::array({{{"name", "Modelo"}, {"template", model}}})},
        {"components",
         json::array(
             {{{"type", "BoxCollider"}, {"size", std::move(boxSize)}, {"center", std::move(boxCenter)}}})}};
}

json scene(const AccidentSite& s, int index) {
    // Names count from 1, and the light's path further down repeats this same name, so the two
    // must change together.
    json root = {{"name", "Acidente" + std::to_string(index + 1)},
                 {"position", v3(s.at.x, s.at.y, s.at.z)},
                 {"rotation", v3(0, s.yaw, 0)},
                 {"components", json::array({{{"type", "Acidente"}, {"chanceDeAparecerEm100", 10}}})},
                 {"children", json::array()}};
    json& kids = root["children"];
    // The car that left the road, turned across the shoulder with its nose in the grass.
    const bool mirrored = index % 2 == 1;
    const float turn = mirrored ? -38.0f : 38.0f;
    // The models follow the index modulo 3 and modulo 2, so the pairing and turn repeat every six
    // sites: index 2 gives a pickup and a hatch at 38, index 5 a pickup and a kombi at -38.
    kids.push_back(wreck("CarroBatido", index % 3 == 2 ? "traffic_pickup" : "traffic_sedan", v3(0.6f, 0, 3),
                         v3(0, turn, 4), v3(1.8f, 1.4f, 4.6f), v3(0, 0.7f, 0)));
    // The one it hit, on its side behind it.
    kids.push_back(wreck("CarroTombado", index % 2 == 0 ? "traffic_hatch" : "traffic_kombi",
                         v3(1.2f, 0.9f, -4.5f), v3(0, mirrored ? 200.0f : 160.0f, 90), v3(1.8f, 1.6f, 4.2f),
                         v3(0, 0.8f, 0)));
    // The police car, parked ahead along the shoulder, its light bar flashing red and blue.
    json police = wreck("Viatura", "traffic_sedan", v3(-0.4f, 0, 12), v3(0, 0, 0), v3(1.8f, 1.4f, 4.6f),
                        v3(0, 0.7f, 0));
    // This reference points into the children array, and the push_back calls below may reallocate
    // it, so finish using model before the first of them.
    json& model = police["children"][0];
    model["set"] = {{"Carroceria:MeshRenderer.materials[0].color", "#F0F0F0"},
                    {"Cabine:MeshRenderer.materials[0].color", "#F0F0F0"},
                    {"Teto:MeshRenderer.materials[0].color", "#F0F0F0"}};
    police["children"].push_back(
        part("Faixa", "Cube", v3(0, 0.62f, 0), v3(1.79f, 0.12f, 3.6f), "#1B3A8C", v3(0, 0, 0)));
    police["children"].push_back(part("GiroflexVermelho", "Cube", v3(-0.35f, 1.45f, -0.1f),
                                      v3(0.6f, 0.14f, 0.3f), "#D01010", v3(0, 0, 0), "#FF2020"));
    police["children"].push_back(part("GiroflexAzul", "Cube", v3(0.35f, 1.45f, -0.1f), v3(0.6f, 0.14f, 0.3f),
                                      "#1030D0", v3(0, 0, 0), "#2050FF"));
    // rLight spells out the node names from the group down, for index 0
    // "Acidentes/Acidente1/Viatura/Giroflex"; renaming any node on that path means changing this
    // string too.
    police["children"].push_back(
        {{"name", "Giroflex"},
         {"position", v3(0, 1.9f, -0.1f)},
         {"components",
          json::array({{{"type", "Light"},
                        {"lightType", "Point"},
                        {"color", json::array({0.25f, 0.4f, 1.0f, 1.0f})},
                        {"intensity", 0.0f},
                        {"range", 16.0f}},
                       {{"type", "RainLights"},
                        {"minTime", 0.12f},
                        {"maxTime", 0.5f},
                        {"rLight", "Acidentes/Acidente" + std::to_string(index + 1) + "/Viatura/Giroflex"},
                        {"maxIntensity", 3.0f}}})}});
    kids.push_back(std::move(police));
    // Cones closing the edge of the lane before the wrecks, from the paved edge out to the shoulder.
    for (int i = 0; i < 6; ++i) {
        const float z = -12.0f - 3.5f * static_cast<float>(i);
        // The first cone is the nearest to the wrecks and the row runs back to z = -29.5. With a
        // roadEdge of 4, x goes from -1.4 to 0.85.
        const float x = -s.roadEdge * 0.35f + 0.45f * static_cast<float>(i);
        json cone = {
            {"name", "Cone" + std::to_string(i + 1)}, {"position", v3(x, 0, z)}, {"children", json::array()}};
        cone["children"].push_back(
            part("Corpo", "Cylinder", v3(0, 0.36f, 0), v3(0.32f, 0.36f, 0.32f), "#F06010"));
        cone["children"].push_back(
            part("Faixa", "Cylinder", v3(0, 0.46f, 0), v3(0.26f, 0.05f, 0.26f), "#F4F4F4"));
        cone["children"].push_back(part("Base", "Cube", v3(0, 0.02f, 0), v3(0.5f, 0.04f, 0.5f), "#202020"));
        kids.push_back(std::move(cone));
    }
    // Glass and bits of bumper on the asphalt.
    for (int i = 0; i < 5; ++i) {
        // Places the pieces on an ellipse around (-0.8, -0.5), using a as radians; a * 57 is
        // roughly the same angle in degrees. Adding index turns the pattern from site to site.
        const float a = static_cast<float>(i) * 1.7f + static_cast<float>(index);
        kids.push_back(part("Destroco" + std::to_string(i + 1), "Cube",
                            v3(-0.8f + std::cos(a) * 1.6f, 0.03f, -0.5f + std::sin(a) * 2.2f),
                            v3(0.35f, 0.05f, 0.22f), i % 2 ? "#2A2A2E" : "#8FA6B2", v3(0, a * 57.0f, 0)));
    }
    return root;
}

}  // namespace

// A site's number comes from its position in the list, so inserting one in the middle renames and
// restyles those after it. An empty list still yields the group, with no children.
json accidentScenes(const std::vector<AccidentSite>& sites) {
    json group = {{"name", "Acidentes"}, {"children", json::array()}};
    for (size_t i = 0; i < sites.size(); ++i)
        group["children"].push_back(scene(sites[i], static_cast<int>(i)));
    return group;
}

}  // namespace worldgen
