#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

namespace ym {

// A multicast callback. Handlers run in subscription order. A member handler is bound to its owner
// object and lapses when the owner is destroyed; it is named by (owner, method) so that it can be
// removed again, as the game's handlers (`OnRailcarStopMove` and the like) require.
// Handlers added while the delegate is being invoked run from the next invocation on; handlers
// removed while it is being invoked are not called any more.
template <class... Args>
class Delegate {
public:
    using Function = std::function<void(Args...)>;

    template <auto Method, class C>
    void Add(C* owner) {
        const ObjectId id = static_cast<const Object*>(owner)->id();
        Entry entry{id, Tag<Method>(), 0, [id](Args... args) {
                        if (auto* target = static_cast<C*>(Object::Resolve(id))) (target->*Method)(args...);
                    }};
        Push(std::move(entry));
    }

    template <auto Method, class C>
    void Remove(C* owner) {
        const ObjectId id = static_cast<const Object*>(owner)->id();
        for (auto* list : {&m_Entries, &m_Added}) {
            for (Entry& e : *list) {
                if (e.alive && e.owner == id && e.method == Tag<Method>()) {
                    e.alive = false;
                    Compact();
                    return;
                }
            }
        }
    }

    template <auto Method, class C>
    bool Contains(C* owner) const {
        const ObjectId id = static_cast<const Object*>(owner)->id();
        for (auto* list : {&m_Entries, &m_Added})
            for (const Entry& e : *list)
                if (e.alive && e.owner == id && e.method == Tag<Method>()) return true;
        return false;
    }

    // Subscribes a free callable; the token removes it again.
    uint32_t Add(Function fn) {
        const uint32_t token = ++m_NextToken;
        Push(Entry{{}, nullptr, token, std::move(fn)});
        return token;
    }

    void Remove(uint32_t token) {
        for (auto* list : {&m_Entries, &m_Added}) {
            for (Entry& e : *list) {
                if (e.alive && e.token == token) {
                    e.alive = false;
                    Compact();
                    return;
                }
            }
        }
    }

    // True when at least one handler would run.
    bool HasSubscribers() const {
        for (auto* list : {&m_Entries, &m_Added})
            for (const Entry& e : *list)
                if (e.IsLive()) return true;
        return false;
    }

    std::size_t size() const {
        std::size_t n = 0;
        for (auto* list : {&m_Entries, &m_Added})
            for (const Entry& e : *list) n += e.IsLive() ? 1 : 0;
        return n;
    }

    void Clear() {
        for (Entry& e : m_Entries) e.alive = false;
        m_Added.clear();
        Compact();
    }

    void Invoke(Args... args) {
        ++m_Depth;
        const std::size_t count = m_Entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (m_Entries[i].IsLive()) m_Entries[i].fn(args...);
        }
        --m_Depth;
        Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Entry {
        ObjectId owner;
        const void* method = nullptr;
        uint32_t token = 0;
        Function fn;
        bool alive = true;

        bool IsLive() const { return alive && (!owner || Object::Resolve(owner) != nullptr); }
    };

    template <auto Method>
    static const void* Tag() {
        static char tag = 0;  // not const, so no constant merging can fold two tags
        return &tag;
    }

    void Push(Entry entry) {
        // Never grow the list that an invocation is walking.
        (m_Depth > 0 ? m_Added : m_Entries).push_back(std::move(entry));
    }

    void Compact() {
        if (m_Depth > 0) return;
        std::erase_if(m_Entries, [](const Entry& e) { return !e.IsLive(); });
        for (Entry& e : m_Added)
            if (e.IsLive()) m_Entries.push_back(std::move(e));
        m_Added.clear();
    }

    std::vector<Entry> m_Entries;
    std::vector<Entry> m_Added;
    uint32_t m_NextToken = 0;
    int m_Depth = 0;
};

}  // namespace ym
