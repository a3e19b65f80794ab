#pragma once

#include <cstdint>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace ym {

class Component;

// Every live component, grouped by its concrete type, each group in creation order. A query for a
// type T visits the groups whose type derives from T (worked out once per pair) and merges them by
// creation order, so lookups by base type (all `RefreshableUI` widgets) cost as little as exact ones.
class ComponentIndex {
public:
    void Add(Component* c, std::type_index type);
    void Remove(Component* c);

    // Appends the matching components to `out` in creation order. `matches` tells whether a
    // component of some concrete type is a T (a dynamic_cast, asked once per concrete type).
    using Matcher = bool (*)(Component*);
    void Collect(std::type_index query, Matcher matches, std::vector<Component*>& out) const;

    std::size_t size() const { return m_Count; }
    // Queries answered so far: the tests of per-frame paths count the lookups they make.
    uint64_t queries() const { return m_Queries; }

private:
    struct Group {
        std::type_index type;
        std::vector<Component*> items;
    };
    enum class Match : uint8_t { Unknown, Yes, No };

    std::vector<Group> m_Groups;
    std::unordered_map<std::type_index, std::size_t> m_GroupOf;
    mutable std::unordered_map<std::type_index, std::vector<Match>> m_Matches;
    mutable std::vector<std::size_t> m_Hits;
    mutable std::vector<std::size_t> m_Heads;
    std::size_t m_Count = 0;
    mutable uint64_t m_Queries = 0;
};

}  // namespace ym
