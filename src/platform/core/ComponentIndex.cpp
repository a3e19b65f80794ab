/*
 * Answers component queries by testing one sample of each concrete type, remembering the verdict,
 * and merging the groups that match. The lifecycle adds a component after setting its serial and
 * removes it before zeroing it, since both the search and the merge rely on serials. Groups stay
 * even when emptied, so a group's position also indexes the remembered verdicts.
 */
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
    // Looks up the dynamic type, so this must run before the component's destructor begins.
    auto it = m_GroupOf.find(std::type_index(typeid(*c)));
    if (it == m_GroupOf.end()) return;
    auto& items = m_Groups[it->second].items;
    auto pos =
        std::lower_bound(items.begin(), items.end(), c->creationSerial(),
                         [](const Component* a, uint64_t serial) { return a->creationSerial() < serial; });
    // A component already removed fails this check, which keeps the count right.
    if (pos != items.end() && *pos == c) {
        items.erase(pos);
        --m_Count;
    }
}

void ComponentIndex::Collect(std::type_index query, Matcher matches, std::vector<Component*>& out) const {
    ++m_Queries;
    auto& known = m_Matches[query];
    if (known.size() < m_Groups.size()) known.resize(m_Groups.size(), Match::Unknown);
    m_Hits.clear();
    for (std::size_t g = 0; g < m_Groups.size(); ++g) {
        const auto& items = m_Groups[g].items;
        // An empty group has no sample to test, so an unknown verdict stays unknown until a later
        // query.
        if (items.empty()) continue;
        if (known[g] == Match::Unknown) known[g] = matches(items.front()) ? Match::Yes : Match::No;
        if (known[g] == Match::Yes) m_Hits.push_back(g);
    }
    if (m_Hits.size() == 1) {
        const auto& items = m_Groups[m_Hits.front()].items;
        out.insert(out.end(), items.begin(), items.end());
        return;
    }
    // Each group is in creation order already: merge them rather than sort.
    m_Heads.assign(m_Hits.size(), 0);
    // Takes the lowest head serial each round: groups {2, 7} and {4} give 2, 4, 7. With no hits,
    // the first round ends it.
    for (;;) {
        std::size_t best = m_Hits.size();
        uint64_t bestSerial = UINT64_MAX;
        for (std::size_t h = 0; h < m_Hits.size(); ++h) {
            const auto& items = m_Groups[m_Hits[h]].items;
            if (m_Heads[h] < items.size() && items[m_Heads[h]]->creationSerial() < bestSerial) {
                bestSerial = items[m_Heads[h]]->creationSerial();
                best = h;
            }
        }
        if (best == m_Hits.size()) break;
        out.push_back(m_Groups[m_Hits[best]].items[m_Heads[best]++]);
    }
}

}  // namespace ym
