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
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"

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
// A field or operation of the same name replaces the one already listed (a derived type's own wins over
// its base's).
void addField(TypeInfo& info, FieldInfo f);
void addPlainField(TypeInfo& info, const char* name, const TypeInfo& type, void* (*address)(void*));
void addOperation(TypeInfo& info, OperationInfo o);
// Lists a base's fields and operations on a derived type; toBase turns a pointer to the derived object
// into one to its base part.
void inheritFields(TypeInfo& info, const TypeInfo& base, void* (*toBase)(void*));

template <class P>
struct MemberPointer;
template <class M, class C>
struct MemberPointer<M C::*> {
    using Value = M;
    using Owner = C;
};
template <class T, auto Member>
void* memberAddress(void* o) {
    return &(static_cast<T*>(o)->*Member);
}

// A list about to lose or move its elements: fixups into elements that go are dropped, fixups into
// elements that move follow them, so no bind ever writes into freed memory.
void dropFixupsIn(LoadContext& ctx, const std::vector<std::pair<const char*, const char*>>& ranges);
void moveFixups(LoadContext& ctx, const char* oldBegin, const char* oldEnd, const char* newBegin);
}  // namespace detail

template <class T>
struct ArgDecay {
    using type = std::remove_cvref_t<T>;
};

namespace detail {
// An operation: `call` runs with args already checked to be an array of `arity` values.
void addOperation(TypeInfo& info, const char* name, int arity,
                  std::function<void(void* obj, const Json& args, LoadContext& ctx)> call);
const Json& argument(const Json& args, size_t i);

template <class F>
struct MemberFunction;
template <class R, class C, class... A>
struct MemberFunction<R (C::*)(A...)> {
    using Owner = C;
    static constexpr int arity = sizeof...(A);
    static void invoke(C* obj, R (C::*fn)(A...), const Json& args, LoadContext& ctx) {
        invokeWith(obj, fn, args, ctx, std::index_sequence_for<A...>{});
    }
    template <size_t... I>
    static void invokeWith(C* obj, R (C::*fn)(A...), const Json& args, LoadContext& ctx,
                           std::index_sequence<I...>) {
        std::tuple<typename ArgDecay<A>::type...> values;
        size_t errorsBefore = ctx.errors.size();
        size_t firstFixup = ctx.fixups.size();
        ((typeOf<typename ArgDecay<A>::type>().load(&std::get<I>(values), argument(args, I), ctx)), ...);
        // Object and component arguments are paths: bind them now, against the live scene.
        if (ctx.fixups.size() > firstFixup) resolveFixupsNow(ctx, firstFixup);
        if (ctx.errors.size() != errorsBefore) return;
        (obj->*fn)(std::get<I>(values)...);
    }
};
}  // namespace detail

template <class T>
class RecordBuilder {
  public:
    using Type = T;
    explicit RecordBuilder(TypeInfo& info) : info_(info) {}

    // The member may be one of a base's (a component that keeps a plain settings record as a base). The
    // member is a template argument so that its address is a plain function: a lambda per field would be
    // a std::function implementation per field, in every file that builds the type's description.
    template <auto Member>
    void field(const char* name) {
        using M = typename detail::MemberPointer<decltype(Member)>::Value;
        static_assert(std::is_base_of_v<typename detail::MemberPointer<decltype(Member)>::Owner, T>);
        detail::addPlainField(info_, name, typeOf<M>(), &detail::memberAddress<T, Member>);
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
        detail::inheritFields(info_, typeOf<B>(),
                              [](void* o) -> void* { return static_cast<B*>(static_cast<T*>(o)); });
    }

    // The function is a template argument for the same reason as a field's member: the call is a plain
    // function, and the check of the argument count is shared.
    template <auto Fn>
    void op(const char* name) {
        using F = detail::MemberFunction<decltype(Fn)>;
        static_assert(std::is_same_v<typename F::Owner, T>);
        detail::addOperation(info_, name, F::arity, &callWith<Fn>);
    }
    // For a function chosen at run time (an operation per catalogue entry).
    template <class R, class... A>
    void op(const char* name, R (T::*fn)(A...)) {
        detail::addOperation(info_, name, sizeof...(A), [fn](void* obj, const Json& args, LoadContext& ctx) {
            detail::MemberFunction<R (T::*)(A...)>::invoke(static_cast<T*>(obj), fn, args, ctx);
        });
    }

  private:
    template <auto Fn>
    static void callWith(void* obj, const Json& args, LoadContext& ctx) {
        detail::MemberFunction<decltype(Fn)>::invoke(static_cast<T*>(obj), Fn, args, ctx);
    }
    void add(FieldInfo f) { detail::addField(info_, std::move(f)); }
    void addOp(OperationInfo o) { detail::addOperation(info_, std::move(o)); }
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
#define RV_FIELD(x) b.template field<&std::remove_reference_t<decltype(b)>::Type::x>(#x)
#define RV_OP(x) b.template op<&std::remove_reference_t<decltype(b)>::Type::x>(#x)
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

// Enums: the names and values come from RV_DESCRIBE_ENUM, reading and writing them from JSON is shared.
class EnumTypeBase : public TypeInfo {
  public:
    EnumTypeBase() : TypeInfo("enum", Kind::Enum) {}
    Json save(const void* p, const SaveContext& ctx) const override;
    void load(void* p, const Json& j, LoadContext& ctx) const override;

  protected:
    virtual int64_t get(const void* p) const = 0;
    virtual void set(void* p, int64_t v) const = 0;
};

template <class E>
class EnumTypeInfo final : public EnumTypeBase {
  public:
    EnumTypeInfo() {
        EnumBuilder<E> b(*this);
        rvDescribeEnum(b, static_cast<E*>(nullptr));
    }

  protected:
    int64_t get(const void* p) const override { return static_cast<int64_t>(*static_cast<const E*>(p)); }
    void set(void* p, int64_t v) const override { *static_cast<E*>(p) = static_cast<E>(v); }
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
            // Plain functions: every std::function holding one shares a single implementation.
            isInstance = +[](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
                create = +[]() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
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

// Lists (std::vector, which a file resizes, and std::array, which it fills up to its length): the
// elements are reached through size() and at(), and everything else is shared.
class ListTypeBase : public TypeInfo {
  public:
    ListTypeBase(const TypeInfo& elementType, size_t elementSize, bool growable, bool nothrowMove)
        : TypeInfo("array", Kind::Array),
          elementSize_(elementSize),
          growable_(growable),
          nothrowMove_(nothrowMove) {
        element = &elementType;
        holdsReferences = element->holdsReferences;
    }
    Json save(const void* p, const SaveContext& ctx) const override;
    void load(void* p, const Json& j, LoadContext& ctx) const override;
    void collectStorage(const void* p, std::vector<std::pair<const char*, const char*>>& out) const override;

  protected:
    virtual void resize(void*, size_t) const {}

  private:
    void resizeWithFixups(void* p, size_t n, LoadContext& ctx) const;
    size_t elementSize_;
    bool growable_;
    bool nothrowMove_;  // elements' own buffers move with them on reallocation
};

template <class V>
class VectorTypeInfo final : public ListTypeBase {
  public:
    using E = typename V::value_type;
    VectorTypeInfo() : ListTypeBase(typeOf<E>(), sizeof(E), true, std::is_nothrow_move_constructible_v<E>) {}
    size_t size(const void* p) const override { return static_cast<const V*>(p)->size(); }
    void* at(void* p, size_t i) const override { return static_cast<V*>(p)->data() + i; }

  protected:
    void resize(void* p, size_t n) const override { static_cast<V*>(p)->resize(n); }
};

template <class A>
class StdArrayTypeInfo final : public ListTypeBase {
  public:
    using E = typename A::value_type;
    StdArrayTypeInfo() : ListTypeBase(typeOf<E>(), sizeof(E), false, false) {}
    size_t size(const void*) const override { return std::tuple_size_v<A>; }
    void* at(void* p, size_t i) const override { return static_cast<A*>(p)->data() + i; }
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
