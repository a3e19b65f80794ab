#include "platform/core/ComponentIndex.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Component.h"

namespace ym {

void ComponentIndex::Add(Component* c, std::type_index type) {
    auto [it, inserted] = m_GroupOf.try_emplace(type, m_Groups.size());
    if (inserted) m_Groups.push_back(Group{type, {}});
    // Serials grow with creation, so appending keeps each group in creation order.
    m_Groups[it->second].items.push_back(c);
    ++m_Count;
}

void ComponentIndex::Remove(Component* c) {
    auto it = m_GroupOf.find(std::type_index(typeid(*c)));
    if (it == m_GroupOf.end()) return;
    auto& items = m_Groups[it->second].items;
    auto pos = std::lower_bound(items.begin(), items.end(), c->creationSerial(),
                                [](const Component* a, uint64_t serial) { return a->creationSerial() < serial; });
    if (pos != items.end() && *pos == c) {
        items.erase(pos);
        --m_Count;
    }
}

void ComponentIndex::Collect(std::type_index query, Matcher matches, std::vector<Component*>& out) const {
    auto& known = m_Matches[query];
    if (known.size() < m_Groups.size()) known.resize(m_Groups.size(), Match::Unknown);
    m_Hits.clear();
    for (std::size_t g = 0; g < m_Groups.size(); ++g) {
        const auto& items = m_Groups[g].items;
        if (items.empty()) continue;
        if (known[g] == Match::Unknown) known[g] = matches(items.front()) ? Match::Yes : Match::No;
        if (known[g] == Match::Yes) m_Hits.push_back(g);
    }
    const std::size_t first = out.size();
    for (std::size_t g : m_Hits) out.insert(out.end(), m_Groups[g].items.begin(), m_Groups[g].items.end());
    if (m_Hits.size() > 1) {
        std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                  [](const Component* a, const Component* b) { return a->creationSerial() < b->creationSerial(); });
    }
}

}  // namespace ym
