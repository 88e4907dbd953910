// Reflection: every component and record declares its fields once, and that one list drives loading and
// saving scene files, the runner's --watch and --set, defaults and templates.
//
//     struct VehicleBrakesClass { float brakeSlipAmount = 0.5f; bool ABS = true; };
//     RV_DESCRIBE(VehicleBrakesClass) { RV_FIELD(brakeSlipAmount); RV_FIELD(ABS); }
//
//     enum class SelectRotation { RotationInY, RotationInZ };
//     RV_DESCRIBE_ENUM(SelectRotation) { RV_VALUE(RotationInY); RV_VALUE(RotationInZ); }
//
// RV_DESCRIBE sits in the type's own namespace (it is found by argument-dependent lookup). Components also
// list their operations (RV_OP) so scene data can bind widget events and input scripts can call them.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Math.h"

// The JSON value and its writer are compiled once, in the core library, not again in every file that
// reads or writes scene data (they were a quarter to a third of such a file's object code).
extern template class nlohmann::basic_json<>;
extern template class nlohmann::detail::serializer<nlohmann::json>;

namespace engine {

using Json = nlohmann::json;
class GameObject;
class Component;
class Transform;
class TypeInfo;

// A reference field read from a file, bound once every object of the file exists.
struct RefFixup {
    void** slot = nullptr;
    std::string path;
    GameObject* root = nullptr;               // paths are relative to this object (scene root when null)
    const TypeInfo* componentType = nullptr;  // null: the object itself
    bool wantsTransform = false;
    std::string where;   // for the error message
    uint64_t id = 0;     // set when the reference was saved by id
    bool clear = false;  // null written over a reference still waiting: binds as null
};

// Where a value is being read, so every error names the file, the object path and the field.
class LoadContext {
  public:
    std::string file;
    std::string objectPath;
    std::vector<std::string> fieldStack;
    std::vector<std::string> errors;
    std::vector<RefFixup> fixups;
    GameObject* refRoot = nullptr;

    void error(const std::string& message);
    std::string where() const;
    bool ok() const { return errors.empty(); }
};

// How references are written: paths relative to `root` for objects inside it, ids otherwise.
struct SaveContext {
    GameObject* root = nullptr;
};

struct FieldInfo {
    std::string name;
    const TypeInfo* type = nullptr;
    // Plain fields: the address of the field inside its owner.
    std::function<void*(void*)> address;
    // Properties (computed values such as a world position): read and write through the owner.
    std::function<Json(const void*)> get;
    std::function<void(void*, const Json&, LoadContext&)> set;
    bool isProperty() const { return !address; }
};

struct OperationInfo {
    std::string name;
    int arity = 0;
    std::function<void(void*, const Json& args, LoadContext&)> call;
};

class TypeInfo {
  public:
    enum class Kind { Bool, Int, Float, Double, String, Enum, Record, Array, Reference, Value };
    TypeInfo(std::string n, Kind k) : name(std::move(n)), kind(k) {}
    virtual ~TypeInfo() = default;
    std::string name;
    Kind kind;

    virtual Json save(const void* p, const SaveContext& ctx) const = 0;
    virtual void load(void* p, const Json& j, LoadContext& ctx) const = 0;

    // Records.
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    const FieldInfo* findField(std::string_view n) const;
    const OperationInfo* findOperation(std::string_view n) const;
    // Arrays.
    const TypeInfo* element = nullptr;
    virtual size_t size(const void*) const { return 0; }
    virtual void* at(void*, size_t) const { return nullptr; }
    // Enums.
    std::vector<std::pair<std::string, int64_t>> values;
    // Can a value of this type hold a reference (directly or inside records and lists)? Such values
    // may have pending fixups pointing into them while a file loads.
    bool holdsReferences = false;
    // The heap storage a value owns (list buffers, also of nested lists), where pending fixups may point.
    virtual void collectStorage(const void*, std::vector<std::pair<const char*, const char*>>&) const {}
    // Components: is `c` an instance of this type (or derived from it)?
    std::function<bool(const Component*)> isInstance;
    std::function<std::unique_ptr<Component>()> create;
};

// ---------------------------------------------------------------------------------------------------------
// Builders used by RV_DESCRIBE / RV_DESCRIBE_ENUM.

template <class T>
const TypeInfo& typeOf();

// Binds the reference fixups queued from `first` on against the live scene (used for operation arguments).
void resolveFixupsNow(LoadContext& ctx, size_t first);

namespace detail {
// A list about to lose or move its elements: fixups into elements that go are dropped, fixups into
// elements that move follow them, so no bind ever writes into freed memory.
void dropFixupsIn(LoadContext& ctx, const std::vector<std::pair<const char*, const char*>>& ranges);
void moveFixups(LoadContext& ctx, const char* oldBegin, const char* oldEnd, const char* newBegin);
}  // namespace detail

template <class T>
struct ArgDecay {
    using type = std::remove_cvref_t<T>;
};

template <class T>
class RecordBuilder {
  public:
    using Type = T;
    explicit RecordBuilder(TypeInfo& info) : info_(info) {}

    // The member may be one of a base's (a component that keeps a plain settings record as a base).
    template <class M, class C>
    void field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = name;
        f.type = &typeOf<M>();
        f.address = [member](void* o) -> void* { return &(static_cast<T*>(o)->*member); };
        add(std::move(f));
    }

    // A computed value: getter (const T&) -> V, setter (T&, const V&). A setter that refuses values returns
    // std::string: empty when it took the value, else what is wrong with it.
    template <class G, class S>
    void property(const char* name, G getter, S setter) {
        using V = std::remove_cvref_t<decltype(getter(std::declval<const T&>()))>;
        const TypeInfo* vt = &typeOf<V>();
        FieldInfo f;
        f.name = name;
        f.type = vt;
        f.get = [getter, vt](const void* o) {
            V v = getter(*static_cast<const T*>(o));
            return vt->save(&v, SaveContext{});
        };
        f.set = [getter, setter, vt](void* o, const Json& j, LoadContext& ctx) {
            V v = getter(*static_cast<const T*>(o));
            size_t errorsBefore = ctx.errors.size();
            vt->load(&v, j, ctx);
            if (ctx.errors.size() != errorsBefore) return;
            if constexpr (std::is_same_v<decltype(setter(std::declval<T&>(), v)), std::string>) {
                if (std::string why = setter(*static_cast<T*>(o), v); !why.empty()) ctx.error(why);
            } else {
                setter(*static_cast<T*>(o), v);
            }
        };
        add(std::move(f));
    }

    template <class B>
    void base() {
        static_assert(std::is_base_of_v<B, T>);
        const TypeInfo& bi = typeOf<B>();
        for (const FieldInfo& bf : bi.fields) {
            FieldInfo f = bf;
            if (bf.address) {
                auto inner = bf.address;
                f.address = [inner](void* o) -> void* { return inner(static_cast<B*>(static_cast<T*>(o))); };
            } else {
                auto g = bf.get;
                auto s = bf.set;
                f.get = [g](const void* o) { return g(static_cast<const B*>(static_cast<const T*>(o))); };
                f.set = [s](void* o, const Json& j, LoadContext& c) {
                    s(static_cast<B*>(static_cast<T*>(o)), j, c);
                };
            }
            add(std::move(f));
        }
        for (const OperationInfo& bo : bi.operations) {
            OperationInfo op = bo;
            auto inner = bo.call;
            op.call = [inner](void* o, const Json& a, LoadContext& c) {
                inner(static_cast<B*>(static_cast<T*>(o)), a, c);
            };
            addOp(std::move(op));
        }
    }

    template <class R, class... A>
    void op(const char* name, R (T::*fn)(A...)) {
        OperationInfo o;
        o.name = name;
        o.arity = sizeof...(A);
        o.call = [fn, name](void* obj, const Json& args, LoadContext& ctx) {
            callWith<R, A...>(static_cast<T*>(obj), fn, args, ctx, name, std::index_sequence_for<A...>{});
        };
        addOp(std::move(o));
    }

  private:
    template <class R, class... A, size_t... I>
    static void callWith(T* obj, R (T::*fn)(A...), const Json& args, LoadContext& ctx, const char* name,
                         std::index_sequence<I...>) {
        if (!args.is_array() || args.size() != sizeof...(A)) {
            ctx.error(std::string("operation ") + name + " takes " + std::to_string(sizeof...(A)) +
                      " argument(s)");
            return;
        }
        std::tuple<typename ArgDecay<A>::type...> values;
        size_t errorsBefore = ctx.errors.size();
        size_t firstFixup = ctx.fixups.size();
        ((typeOf<typename ArgDecay<A>::type>().load(&std::get<I>(values), args[I], ctx)), ...);
        // Object and component arguments are paths: bind them now, against the live scene.
        if (ctx.fixups.size() > firstFixup) resolveFixupsNow(ctx, firstFixup);
        if (ctx.errors.size() != errorsBefore) return;
        (obj->*fn)(std::get<I>(values)...);
    }
    void add(FieldInfo f) {
        for (auto& existing : info_.fields)
            if (existing.name == f.name) {
                existing = std::move(f);
                return;
            }
        info_.fields.push_back(std::move(f));
    }
    void addOp(OperationInfo o) {
        for (auto& existing : info_.operations)
            if (existing.name == o.name) {
                existing = std::move(o);
                return;
            }
        info_.operations.push_back(std::move(o));
    }
    TypeInfo& info_;
};

template <class T>
class EnumBuilder {
  public:
    using Type = T;
    explicit EnumBuilder(TypeInfo& info) : info_(info) {}
    void value(const char* name, T v) { info_.values.emplace_back(name, static_cast<int64_t>(v)); }

  private:
    TypeInfo& info_;
};

#define RV_DESCRIBE(T) inline void rvDescribe(::engine::RecordBuilder<T>& b, T*)
#define RV_FIELD(x) b.field(#x, &std::remove_reference_t<decltype(b)>::Type::x)
#define RV_OP(x) b.op(#x, &std::remove_reference_t<decltype(b)>::Type::x)
#define RV_BASE(B) b.template base<B>()
#define RV_DESCRIBE_ENUM(T) inline void rvDescribeEnum(::engine::EnumBuilder<T>& b, T*)
#define RV_VALUE(x) b.value(#x, std::remove_reference_t<decltype(b)>::Type::x)

// A type's description is built by every source file that names it — a field referring to it, a
// component added, a derived type's base — unless its header says RV_EXTERN_TYPE(ns::T) (at file scope,
// after its RV_DESCRIBE) and one source file of its library says RV_DEFINE_TYPE(ns::T): then that file
// builds it once and the others use it. For the types named in many files; it changes nothing at run time.
#define RV_EXTERN_TYPE(T) extern template const ::engine::TypeInfo& ::engine::typeOf<T>();
#define RV_DEFINE_TYPE(T) template const ::engine::TypeInfo& ::engine::typeOf<T>();

// ---------------------------------------------------------------------------------------------------------
// Type infos for the kinds of values fields may hold.

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStdArray : std::false_type {};
template <class T, size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

const TypeInfo& boolType();
const TypeInfo& intType();
const TypeInfo& int64Type();
const TypeInfo& floatType();
const TypeInfo& doubleType();
const TypeInfo& stringType();
const TypeInfo& vector2Type();
const TypeInfo& vector3Type();
const TypeInfo& vector4Type();
const TypeInfo& quaternionType();
const TypeInfo& colorType();
const TypeInfo& rectType();
const TypeInfo& curveType();
const TypeInfo& keyframeType();
const TypeInfo& objectRefType();
const TypeInfo& transformRefType();
const TypeInfo& jsonType();
// A reference to a component of type `target` (resolved by type on the referenced object).
void loadComponentRef(void** slot, const Json& j, LoadContext& ctx, const TypeInfo& target);
Json saveComponentRef(const Component* c, const SaveContext& ctx);

template <class E>
class EnumTypeInfo final : public TypeInfo {
  public:
    EnumTypeInfo() : TypeInfo("enum", Kind::Enum) {
        EnumBuilder<E> b(*this);
        rvDescribeEnum(b, static_cast<E*>(nullptr));
    }
    Json save(const void* p, const SaveContext&) const override {
        auto v = static_cast<int64_t>(*static_cast<const E*>(p));
        for (auto& [n, x] : values)
            if (x == v) return n;
        return v;
    }
    void load(void* p, const Json& j, LoadContext& ctx) const override {
        if (j.is_string()) {
            const std::string want = j.get<std::string>();
            for (auto& [n, x] : values)
                if (n == want) {
                    *static_cast<E*>(p) = static_cast<E>(x);
                    return;
                }
            for (auto& [n, x] : values)  // then without regard to case ("t" for the key T)
                if (n.size() == want.size() &&
                    std::equal(n.begin(), n.end(), want.begin(), [](char a, char c) {
                        return std::tolower(static_cast<unsigned char>(a)) ==
                               std::tolower(static_cast<unsigned char>(c));
                    })) {
                    *static_cast<E*>(p) = static_cast<E>(x);
                    return;
                }
            std::string names;
            for (auto& [n, x] : values) names += (names.empty() ? "" : ", ") + n;
            ctx.error("unknown value \"" + j.get<std::string>() + "\" (expected one of: " + names + ")");
        } else if (j.is_number_integer()) {
            auto v = j.get<int64_t>();
            for (auto& [n, x] : values)
                if (x == v) {
                    *static_cast<E*>(p) = static_cast<E>(x);
                    return;
                }
            ctx.error("enum value " + std::to_string(v) + " out of range");
        } else {
            ctx.error("expected an enum name, got " + std::string(j.type_name()));
        }
    }
};

template <class T>
class RecordTypeInfo final : public TypeInfo {
  public:
    RecordTypeInfo() : TypeInfo("record", Kind::Record) {
        RecordBuilder<T> b(*this);
        rvDescribe(b, static_cast<T*>(nullptr));
        for (const FieldInfo& f : fields)
            holdsReferences = holdsReferences || (!f.isProperty() && f.type->holdsReferences);
        if constexpr (std::is_base_of_v<Component, T>) {
            isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
                create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        }
    }
    Json save(const void* p, const SaveContext& ctx) const override;
    void load(void* p, const Json& j, LoadContext& ctx) const override;
    void collectStorage(const void* p, std::vector<std::pair<const char*, const char*>>& out) const override {
        for (const FieldInfo& f : fields)
            if (!f.isProperty() && f.type->holdsReferences)
                f.type->collectStorage(f.address(const_cast<void*>(p)), out);
    }
};

Json saveRecord(const TypeInfo& t, const void* p, const SaveContext& ctx);
void loadRecord(const TypeInfo& t, void* p, const Json& j, LoadContext& ctx);

template <class T>
Json RecordTypeInfo<T>::save(const void* p, const SaveContext& ctx) const {
    return saveRecord(*this, p, ctx);
}
template <class T>
void RecordTypeInfo<T>::load(void* p, const Json& j, LoadContext& ctx) const {
    loadRecord(*this, p, j, ctx);
}

template <class V>
class VectorTypeInfo final : public TypeInfo {
  public:
    using E = typename V::value_type;
    VectorTypeInfo() : TypeInfo("array", Kind::Array) {
        element = &typeOf<E>();
        holdsReferences = element->holdsReferences;
    }
    Json save(const void* p, const SaveContext& ctx) const override {
        Json out = Json::array();
        for (const E& e : *static_cast<const V*>(p)) out.push_back(element->save(&e, ctx));
        return out;
    }
    void load(void* p, const Json& j, LoadContext& ctx) const override {
        if (!j.is_array()) {
            ctx.error("expected an array, got " + std::string(j.type_name()));
            return;
        }
        V& v = *static_cast<V*>(p);
        if (holdsReferences && !ctx.fixups.empty() && !v.empty()) resizeWithFixups(v, j.size(), ctx);
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.fieldStack.push_back("[" + std::to_string(i) + "]");
            element->load(&v[i], j[i], ctx);
            ctx.fieldStack.pop_back();
        }
    }
    size_t size(const void* p) const override { return static_cast<const V*>(p)->size(); }
    void* at(void* p, size_t i) const override { return &(*static_cast<V*>(p))[i]; }
    void collectStorage(const void* p, std::vector<std::pair<const char*, const char*>>& out) const override {
        const V& v = *static_cast<const V*>(p);
        if (v.empty()) return;
        out.emplace_back(reinterpret_cast<const char*>(v.data()),
                         reinterpret_cast<const char*>(v.data() + v.size()));
        for (const E& e : v) element->collectStorage(&e, out);
    }

  private:
    void resizeWithFixups(V& v, size_t n, LoadContext& ctx) const {
        std::vector<std::pair<const char*, const char*>> gone;
        // Elements move on reallocation; their own buffers move with them unless moving may throw.
        size_t kept = std::is_nothrow_move_constructible_v<E> ? std::min(n, v.size()) : 0;
        for (size_t i = kept; i < v.size(); ++i) {
            gone.emplace_back(reinterpret_cast<const char*>(&v[i]), reinterpret_cast<const char*>(&v[i] + 1));
            element->collectStorage(&v[i], gone);
        }
        if (!gone.empty()) detail::dropFixupsIn(ctx, gone);
        const char* oldBegin = reinterpret_cast<const char*>(v.data());
        const char* oldEnd = reinterpret_cast<const char*>(v.data() + kept);
        v.resize(n);
        if (kept > 0 && reinterpret_cast<const char*>(v.data()) != oldBegin)
            detail::moveFixups(ctx, oldBegin, oldEnd, reinterpret_cast<const char*>(v.data()));
    }
};

template <class A>
class StdArrayTypeInfo final : public TypeInfo {
  public:
    using E = typename A::value_type;
    StdArrayTypeInfo() : TypeInfo("array", Kind::Array) {
        element = &typeOf<E>();
        holdsReferences = element->holdsReferences;
    }
    Json save(const void* p, const SaveContext& ctx) const override {
        Json out = Json::array();
        for (const E& e : *static_cast<const A*>(p)) out.push_back(element->save(&e, ctx));
        return out;
    }
    void load(void* p, const Json& j, LoadContext& ctx) const override {
        A& a = *static_cast<A*>(p);
        if (!j.is_array() || j.size() > a.size()) {
            ctx.error("expected an array of at most " + std::to_string(a.size()) + " values");
            return;
        }
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.fieldStack.push_back("[" + std::to_string(i) + "]");
            element->load(&a[i], j[i], ctx);
            ctx.fieldStack.pop_back();
        }
    }
    size_t size(const void* p) const override { return static_cast<const A*>(p)->size(); }
    void* at(void* p, size_t i) const override { return &(*static_cast<A*>(p))[i]; }
    void collectStorage(const void* p, std::vector<std::pair<const char*, const char*>>& out) const override {
        for (const E& e : *static_cast<const A*>(p)) element->collectStorage(&e, out);
    }
};

template <class C>
class ComponentRefTypeInfo final : public TypeInfo {
  public:
    ComponentRefTypeInfo() : TypeInfo("reference", Kind::Reference) { holdsReferences = true; }
    Json save(const void* p, const SaveContext& ctx) const override {
        return saveComponentRef(*static_cast<C* const*>(p), ctx);
    }
    void load(void* p, const Json& j, LoadContext& ctx) const override {
        loadComponentRef(reinterpret_cast<void**>(p), j, ctx, typeOf<C>());
    }
};

}  // namespace detail

template <class T>
const TypeInfo& typeOf() {
    using namespace detail;
    if constexpr (std::is_same_v<T, bool>)
        return boolType();
    else if constexpr (std::is_same_v<T, int>)
        return intType();
    else if constexpr (std::is_same_v<T, int64_t>)
        return int64Type();
    else if constexpr (std::is_same_v<T, float>)
        return floatType();
    else if constexpr (std::is_same_v<T, double>)
        return doubleType();
    else if constexpr (std::is_same_v<T, std::string>)
        return stringType();
    else if constexpr (std::is_same_v<T, Vector2>)
        return vector2Type();
    else if constexpr (std::is_same_v<T, Vector3>)
        return vector3Type();
    else if constexpr (std::is_same_v<T, Vector4>)
        return vector4Type();
    else if constexpr (std::is_same_v<T, Quaternion>)
        return quaternionType();
    else if constexpr (std::is_same_v<T, Color>)
        return colorType();
    else if constexpr (std::is_same_v<T, Rect>)
        return rectType();
    else if constexpr (std::is_same_v<T, AnimationCurve>)
        return curveType();
    else if constexpr (std::is_same_v<T, Keyframe>)
        return keyframeType();
    else if constexpr (std::is_same_v<T, Json>)
        return jsonType();
    else if constexpr (std::is_same_v<T, GameObject*>)
        return objectRefType();
    else if constexpr (std::is_same_v<T, Transform*>)
        return transformRefType();
    else if constexpr (std::is_pointer_v<T>) {
        using C = std::remove_pointer_t<T>;
        static_assert(std::is_base_of_v<Component, C>, "pointer fields must reference objects or components");
        static ComponentRefTypeInfo<C> info;
        return info;
    } else if constexpr (std::is_enum_v<T>) {
        static EnumTypeInfo<T> info;
        return info;
    } else if constexpr (IsVector<T>::value) {
        static VectorTypeInfo<T> info;
        return info;
    } else if constexpr (IsStdArray<T>::value) {
        static StdArrayTypeInfo<T> info;
        return info;
    } else {
        static RecordTypeInfo<T> info;
        return info;
    }
}

// Walks a field path such as "_vehicleTorque.gearsArray[2].keys[0].value" from a record.
// Returns false (with an error in ctx) when a step does not exist.
class FieldPath {
  public:
    struct Step {
        std::string field;  // empty for an index step
        size_t index = 0;
    };
    static bool parse(std::string_view text, std::vector<Step>& steps, std::string& error);
    static bool read(const TypeInfo& type, const void* object, const std::vector<Step>& steps, Json& out,
                     std::string& error);
    static bool write(const TypeInfo& type, void* object, const std::vector<Step>& steps, const Json& value,
                      LoadContext& ctx);
};

}  // namespace engine
