#pragma once

#include <string>

namespace ym {

// A persistent store of text values by key. Writes are kept in memory until Flush, which makes them
// durable.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    // The value under key, or `fallback` when there is none.
    virtual std::string GetString(const std::string& key, const std::string& fallback = "") const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    // Writes the contents to persistent storage; false (with the old content kept whole) on failure.
    virtual bool Flush() = 0;
};

}  // namespace ym
