#pragma once

#include <cstddef>
#include <deque>
#include <vector>

namespace ym {

// Scratch lists for a path that hooks may enter again (an OnCreate that spawns a template, an OnDestroy
// that switches an object on): each level of nesting borrows a list of its own, and every list keeps
// its capacity for the next time, so that the path allocates only while it grows to new sizes.
template <class T>
class BufferStack {
public:
    // A borrowed list, empty when taken and emptied when given back.
    class Lease {
    public:
        explicit Lease(BufferStack& stack) : m_Stack(stack), m_List(stack.Take()) {}
        ~Lease() {
            m_List.clear();
            --m_Stack.m_Depth;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        std::vector<T>& operator*() const { return m_List; }
        std::vector<T>* operator->() const { return &m_List; }

    private:
        BufferStack& m_Stack;
        std::vector<T>& m_List;
    };

private:
    std::vector<T>& Take() {
        if (m_Depth == m_Lists.size()) m_Lists.emplace_back();
        return m_Lists[m_Depth++];
    }

    // A deque, so that the lists lent out stay where they are when a deeper level adds one.
    std::deque<std::vector<T>> m_Lists;
    std::size_t m_Depth = 0;
};

}  // namespace ym
