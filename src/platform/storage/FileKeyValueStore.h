#pragma once

#include <filesystem>
#include <functional>
#include <map>

#include "platform/storage/KeyValueStore.h"

namespace ym {

// A key-value store kept in one file: a JSON object whose members are text values. Reads happen once,
// at construction; changes stay in memory until Flush, which replaces the file atomically (a temporary
// file beside it, synced, renamed over it, then the folder synced), so that a crash at any moment leaves
// either the old file or the new one, whole.
class FileKeyValueStore : public KeyValueStore {
public:
    // The points between the stages of a flush, where a test may cut it short as a crash would.
    enum class FlushStage {
        TempCreated = 0,  // the temporary file exists, empty
        HalfWritten = 1,  // half of the content is in the temporary file
        Written = 2,      // all of it, not yet synced
        Synced = 3,       // synced to disk, not yet renamed
        Renamed = 4,      // renamed over the target, folder not yet synced
    };
    // Called at each stage; returning false stops the flush right there, leaving the files as they are
    // (as a crash would), and Flush returns false.
    using FlushHook = std::function<bool(FlushStage)>;

    // Reads `file`. A missing file is an empty store. A file that cannot be read as a store (not JSON,
    // not an object, a member that is not text) is logged as a warning and moved aside to
    // "<name>.unreadable-<n>" (never over an earlier one), and the store starts empty.
    explicit FileKeyValueStore(std::filesystem::path file);

    std::string GetString(const std::string& key, const std::string& fallback = "") const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    // Writes every value to the file, creating missing folders. On failure logs an error, leaves the old
    // file whole and returns false.
    bool Flush() override;

    const std::filesystem::path& file() const { return m_File; }
    // The temporary file a flush writes before renaming it over the target.
    std::filesystem::path tempFile() const;
    const std::map<std::string, std::string>& values() const { return m_Values; }

    void setFlushHook(FlushHook hook) { m_FlushHook = std::move(hook); }

private:
    void Load();
    bool MoveAside(const std::string& reason);
    bool Reached(FlushStage stage) const { return !m_FlushHook || m_FlushHook(stage); }

    std::filesystem::path m_File;
    std::map<std::string, std::string> m_Values;
    FlushHook m_FlushHook;
    // Set when an unreadable file could not be moved aside: flushing over it would lose it.
    bool m_Blocked = false;
};

}  // namespace ym
