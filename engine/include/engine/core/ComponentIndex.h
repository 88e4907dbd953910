// Components listed by type, in the order they joined, so that finding every component of a type costs
// what the find returns instead of a pass over the whole scene. The list for a type is made the first
// time that type is asked for and is then kept in step as components join; destroyed components leave
// every list on compact(). A type asked for may be a base class: its list holds every component that
// converts to it.
#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

class ComponentIndex {
  public:
    using Match = bool (*)(const Component*);

    void add(Component* c);
    // Every component that joined, destroyed ones included until compact().
    const std::vector<Component*>& all() const { return all_; }
    size_t size() const { return all_.size(); }
    Component* operator[](size_t i) const { return all_[i]; }

    // The components `match` accepts, in joining order; `type` identifies the query.
    const std::vector<Component*>& of(std::type_index type, Match match);
    template <class T>
    const std::vector<Component*>& of() {
        return of(typeid(T), [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
    }

    // Drops destroyed components from every list.
    void compact();

  private:
    struct List {
        Match match;
        std::vector<Component*> items;
    };
    const std::vector<List*>& listsFor(const Component* c);

    std::vector<Component*> all_;
    std::unordered_map<std::type_index, std::unique_ptr<List>> lists_;
    // For each concrete component type seen, the lists its components go to. Forgotten whenever a new
    // list appears, and worked out again on the next component of that type.
    std::unordered_map<std::type_index, std::vector<List*>> routes_;
};

}  // namespace engine
