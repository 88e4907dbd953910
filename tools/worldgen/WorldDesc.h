// The hand-edited description of the career map (content/world/mapa.json) as the world generator reads
// it: extent and relief, water, roads by kind and the places with their layout. Everything the map
// contains is derived from this and a seed, so the same description always gives the same files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Math.h"

namespace worldgen {

using engine::Vector2;

enum class RoadKind { Highway, Street, Dirt };

struct RoadDesc {
    std::string name;
    RoadKind kind = RoadKind::Highway;
    std::vector<Vector2> points;               // x, z
    std::vector<std::pair<int, int>> bridges;  // point index ranges carried by a bridge
    bool oneWay = false;
    int speedLimit = 80;
    float halfWidth() const {
        return kind == RoadKind::Highway ? 5.6f : kind == RoadKind::Street ? 4.0f : 3.5f;
    }
};

struct RiverDesc {
    std::string name;
    float width = 60;
    std::vector<Vector2> points;
};

struct LakeDesc {
    std::string name;
    Vector2 center;
    float radius = 500;
};

struct IslandDesc {
    std::string name;
    Vector2 center;
    float radius = 250;
};

struct PlaceDesc {
    std::string name;  // the object's name in the map
    std::string kind;  // yard, farm, sawmill, port, refinery, station, toll, shop, town, ...
    Vector2 center;
    Vector2 size{60, 60};
    float yaw = 0;         // degrees, the layout's turn about y
    std::string road;      // toll plazas and speed cameras sit on this road ...
    nlohmann::json names;  // the Part names of this place's objects (zone, marker, loading point, ...)
};

struct WorldDesc {
    uint64_t seed = 1;
    float size = 6000;  // metres, square, centred on the origin
    int resolution = 1501;
    float maxHeight = 100;
    float waterLevel = 14;
    float hillAmplitude = 12;
    float hillWavelength = 1100;
    float groundLevel = 30;
    std::vector<RiverDesc> rivers;
    std::vector<LakeDesc> lakes;
    std::vector<IslandDesc> islands;
    std::vector<RoadDesc> roads;
    std::vector<PlaceDesc> places;
};

// Reads and checks a description; "" on success, else the first fault naming the entry.
std::string loadWorldDesc(const std::string& path, WorldDesc& out);

}  // namespace worldgen
