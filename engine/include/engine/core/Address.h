// Addresses of reflected values, as the runner's --watch/--set and input scripts write them:
//   "Truck/Cabin:RodoVehicleController._vehicleTorque.gearsArray[2]"   object path : component . field path
//   "Truck:Transform.position", "Truck:Rigidbody#2.velocity", "Truck:GameObject.activeSelf"
//   "static:DataGame.Result", "static:Time.timeScale"
// Object paths are absolute from the scene root; "Name#2" is the second sibling of that name. "//Name" is
// the first object called Name in creation order wherever it sits in the tree ("//Name/Child" goes on
// from there), so a place is reached by its name alone: "//TriMercadoTia:BoxCollider.size".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflect.h"

namespace engine {

class Runtime;
class GameObject;

struct Address {
    std::string text;
    bool isStatic = false;
    std::string objectPath;  // or the static record's name
    std::string component;   // type name, "Transform" or "GameObject"
    int componentIndex = 1;
    std::vector<FieldPath::Step> steps;

    static bool parse(std::string_view text, Address& out, std::string& error);
    // Finds the record the field path starts from. `object` overrides the path lookup when given.
    bool resolve(Runtime& rt, GameObject* object, const TypeInfo*& type, void*& target,
                 std::string& error) const;
    bool read(Runtime& rt, Json& out, std::string& error) const;
    bool write(Runtime& rt, GameObject* object, const Json& value, LoadContext& ctx) const;
    // Component operations ("Path:Component.Operation") called with JSON arguments.
    bool call(Runtime& rt, const Json& args, LoadContext& ctx) const;
};

}  // namespace engine
