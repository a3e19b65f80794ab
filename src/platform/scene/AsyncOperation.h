#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ym {

// The state of an asynchronous scene load. It completes in a later frame than the one that asked.
class AsyncOperation {
public:
    bool isDone() const { return m_Done; }
    float progress() const { return m_Done ? 1.0f : 0.0f; }
    // Set when the load could not be carried out (no scene of that name, or its builder failed).
    bool failed() const { return !m_Error.empty(); }
    const std::string& error() const { return m_Error; }

    // Runs when the operation completes; at once when it has already completed.
    void OnCompleted(std::function<void(AsyncOperation&)> callback) {
        if (m_Done) {
            callback(*this);
        } else {
            m_Callbacks.push_back(std::move(callback));
        }
    }

    void Complete(std::string error = {}) {
        m_Error = std::move(error);
        m_Done = true;
        auto callbacks = std::move(m_Callbacks);
        m_Callbacks.clear();
        for (auto& cb : callbacks) cb(*this);
    }

private:
    bool m_Done = false;
    std::string m_Error;
    std::vector<std::function<void(AsyncOperation&)>> m_Callbacks;
};

}  // namespace ym
