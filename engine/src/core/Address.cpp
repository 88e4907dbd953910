/*
 * Finds a field or operation of a live object, or of a static record, from a text address, and
 * reads, writes or calls it. parse splits the text into object path, component, index and field
 * steps without touching the runtime. resolve turns those parts into a type and an untyped
 * pointer, and read, write and call start from that pair. The descriptions at the top give
 * Transform and GameObject the same kind of named properties, so they go through the same route.
 */
#include "engine/core/Address.h"

#include <charconv>

#include "engine/core/Runtime.h"

namespace engine {

// The transform and the object itself are addressable like components.
RV_DESCRIBE(Transform) {
    b.property(
        "position", [](const Transform& t) { return t.position(); },
        [](Transform& t, const Vector3& v) { t.setPosition(v); });
    b.property(
        "rotation", [](const Transform& t) { return t.rotation(); },
        [](Transform& t, const Quaternion& v) { t.setRotation(v); });
    b.property(
        "eulerAngles", [](const Transform& t) { return t.eulerAngles(); },
        [](Transform& t, const Vector3& v) { t.setEulerAngles(v); });
    b.property(
        "localPosition", [](const Transform& t) { return t.localPosition(); },
        [](Transform& t, const Vector3& v) { t.setLocalPosition(v); });
    b.property(
        "localRotation", [](const Transform& t) { return t.localRotation(); },
        [](Transform& t, const Quaternion& v) { t.setLocalRotation(v); });
    b.property(
        "localEulerAngles", [](const Transform& t) { return t.localEulerAngles(); },
        [](Transform& t, const Vector3& v) { t.setLocalEulerAngles(v); });
    b.property(
        "localScale", [](const Transform& t) { return t.localScale(); },
        [](Transform& t, const Vector3& v) { t.setLocalScale(v); });
    // The direction follows from the rotation; the empty setter ignores a written value.
    b.property(
        "forward", [](const Transform& t) { return t.forward(); }, [](Transform&, const Vector3&) {});
}

RV_DESCRIBE(GameObject) {
    b.property(
        "activeSelf", [](const GameObject& o) { return o.activeSelf(); },
        [](GameObject& o, bool v) { o.SetActive(v); });
    // This state is computed from the hierarchy, so its setter does nothing; activeSelf is the one
    // to write.
    b.property(
        "activeInHierarchy", [](const GameObject& o) { return o.activeInHierarchy(); },
        [](GameObject&, bool) {});
    b.property(
        "name", [](const GameObject& o) { return o.name; },
        [](GameObject& o, const std::string& v) { o.name = v; });
    b.property(
        "tag", [](const GameObject& o) { return o.tag; },
        [](GameObject& o, const std::string& v) { o.tag = v; });
    b.property(
        "layer", [](const GameObject& o) { return o.layer(); }, [](GameObject& o, int v) { o.setLayer(v); });
    // Makes SetActive reachable through Address::call as well as through the activeSelf property.
    RV_OP(SetActive);
}

// Reads "Root/Door:Light#2.color.r" as object path "Root/Door", component "Light", index 2 and the
// steps of "color.r". On failure error is set and out holds the parts read so far.
bool Address::parse(std::string_view text, Address& out, std::string& error) {
    out = Address{};
    out.text = std::string(text);
    std::string_view rest;
    // The prefix is tested first, so "static:Light.range" means the record "Light", not an object
    // called "static".
    if (text.substr(0, 7) == "static:") {
        out.isStatic = true;
        rest = text.substr(7);
        size_t dot = rest.find('.');
        if (dot == std::string_view::npos || dot == 0) {
            error = "expected static:Record.field";
            return false;
        }
        out.objectPath = std::string(rest.substr(0, dot));
        return FieldPath::parse(rest.substr(dot + 1), out.steps, error);
    }
    // The last colon splits, so an object path may itself contain colons: "A:B:Light.range" gives
    // object "A:B". Dots in the object path do no harm either, because the dot is looked for only
    // after this colon.
    size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) {
        error = "expected ObjectPath:Component.field";
        return false;
    }
    out.objectPath = std::string(text.substr(0, colon));
    rest = text.substr(colon + 1);
    size_t dot = rest.find('.');
    // Without a dot the length is npos, and comp takes all that is left.
    std::string_view comp = rest.substr(0, dot);
    if (comp.empty()) {
        error = "missing component name";
        return false;
    }
    size_t hash = comp.find('#');
    if (hash != std::string_view::npos) {
        int index = 0;
        auto r = std::from_chars(comp.data() + hash + 1, comp.data() + comp.size(), index);
        // The number must fill the rest of the name and count from 1: "#2x", "#", "#0" and a value
        // too large for int are all refused.
        if (r.ec != std::errc() || r.ptr != comp.data() + comp.size() || index < 1) {
            error = "bad component index in \"" + std::string(comp) + "\"";
            return false;
        }
        out.componentIndex = index;
        comp = comp.substr(0, hash);
    }
    out.component = std::string(comp);
    if (dot == std::string_view::npos) return true;  // the component itself (operations take their name here)
    return FieldPath::parse(rest.substr(dot + 1), out.steps, error);
}

// Sets type and target only on success; target must then be used as an object of that type. A
// non-null object replaces the lookup by path, and static addresses ignore it.
bool Address::resolve(Runtime& rt, GameObject* object, const TypeInfo*& type, void*& target,
                      std::string& error) const {
    if (isStatic) {
        const TypeRegistry::Static* s = rt.types().findStatic(objectPath);
        if (!s) {
            error = "no static record \"" + objectPath + "\"";
            return false;
        }
        type = s->type;
        target = s->instance;
        return true;
    }
    GameObject* o = object ? object : rt.findByPath(objectPath, true);
    if (!o) {
        error = "no object \"" + objectPath + "\"";
        return false;
    }
    // Transform and GameObject are answered before the registry of component types is asked. A
    // component index is ignored for both.
    if (component == "Transform") {
        type = &typeOf<Transform>();
        target = &o->transform();
        return true;
    }
    if (component == "GameObject") {
        type = &typeOf<GameObject>();
        target = o;
        return true;
    }
    const TypeInfo* t = rt.types().component(component);
    if (!t) {
        error = "unknown component type \"" + component + "\"";
        return false;
    }
    Component* c = o->componentOfType(*t, componentIndex);
    if (!c) {
        error = "\"" + objectPath + "\" has no " + component +
                (componentIndex > 1 ? " #" + std::to_string(componentIndex) : std::string());
        return false;
    }
    // Takes the type the found component reports for itself, not the one looked up by name, so
    // that it describes the object behind target.
    type = &c->type();
    target = c;
    return true;
}

bool Address::read(Runtime& rt, Json& out, std::string& error) const {
    const TypeInfo* t = nullptr;
    void* p = nullptr;
    if (!resolve(rt, nullptr, t, p, error)) return false;
    // An address such as "Door:Light" parses and resolves, but names no field to read.
    if (steps.empty()) {
        error = "no field given";
        return false;
    }
    return FieldPath::read(*t, p, steps, out, error);
}

bool Address::write(Runtime& rt, GameObject* object, const Json& value, LoadContext& ctx) const {
    const TypeInfo* t = nullptr;
    void* p = nullptr;
    std::string error;
    // Passes object on, so one address can be applied to a given object without searching for its
    // path.
    if (!resolve(rt, object, t, p, error)) {
        ctx.error(error);
        return false;
    }
    if (steps.empty()) {
        ctx.error("no field given");
        return false;
    }
    return FieldPath::write(*t, p, steps, value, ctx);
}

bool Address::call(Runtime& rt, const Json& args, LoadContext& ctx) const {
    const TypeInfo* t = nullptr;
    void* p = nullptr;
    std::string error;
    // An operation is exactly one named step, as in "Door:GameObject.SetActive"; a longer path is
    // refused before any lookup.
    if (steps.size() != 1 || steps[0].field.empty()) {
        ctx.error("expected ObjectPath:Component.Operation");
        return false;
    }
    if (!resolve(rt, nullptr, t, p, error)) {
        ctx.error(error);
        return false;
    }
    const OperationInfo* op = t->findOperation(steps[0].field);
    if (!op) {
        ctx.error(component + " has no operation \"" + steps[0].field + "\"");
        return false;
    }
    // Errors may already be in ctx from earlier work, so success means that this call added none.
    size_t before = ctx.errors.size();
    // Missing arguments are passed as an empty array.
    op->call(p, args.is_null() ? Json::array() : args, ctx);
    return ctx.errors.size() == before;
}

}  // namespace engine
