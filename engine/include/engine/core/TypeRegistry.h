// Component types by name (for scene files, --watch and --set) and static records ("static:Time.timeScale").
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Reflect.h"

namespace engine {

// Keeps two separate name tables: one from a name to a component's type description, the other
// from a name to a type description paired with a live object's address. Both maps compare with
// std::less<>, so a string_view can be looked up without building a std::string.
class TypeRegistry {
  public:
    template <class T>
    void registerComponent(const std::string& name) {
        // The name goes into the TypeInfo that typeOf<T>() refers to, not into a copy.
        TypeInfo& info = const_cast<TypeInfo&>(typeOf<T>());
        info.name = name;
        components_[name] = &info;
    }
    const TypeInfo* component(std::string_view name) const;
    const std::map<std::string, const TypeInfo*, std::less<>>& components() const { return components_; }

    struct Static {
        const TypeInfo* type;
        void* instance;
    };
    template <class T>
    void registerStatic(const std::string& name, T* instance) {
        // Only the address is kept, so the object must outlive its entry.
        statics_[name] = Static{&typeOf<T>(), instance};
    }
    const Static* findStatic(std::string_view name) const;

  private:
    std::map<std::string, const TypeInfo*, std::less<>> components_;
    std::map<std::string, Static, std::less<>> statics_;
};

}  // namespace engine
