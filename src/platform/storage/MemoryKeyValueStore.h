#pragma once

#include <map>

#include "platform/storage/KeyValueStore.h"

namespace ym {

// A store that lives in memory only; counts its flushes so tests can check when saves happen.
class MemoryKeyValueStore : public KeyValueStore {
public:
    std::string GetString(const std::string& key, const std::string& fallback = "") const override {
        auto it = m_Values.find(key);
        return it == m_Values.end() ? fallback : it->second;
    }
    void SetString(const std::string& key, const std::string& value) override { m_Values[key] = value; }
    bool HasKey(const std::string& key) const override { return m_Values.count(key) != 0; }
    void DeleteKey(const std::string& key) override { m_Values.erase(key); }
    bool Flush() override {
        ++m_FlushCount;
        m_Flushed = m_Values;
        return true;
    }

    int flushCount() const { return m_FlushCount; }
    // What the last flush made durable.
    const std::map<std::string, std::string>& flushed() const { return m_Flushed; }

private:
    std::map<std::string, std::string> m_Values;
    std::map<std::string, std::string> m_Flushed;
    int m_FlushCount = 0;
};

}  // namespace ym
