/*
 * Converts C++ values to JSON and back through run-time type descriptions that work on untyped
 * addresses. Records and lists walk their fields or elements and hand each one to its own
 * description. Problems met while loading are collected in the LoadContext together with the path
 * of the field being read. References are not bound while reading: the slot is set to null and a
 * fixup holding its address is queued, so code that moves or frees such storage must keep the
 * queue in step. FieldPath uses the same descriptions to reach one nested value by its text path.
 */
#include "engine/core/Reflect.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

void LoadContext::error(const std::string& message) {
    errors.push_back(where() + ": " + message);
}

// The stack "wheels", "[2]", "speed" reads as "wheels[2].speed": an index joins without a dot, and
// so does a part that follows a colon. This is right only while each nested load pops what it
// pushed.
std::string LoadContext::where() const {
    std::string out = file.empty() ? std::string("<data>") : file;
    if (!objectPath.empty()) out += ": " + objectPath;
    if (!fieldStack.empty()) {
        out += ": ";
        for (size_t i = 0; i < fieldStack.size(); ++i) {
            const std::string& s = fieldStack[i];
            if (i > 0 && !s.empty() && s[0] != '[' && fieldStack[i - 1].back() != ':') out += ".";
            out += s;
        }
    }
    return out;
}

// The pointer leads into the fields vector, so adding a field later can invalidate it.
const FieldInfo* TypeInfo::findField(std::string_view n) const {
    for (const FieldInfo& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::findOperation(std::string_view n) const {
    for (const OperationInfo& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

namespace detail {
namespace {

// Turns a pair of functions into a type description. p must point to a live T, because the casts
// can't check it.
template <class T, TypeInfo::Kind K, class SaveF, class LoadF>
class SimpleType final : public TypeInfo {
  public:
    SimpleType(const char* n, SaveF s, LoadF l) : TypeInfo(n, K), save_(s), load_(l) {}
    Json save(const void* p, const SaveContext&) const override { return save_(*static_cast<const T*>(p)); }
    void load(void* p, const Json& j, LoadContext& ctx) const override { load_(*static_cast<T*>(p), j, ctx); }

  private:
    SaveF save_;
    LoadF load_;
};

template <class T, TypeInfo::Kind K, class SaveF, class LoadF>
const TypeInfo& makeSimple(const char* n, SaveF s, LoadF l) {
    // There is one static for each instantiation. As each lambda has a type of its own, two
    // descriptions built from different lambdas can't end up sharing one object.
    static SimpleType<T, K, SaveF, LoadF> info(n, s, l);
    return info;
}

Json saveNumber(double v) {
    // JSON has no notation for NaN or the infinities, so they are written as null.
    if (std::isnan(v) || std::isinf(v)) return nullptr;
    return v;
}

std::string numberText(double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", d);
    return buf;
}

// Every number the game reads must be one it can compute with: NaN and the infinities spread through
// physics and animation (a NaN gear speed stops a truck for good), and a double past the float range
// turns into one of them when it is narrowed.
bool readFloat(const Json& j, float& out, LoadContext& ctx) {
    if (j.is_number()) {
        // The range is checked on the double, before narrowing: 1e39 is finite here but wouldn't
        // fit a float. out keeps its value on each failure.
        const double d = j.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
            ctx.error("number " + numberText(d) + " is out of range (at most ±3.4e38)");
            return false;
        }
        out = static_cast<float>(d);
        return true;
    }
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (s == "NaN" || s == "Infinity" || s == "-Infinity") {
            ctx.error("expected a finite number, got \"" + s + "\"");
            return false;
        }
    }
    ctx.error("expected a number, got " + std::string(j.type_name()));
    return false;
}

// out needs room for maxCount floats. Entries beyond the array's length keep what the caller put
// there, which is how optional trailing values get their defaults. A failure partway leaves the
// earlier entries overwritten, so callers read into a temporary array and assign it only on
// success.
bool readFloats(const Json& j, float* out, size_t minCount, size_t maxCount, LoadContext& ctx,
                const char* what) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        ctx.error(std::string("expected ") + what);
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i)
        if (!readFloat(j[i], out[i], ctx)) return false;
    return true;
}

}  // namespace

const TypeInfo& boolType() {
    return makeSimple<bool, TypeInfo::Kind::Bool>(
        "bool", [](const bool& v) { return Json(v); },
        [](bool& v, const Json& j, LoadContext& ctx) {
            if (j.is_boolean())
                v = j.get<bool>();
            else
                ctx.error("expected true or false, got " + std::string(j.type_name()));
        });
}

const TypeInfo& intType() {
    return makeSimple<int, TypeInfo::Kind::Int>(
        "int", [](const int& v) { return Json(v); },
        [](int& v, const Json& j, LoadContext& ctx) {
            if (j.is_number_integer()) {
                auto x = j.get<int64_t>();
                // The unsigned value is tested separately because 18446744073709551615 converted
                // to int64_t becomes -1, which would pass the range check.
                if ((j.is_number_unsigned() && j.get<uint64_t>() > INT32_MAX) || x < INT32_MIN ||
                    x > INT32_MAX)
                    ctx.error("integer out of range");
                else
                    v = static_cast<int>(x);
            } else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>() &&
                       std::fabs(j.get<double>()) < 2147483648.0) {
                // A whole number written with a fraction part, such as 3.0, is accepted, while 3.5
                // is an error. The bound above keeps the cast within int.
                v = static_cast<int>(j.get<double>());
            } else {
                ctx.error("expected an integer, got " + std::string(j.type_name()));
            }
        });
}

const TypeInfo& int64Type() {
    return makeSimple<int64_t, TypeInfo::Kind::Int>(
        "int64", [](const int64_t& v) { return Json(v); },
        [](int64_t& v, const Json& j, LoadContext& ctx) {
            // Larger values would turn negative in the conversion. Unlike the int type, this one
            // refuses 3.0.
            if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
                ctx.error("integer out of range");
            else if (j.is_number_integer())
                v = j.get<int64_t>();
            else
                ctx.error("expected an integer, got " + std::string(j.type_name()));
        });
}

const TypeInfo& floatType() {
    return makeSimple<float, TypeInfo::Kind::Float>(
        "float", [](const float& v) { return saveNumber(v); },
        [](float& v, const Json& j, LoadContext& ctx) { readFloat(j, v, ctx); });
}

const TypeInfo& doubleType() {
    return makeSimple<double, TypeInfo::Kind::Double>(
        "double", [](const double& v) { return saveNumber(v); },
        [](double& v, const Json& j, LoadContext& ctx) {
            // Any finite double is accepted, with no float limit, as nothing is narrowed here.
            if (j.is_number() && std::isfinite(j.get<double>()))
                v = j.get<double>();
            else if (j.is_number())
                ctx.error("number " + numberText(j.get<double>()) + " is out of range");
            else
                ctx.error("expected a number, got " + std::string(j.type_name()));
        });
}

const TypeInfo& stringType() {
    return makeSimple<std::string, TypeInfo::Kind::String>(
        "string", [](const std::string& v) { return Json(v); },
        [](std::string& v, const Json& j, LoadContext& ctx) {
            if (j.is_string())
                v = j.get<std::string>();
            else
                ctx.error("expected a string, got " + std::string(j.type_name()));
        });
}

// Stores whatever it is given, null included, and reports no errors.
const TypeInfo& jsonType() {
    return makeSimple<Json, TypeInfo::Kind::Value>(
        "json", [](const Json& v) { return v; }, [](Json& v, const Json& j, LoadContext&) { v = j; });
}

const TypeInfo& vector2Type() {
    return makeSimple<Vector2, TypeInfo::Kind::Value>(
        "Vector2",
        [](const Vector2& v) {
            return Json::array({saveNumber(v.x), saveNumber(v.y)});
        },
        [](Vector2& v, const Json& j, LoadContext& ctx) {
            // Reading into a copy means that [1, "a"] leaves the vector as it was, not half
            // updated.
            float f[2] = {v.x, v.y};
            if (readFloats(j, f, 2, 2, ctx, "[x, y]")) v = {f[0], f[1]};
        });
}

const TypeInfo& vector3Type() {
    return makeSimple<Vector3, TypeInfo::Kind::Value>(
        "Vector3",
        [](const Vector3& v) {
            return Json::array({saveNumber(v.x), saveNumber(v.y), saveNumber(v.z)});
        },
        [](Vector3& v, const Json& j, LoadContext& ctx) {
            float f[3] = {v.x, v.y, v.z};
            if (readFloats(j, f, 3, 3, ctx, "[x, y, z]")) v = {f[0], f[1], f[2]};
        });
}

const TypeInfo& vector4Type() {
    return makeSimple<Vector4, TypeInfo::Kind::Value>(
        "Vector4",
        [](const Vector4& v) {
            return Json::array({saveNumber(v.x), saveNumber(v.y), saveNumber(v.z), saveNumber(v.w)});
        },
        [](Vector4& v, const Json& j, LoadContext& ctx) {
            float f[4] = {v.x, v.y, v.z, v.w};
            if (readFloats(j, f, 4, 4, ctx, "[x, y, z, w]")) v = {f[0], f[1], f[2], f[3]};
        });
}

// Rotations are written as Euler angles [x, y, z]; [x, y, z, w] is read as a quaternion.
const TypeInfo& quaternionType() {
    return makeSimple<Quaternion, TypeInfo::Kind::Value>(
        "Quaternion",
        [](const Quaternion& q) {
            // The angles come out from 0 up to 360, so a pitch of -10 is saved as 350 and loads as
            // the same rotation.
            Vector3 e = q.eulerAngles();
            return Json::array({saveNumber(e.x), saveNumber(e.y), saveNumber(e.z)});
        },
        [](Quaternion& q, const Json& j, LoadContext& ctx) {
            float f[4] = {0, 0, 0, 1};
            if (!readFloats(j, f, 3, 4, ctx, "Euler angles [x, y, z] or a quaternion [x, y, z, w]")) return;
            // The length of the array decides: [0, 90, 0] is a quarter turn about y. Four numbers
            // are scaled to unit length, and four zeros become the identity.
            q = j.size() == 3 ? Quaternion::Euler(f[0], f[1], f[2])
                              : Quaternion{f[0], f[1], f[2], f[3]}.normalized();
        });
}

const TypeInfo& colorType() {
    return makeSimple<Color, TypeInfo::Kind::Value>(
        "Color",
        [](const Color& c) {
            return Json::array({saveNumber(c.r), saveNumber(c.g), saveNumber(c.b), saveNumber(c.a)});
        },
        [](Color& c, const Json& j, LoadContext& ctx) {
            if (j.is_string()) {
                std::string s = j.get<std::string>();
                unsigned v = 0;
                if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                    std::from_chars(s.data() + 1, s.data() + s.size(), v, 16).ec == std::errc()) {
                    // Six digits get an opaque alpha appended, so both forms unpack alike:
                    // "#FF8000" becomes 0xFF8000FF, which is red 1, green about 0.5, blue 0 and
                    // alpha 1.
                    if (s.size() == 7) v = (v << 8) | 0xff;
                    c = {((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f,
                         (v & 0xff) / 255.0f};
                } else {
                    ctx.error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
                }
                return;
            }
            // Alpha starts at 1 and not at the present c.a, so a colour of three numbers is opaque
            // even when it replaces a transparent one.
            float f[4] = {c.r, c.g, c.b, 1.0f};
            if (readFloats(j, f, 3, 4, ctx, "a colour [r, g, b] or [r, g, b, a]"))
                c = {f[0], f[1], f[2], f[3]};
        });
}

const TypeInfo& rectType() {
    return makeSimple<Rect, TypeInfo::Kind::Value>(
        "Rect",
        [](const Rect& r) {
            return Json::array({saveNumber(r.x), saveNumber(r.y), saveNumber(r.width), saveNumber(r.height)});
        },
        [](Rect& r, const Json& j, LoadContext& ctx) {
            float f[4];
            if (readFloats(j, f, 4, 4, ctx, "[x, y, width, height]")) r = {f[0], f[1], f[2], f[3]};
        });
}

const TypeInfo& keyframeType() {
    return makeSimple<Keyframe, TypeInfo::Kind::Value>(
        "Keyframe",
        [](const Keyframe& k) {
            return Json::array(
                {saveNumber(k.time), saveNumber(k.value), saveNumber(k.inTangent), saveNumber(k.outTangent)});
        },
        [](Keyframe& k, const Json& j, LoadContext& ctx) {
            // Slopes that are left out are zero, so [0.5, 2] is a flat key with the value 2 at
            // time 0.5.
            float f[4] = {0, 0, 0, 0};
            if (readFloats(j, f, 2, 4, ctx, "a key [time, value, inSlope, outSlope]"))
                k = {f[0], f[1], f[2], f[3]};
        });
}

// A curve is a list of keys, or {"keys": [...]}.
const TypeInfo& curveType() {
    return makeSimple<AnimationCurve, TypeInfo::Kind::Value>(
        "AnimationCurve",
        [](const AnimationCurve& c) {
            Json keys = Json::array();
            for (const Keyframe& k : c.keys) keys.push_back(keyframeType().save(&k, SaveContext{}));
            return keys;
        },
        [](AnimationCurve& c, const Json& j, LoadContext& ctx) {
            const Json* keys = &j;
            if (j.is_object() && j.contains("keys")) keys = &j["keys"];
            if (!keys->is_array()) {
                ctx.error("expected a curve: a list of keys [time, value, inSlope, outSlope]");
                return;
            }
            // The keys are gathered apart from c, so a list in the wrong order leaves the old
            // curve in place.
            AnimationCurve out;
            for (size_t i = 0; i < keys->size(); ++i) {
                Keyframe k;
                ctx.fieldStack.push_back("[" + std::to_string(i) + "]");
                keyframeType().load(&k, (*keys)[i], ctx);
                ctx.fieldStack.pop_back();
                // Two keys at the same time are accepted; only going back in time is an error. The
                // index has been popped by now, so the message names the curve and not the key.
                if (!out.keys.empty() && k.time < out.keys.back().time) {
                    ctx.error("curve keys must be in increasing time");
                    return;
                }
                out.keys.push_back(k);
            }
            c = std::move(out);
        });
}

namespace {

// Null now; and null at binding time too, should an earlier value for the slot still wait there.
void clearSlot(void** slot, LoadContext& ctx) {
    *slot = nullptr;
    // With an empty queue nothing can overwrite the null later. Otherwise the clearing entry goes
    // to the end, behind any earlier entry for this slot.
    if (ctx.fixups.empty()) return;
    RefFixup f;
    f.slot = slot;
    f.clear = true;
    ctx.fixups.push_back(std::move(f));
}

// Describes a slot that holds a GameObject* or a Transform*. Both are saved as a reference to the
// object, and wantsTransform in the fixup tells which of the two pointers the slot needs.
class ObjectRefType final : public TypeInfo {
  public:
    explicit ObjectRefType(bool transform) : TypeInfo("reference", Kind::Reference), transform_(transform) {
        // ListTypeBase::load reads this flag to decide whether a resize could leave queued slot
        // addresses dangling.
        holdsReferences = true;
    }
    Json save(const void* p, const SaveContext& ctx) const override {
        const GameObject* o = nullptr;
        if (transform_) {
            const Transform* t = *static_cast<Transform* const*>(p);
            o = t ? t->gameObject() : nullptr;
        } else {
            o = *static_cast<GameObject* const*>(p);
        }
        return saveObjectRef(o, ctx);
    }
    void load(void* p, const Json& j, LoadContext& ctx) const override {
        void** slot = static_cast<void**>(p);
        if (j.is_null()) {
            clearSlot(slot, ctx);
            return;
        }
        RefFixup f;
        f.slot = slot;
        f.root = ctx.refRoot;
        f.wantsTransform = transform_;
        // The position is recorded as text now, because the field stack will have moved on by the
        // time the fixup is used.
        f.where = ctx.where();
        if (j.is_string()) {
            f.path = j.get<std::string>();
        } else if (j.is_object() && j.contains("id") && j["id"].is_number_unsigned()) {
            // This is the form that objectRefJson writes for objects outside the saved tree.
            f.id = j["id"].get<uint64_t>();
        } else {
            // A value of the wrong kind leaves the slot as it was and queues nothing.
            ctx.error("expected an object path or null, got " + std::string(j.type_name()));
            return;
        }
        *slot = nullptr;
        ctx.fixups.push_back(std::move(f));
    }
    static Json saveObjectRef(const GameObject* o, const SaveContext& ctx);

  private:
    bool transform_;
};

}  // namespace

// Gives null, a path from the saved root such as "./Truck/Wheel#2", or an object with an id. The
// root itself is ".". The climb from an object outside the tree ends at null without meeting the
// root, and the id is used instead.
static Json objectRefJson(const GameObject* o, const SaveContext& ctx) {
    if (!o) return nullptr;
    if (ctx.root) {
        // Inside the saved tree: a path relative to its root.
        std::vector<std::string> parts;
        const Transform* t = &o->transform();
        const Transform* rootT = &ctx.root->transform();
        while (t && t != rootT) {
            const Transform* parent = t->parent();
            std::string name = t->gameObject()->name;
            // Counts like GameObject::path: the first sibling of a name stays plain and the second
            // gets "#2".
            int index = 1;
            if (parent)
                for (Transform* s : parent->children()) {
                    if (s == t) break;
                    if (s->gameObject()->name == name) ++index;
                }
            parts.push_back(index > 1 ? name + "#" + std::to_string(index) : name);
            t = parent;
        }
        if (t == rootT) {
            std::string path = ".";
            // The names were collected from the object upwards, so they are joined in reverse.
            for (auto it = parts.rbegin(); it != parts.rend(); ++it) path += "/" + *it;
            return path;
        }
    }
    return Json{{"id", o->id()}};
}

Json ObjectRefType::saveObjectRef(const GameObject* o, const SaveContext& ctx) {
    return objectRefJson(o, ctx);
}

const TypeInfo& objectRefType() {
    static ObjectRefType info(false);
    return info;
}

const TypeInfo& transformRefType() {
    static ObjectRefType info(true);
    return info;
}

// Works like the object reference above, except that the fixup also carries the component type to
// look for on the object found.
void loadComponentRef(void** slot, const Json& j, LoadContext& ctx, const TypeInfo& target) {
    if (j.is_null()) {
        clearSlot(slot, ctx);
        return;
    }
    RefFixup f;
    f.slot = slot;
    f.root = ctx.refRoot;
    // Only the address is kept, so target must stay alive until the fixups have been used.
    f.componentType = &target;
    f.where = ctx.where();
    if (j.is_string()) {
        f.path = j.get<std::string>();
    } else if (j.is_object() && j.contains("id") && j["id"].is_number_unsigned()) {
        f.id = j["id"].get<uint64_t>();
    } else {
        ctx.error("expected an object path or null, got " + std::string(j.type_name()));
        return;
    }
    *slot = nullptr;
    ctx.fixups.push_back(std::move(f));
}

// Writes just the owning object, not which of its components was meant. On loading, the type given
// to loadComponentRef has to settle that.
Json saveComponentRef(const Component* c, const SaveContext& ctx) {
    return objectRefJson(c ? c->gameObject() : nullptr, ctx);
}

// address turns a pointer to the whole object into a pointer to the field, which type then reads
// and writes in place.
void addPlainField(TypeInfo& info, const char* name, const TypeInfo& type, void* (*address)(void*)) {
    FieldInfo f;
    f.name = name;
    f.type = &type;
    f.address = address;
    addField(info, std::move(f));
}

void addOperation(TypeInfo& info, const char* name, int arity,
                  std::function<void(void* obj, const Json& args, LoadContext& ctx)> call) {
    OperationInfo o;
    o.name = name;
    o.arity = arity;
    // Checks the number of arguments before the call, so call may index args anywhere below arity.
    // The lambda keeps the name pointer and not a copy of the text, so name must live as long as
    // the operation, as a string literal does.
    o.call = [call = std::move(call), name, arity](void* obj, const Json& args, LoadContext& ctx) {
        if (!args.is_array() || args.size() != static_cast<size_t>(arity)) {
            ctx.error(std::string("operation ") + name + " takes " + std::to_string(arity) + " argument(s)");
            return;
        }
        call(obj, args, ctx);
    };
    addOperation(info, std::move(o));
}

// Does no bounds check of its own and relies on the argument count having been verified by the
// wrapper in addOperation.
const Json& argument(const Json& args, size_t i) {
    return args[i];
}

Json EnumTypeBase::save(const void* p, const SaveContext&) const {
    // When two names share a value, the first one listed is written. A value without a name is
    // written as its number.
    const int64_t v = get(p);
    for (auto& [n, x] : values)
        if (x == v) return n;
    return v;
}

void EnumTypeBase::load(void* p, const Json& j, LoadContext& ctx) const {
    if (j.is_string()) {
        // An exact match is tried over the whole list first, so names that differ only in case can
        // each still be reached.
        const std::string want = j.get<std::string>();
        for (auto& [n, x] : values)
            if (n == want) {
                set(p, x);
                return;
            }
        for (auto& [n, x] : values)  // then without regard to case ("t" for the key T)
            if (n.size() == want.size() && std::equal(n.begin(), n.end(), want.begin(), [](char a, char c) {
                    // tolower is undefined for negative arguments, and plain char may be signed,
                    // hence the casts.
                    return std::tolower(static_cast<unsigned char>(a)) ==
                           std::tolower(static_cast<unsigned char>(c));
                })) {
                set(p, x);
                return;
            }
        std::string names;
        for (auto& [n, x] : values) names += (names.empty() ? "" : ", ") + n;
        ctx.error("unknown value \"" + j.get<std::string>() + "\" (expected one of: " + names + ")");
    } else if (j.is_number_integer()) {
        auto v = j.get<int64_t>();
        // A number is accepted only if it belongs to one of the listed names.
        for (auto& [n, x] : values)
            if (x == v) {
                set(p, x);
                return;
            }
        ctx.error("enum value " + std::to_string(v) + " out of range");
    } else {
        ctx.error("expected an enum name, got " + std::string(j.type_name()));
    }
}

Json ListTypeBase::save(const void* p, const SaveContext& ctx) const {
    Json out = Json::array();
    const size_t n = size(p);
    // at takes a non-const pointer, but the element is only read here.
    for (size_t i = 0; i < n; ++i) out.push_back(element->save(at(const_cast<void*>(p), i), ctx));
    return out;
}

// A growable list takes on the exact length of the array. A fixed one also accepts fewer values
// and leaves the rest alone. Elements that were already there are loaded over, not reset, so a
// record among them keeps the fields that the data doesn't mention.
void ListTypeBase::load(void* p, const Json& j, LoadContext& ctx) const {
    if (growable_) {
        if (!j.is_array()) {
            ctx.error("expected an array, got " + std::string(j.type_name()));
            return;
        }
        // Queued fixups may point into the present elements, for example when one list is loaded
        // twice in the same context. They must be dropped or moved along with the elements, after
        // which the plain resize below finds the size already right. An empty list has no element
        // that a slot could lie in.
        if (holdsReferences && !ctx.fixups.empty() && size(p) > 0) resizeWithFixups(p, j.size(), ctx);
        resize(p, j.size());
    } else if (!j.is_array() || j.size() > size(p)) {
        ctx.error("expected an array of at most " + std::to_string(size(p)) + " values");
        return;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        ctx.fieldStack.push_back("[" + std::to_string(i) + "]");
        element->load(at(p, i), j[i], ctx);
        ctx.fieldStack.pop_back();
    }
}

// Collects the address ranges of the separate buffers reachable from p, nested lists included. The
// memory at p itself is for the caller to add.
void ListTypeBase::collectStorage(const void* p,
                                  std::vector<std::pair<const char*, const char*>>& out) const {
    const size_t n = size(p);
    if (n == 0) return;
    void* data = at(const_cast<void*>(p), 0);
    // A vector's elements live in a buffer of its own; an array's inside its owner.
    if (growable_)
        out.emplace_back(static_cast<const char*>(data), static_cast<const char*>(data) + n * elementSize_);
    // Elements are contiguous, so each address follows from the first one and the element size.
    for (size_t i = 0; i < n; ++i)
        element->collectStorage(static_cast<const char*>(data) + i * elementSize_, out);
}

// The list must not be empty, as the address of its first element is taken. Going from 5 elements
// to 3, elements 3 and 4 lose their fixups, and those of the first three follow if the buffer
// moves.
void ListTypeBase::resizeWithFixups(void* p, size_t n, LoadContext& ctx) const {
    std::vector<std::pair<const char*, const char*>> gone;
    const size_t had = size(p);
    // With kept at 0 the loop below treats all elements as gone. A growing vector may copy
    // elements whose move can throw, and then their nested buffers get new addresses that couldn't
    // be matched to the old ones.
    const char* oldBegin = static_cast<const char*>(at(p, 0));
    // Elements move on reallocation; their own buffers move with them unless moving may throw.
    const size_t kept = nothrowMove_ ? std::min(n, had) : 0;
    for (size_t i = kept; i < had; ++i) {
        const char* e = oldBegin + i * elementSize_;
        gone.emplace_back(e, e + elementSize_);
        element->collectStorage(e, gone);
    }
    // The ranges have to be gathered and used before the resize, since the buffers of removed
    // elements can't be reached afterwards.
    if (!gone.empty()) dropFixupsIn(ctx, gone);
    const char* oldEnd = oldBegin + kept * elementSize_;
    resize(p, n);
    // Only fixups inside the elements themselves need new addresses. Nested buffers keep theirs
    // when their owner is moved.
    if (kept > 0 && static_cast<const char*>(at(p, 0)) != oldBegin)
        moveFixups(ctx, oldBegin, oldEnd, static_cast<const char*>(at(p, 0)));
}

// A field of the same name is replaced where it stands, so names stay unique and the order of the
// fields doesn't change.
void addField(TypeInfo& info, FieldInfo f) {
    for (auto& existing : info.fields)
        if (existing.name == f.name) {
            existing = std::move(f);
            return;
        }
    info.fields.push_back(std::move(f));
}

// Follows the same rule as addField: a later operation takes the place of an earlier one with its
// name.
void addOperation(TypeInfo& info, OperationInfo o) {
    for (auto& existing : info.operations)
        if (existing.name == o.name) {
            existing = std::move(o);
            return;
        }
    info.operations.push_back(std::move(o));
}

// Copies the members of base into info. Call it before adding the type's own fields, because a
// base field would otherwise replace one of the same name.
void inheritFields(TypeInfo& info, const TypeInfo& base, void* (*toBase)(void*)) {
    for (const FieldInfo& bf : base.fields) {
        FieldInfo f = bf;
        if (bf.address) {
            // The base part may lie at a different address from the whole object, so toBase
            // adjusts the pointer before the base's own accessor sees it.
            auto inner = bf.address;
            f.address = [inner, toBase](void* o) -> void* { return inner(toBase(o)); };
        } else {
            auto g = bf.get;
            auto s = bf.set;
            f.get = [g, toBase](const void* o) { return g(toBase(const_cast<void*>(o))); };
            f.set = [s, toBase](void* o, const Json& j, LoadContext& c) { s(toBase(o), j, c); };
        }
        addField(info, std::move(f));
    }
    for (const OperationInfo& bo : base.operations) {
        OperationInfo op = bo;
        // Operations need the same pointer adjustment, with the arguments passed through
        // untouched.
        auto inner = bo.call;
        op.call = [inner, toBase](void* o, const Json& a, LoadContext& c) { inner(toBase(o), a, c); };
        addOperation(info, std::move(op));
    }
}

// Ranges include their begin and exclude their end, so a slot at the start of the neighbouring
// block is kept.
void dropFixupsIn(LoadContext& ctx, const std::vector<std::pair<const char*, const char*>>& ranges) {
    auto inside = [&](const RefFixup& f) {
        const char* slot = reinterpret_cast<const char*>(f.slot);
        for (auto& [begin, end] : ranges)
            if (slot >= begin && slot < end) return true;
        return false;
    };
    std::erase_if(ctx.fixups, inside);
}

// A slot 24 bytes into the old block ends up 24 bytes into the new one. Slots elsewhere are
// untouched.
void moveFixups(LoadContext& ctx, const char* oldBegin, const char* oldEnd, const char* newBegin) {
    for (RefFixup& f : ctx.fixups) {
        const char* slot = reinterpret_cast<const char*>(f.slot);
        if (slot >= oldBegin && slot < oldEnd)
            f.slot = reinterpret_cast<void**>(const_cast<char*>(newBegin + (slot - oldBegin)));
    }
}

Json saveRecord(const TypeInfo& t, const void* p, const SaveContext& ctx) {
    Json out = Json::object();
    for (const FieldInfo& f : t.fields) {
        if (f.isProperty()) {
            if (f.get) out[f.name] = f.get(p);
        } else {
            // Plain fields are saved by their type straight from memory, while properties above go
            // through a getter that returns finished JSON.
            out[f.name] = f.type->save(f.address(const_cast<void*>(p)), ctx);
        }
    }
    return out;
}

// Fields that the data leaves out keep their present values. An error in one field doesn't stop
// the others from loading, so a single pass can report several problems.
void loadRecord(const TypeInfo& t, void* p, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.error("expected an object with fields, got " + std::string(j.type_name()));
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = t.findField(it.key());
        // Pushed before the lookup result is tested, so the message about an unknown field
        // includes its name.
        ctx.fieldStack.push_back(it.key());
        if (!f) {
            ctx.error("unknown field");
        } else if (f->isProperty()) {
            if (f->set) f->set(p, it.value(), ctx);
        } else {
            f->type->load(f->address(p), it.value(), ctx);
        }
        ctx.fieldStack.pop_back();
    }
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------------------

bool FieldPath::parse(std::string_view text, std::vector<Step>& steps, std::string& error) {
    // "wheels[2].speed" becomes the steps wheels, index 2 and speed. An empty field name is what
    // marks a step as an index, so a name step must not be empty. After a failure steps may hold
    // the part read so far.
    steps.clear();
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '[') {
            size_t close = text.find(']', i);
            size_t index = 0;
            if (close == std::string_view::npos ||
                std::from_chars(text.data() + i + 1, text.data() + close, index).ec != std::errc() ||
                close == i + 1) {
                error = "bad index in \"" + std::string(text) + "\"";
                return false;
            }
            steps.push_back({"", index});
            i = close + 1;
            if (i < text.size() && text[i] == '.') ++i;
        } else {
            size_t end = text.find_first_of(".[", i);
            if (end == std::string_view::npos) end = text.size();
            // A leading dot or two dots in a row leave no characters for the name.
            if (end == i) {
                error = "empty field name in \"" + std::string(text) + "\"";
                return false;
            }
            steps.push_back({std::string(text.substr(i, end - i)), 0});
            i = end;
            // The separating dot is consumed here, so the next round starts on a name or a
            // bracket.
            if (i < text.size() && text[i] == '.') ++i;
        }
    }
    if (steps.empty()) {
        error = "empty field path";
        return false;
    }
    return true;
}

namespace {

// Follows the steps beginning at from; when none are left, out is j itself. out points into j and
// is valid only as long as j is alive and unchanged.
bool navigateJson(Json& j, const std::vector<FieldPath::Step>& steps, size_t from, Json*& out,
                  std::string& error) {
    Json* cur = &j;
    for (size_t s = from; s < steps.size(); ++s) {
        const auto& step = steps[s];
        if (step.field.empty()) {
            if (!cur->is_array() || step.index >= cur->size()) {
                error = "index [" + std::to_string(step.index) + "] out of range";
                return false;
            }
            cur = &(*cur)[step.index];
        } else if (cur->is_array() &&
                   (step.field == "x" || step.field == "y" || step.field == "z" || step.field == "w" ||
                    step.field == "r" || step.field == "g" || step.field == "b" || step.field == "a")) {
            static const std::string order = "xyzw";
            static const std::string colour = "rgba";
            // Letters stand for positions in the array: "g" isn't in xyzw, so it is looked up in
            // rgba and gives 1.
            size_t idx = order.find(step.field[0]);
            if (idx == std::string::npos) idx = colour.find(step.field[0]);
            // A rotation is saved as three angles, so asking it for "w" gives position 3 in an
            // array of 3 and fails here.
            if (idx >= cur->size()) {
                error = "no component " + step.field;
                return false;
            }
            cur = &(*cur)[idx];
        } else if (cur->is_object() && cur->contains(step.field)) {
            cur = &(*cur)[step.field];
        } else {
            error = "unknown field \"" + step.field + "\"";
            return false;
        }
    }
    out = cur;
    return true;
}

}  // namespace

// Walks the real object for as long as the steps lead through lists and plain record fields. At a
// property or a value type it switches to JSON and follows the remaining steps there.
bool FieldPath::read(const TypeInfo& type, const void* object, const std::vector<Step>& steps, Json& out,
                     std::string& error) {
    const TypeInfo* t = &type;
    void* p = const_cast<void*>(object);
    for (size_t s = 0; s < steps.size(); ++s) {
        const Step& step = steps[s];
        if (step.field.empty()) {
            // Vectors and colours are values and not arrays in this sense, so their parts are
            // reached by letter, as in "position.x".
            if (t->kind != TypeInfo::Kind::Array) {
                error = "not an array";
                return false;
            }
            if (step.index >= t->size(p)) {
                error = "index [" + std::to_string(step.index) + "] out of range";
                return false;
            }
            p = t->at(p, step.index);
            t = t->element;
            continue;
        }
        if (t->kind == TypeInfo::Kind::Record) {
            const FieldInfo* f = t->findField(step.field);
            if (!f) {
                error = "unknown field \"" + step.field + "\"";
                return false;
            }
            if (f->isProperty()) {
                // A property has no address to descend into, so its whole value is fetched and the
                // search continues at the step after its name.
                Json v = f->get(p);
                Json* sub = nullptr;
                if (!navigateJson(v, steps, s + 1, sub, error)) return false;
                out = *sub;
                return true;
            }
            p = f->address(p);
            t = f->type;
            continue;
        }
        // Values such as vectors: read the whole value and pick the part out of it.
        Json v = t->save(p, SaveContext{});
        Json* sub = nullptr;
        // Starts at s and not s + 1, because this step already names a part inside the value.
        if (!navigateJson(v, steps, s, sub, error)) return false;
        out = *sub;
        return true;
    }
    out = t->save(p, SaveContext{});
    return true;
}

// Takes the same route as read. Failures are added to ctx and give a false result.
bool FieldPath::write(const TypeInfo& type, void* object, const std::vector<Step>& steps, const Json& value,
                      LoadContext& ctx) {
    const TypeInfo* t = &type;
    void* p = object;
    for (size_t s = 0; s < steps.size(); ++s) {
        const Step& step = steps[s];
        if (step.field.empty()) {
            if (t->kind != TypeInfo::Kind::Array || step.index >= t->size(p)) {
                ctx.error("index [" + std::to_string(step.index) + "] out of range");
                return false;
            }
            p = t->at(p, step.index);
            t = t->element;
            continue;
        }
        if (t->kind == TypeInfo::Kind::Record) {
            const FieldInfo* f = t->findField(step.field);
            if (!f) {
                ctx.error("unknown field \"" + step.field + "\"");
                return false;
            }
            if (f->isProperty()) {
                // Changing part of a property means fetching all of it, replacing the part and
                // passing the whole to the setter. The new value sits in a local copy until then,
                // so a path that fails leaves the object untouched.
                Json whole = f->get(p);
                Json* sub = nullptr;
                std::string err;
                if (!navigateJson(whole, steps, s + 1, sub, err)) {
                    ctx.error(err);
                    return false;
                }
                *sub = value;
                // ctx may already hold errors from earlier work, so success means that this call
                // added none.
                size_t before = ctx.errors.size();
                f->set(p, whole, ctx);
                return ctx.errors.size() == before;
            }
            p = f->address(p);
            t = f->type;
            continue;
        }
        // Works the same way for values: writing 90 to "rotation.y" turns saved angles of [10, 0,
        // 0] into [10, 90, 0], and the whole rotation is loaded again. The type's own checks
        // therefore apply to a single component too.
        Json whole = t->save(p, SaveContext{});
        Json* sub = nullptr;
        std::string err;
        if (!navigateJson(whole, steps, s, sub, err)) {
            ctx.error(err);
            return false;
        }
        *sub = value;
        size_t before = ctx.errors.size();
        t->load(p, whole, ctx);
        return ctx.errors.size() == before;
    }
    // All steps have been followed in memory, so the target loads the new value directly.
    size_t before = ctx.errors.size();
    t->load(p, value, ctx);
    return ctx.errors.size() == before;
}

}  // namespace engine
