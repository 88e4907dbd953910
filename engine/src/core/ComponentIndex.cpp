/*
 * Keeps a list of components for each type that has been asked for, so repeated queries need no
 * search. of() builds a list on first request, add() extends the matching ones, and compact()
 * drops destroyed components.
 */
#include "engine/core/ComponentIndex.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {

const std::vector<ComponentIndex::List*>& ComponentIndex::listsFor(const Component* c) {
    // Routes are cached by concrete class, so match must give the same answer for all objects of a
    // class.
    std::type_index concrete(typeid(*c));
    auto it = routes_.find(concrete);
    if (it != routes_.end()) return it->second;
    std::vector<List*> lists;
    for (auto& [type, list] : lists_)
        if (list->match(c)) lists.push_back(list.get());
    return routes_.emplace(concrete, std::move(lists)).first->second;
}

void ComponentIndex::add(Component* c) {
    all_.push_back(c);
    if (lists_.empty()) return;
    for (List* list : listsFor(c)) list->items.push_back(c);
}

const std::vector<Component*>& ComponentIndex::of(std::type_index type, Match match) {
    auto it = lists_.find(type);
    if (it != lists_.end()) return it->second->items;
    auto list = std::make_unique<List>();
    list->match = match;
    for (Component* c : all_)
        if (!c->isDestroyed() && match(c)) list->items.push_back(c);
    // Cached routes do not know the new list.
    routes_.clear();
    return lists_.emplace(type, std::move(list)).first->second->items;
}

void ComponentIndex::compact() {
    auto gone = [](const Component* c) { return c->isDestroyed(); };
    std::erase_if(all_, gone);
    for (auto& [type, list] : lists_) std::erase_if(list->items, gone);
}

}  // namespace engine
