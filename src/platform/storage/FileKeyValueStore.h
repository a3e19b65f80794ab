#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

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

    // Reads `file`. A missing file is an empty store. A file whose content cannot be read as a store
    // (not JSON, not an object, a member that is not text, too large) is logged as a warning and moved
    // aside to "<name>.unreadable-<n>" (never over an earlier one), and the store starts empty. A file
    // that cannot be read for an I/O error (no permission ...) stays where it is: the store starts
    // empty, says so once, and every flush first tries to read it again; until one can, nothing is
    // written over it, and once one can, its values take the place of those set meanwhile.
    explicit FileKeyValueStore(std::filesystem::path file);

    std::string GetString(const std::string& key, const std::string& fallback = "") const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    // Writes every value to the file, creating missing folders. On failure logs an error, leaves the old
    // file whole and returns false; also false, quietly, while the file could not be read yet.
    bool Flush() override;

    const std::filesystem::path& file() const { return m_File; }
    // The temporary file a flush writes before renaming it over the target.
    std::filesystem::path tempFile() const;
    const std::map<std::string, std::string>& values() const { return m_Values; }

    void setFlushHook(FlushHook hook) { m_FlushHook = std::move(hook); }

private:
    enum class ReadOutcome { Read, Missing, IoError, NotAFile, BadContent };

    void Load();
    // Reads the file into `values`; m_IoError or m_BadContent says why when it could not.
    ReadOutcome ReadFile(std::map<std::string, std::string>& values);
    static bool ParseValues(const std::string& text, std::map<std::string, std::string>& out,
                            std::string& reason);
    // Tries the file that could not be read at the start again; true once there is nothing left to
    // keep from being written over.
    bool ReadAgain();
    bool MoveAside(const std::string& reason);
    bool Reached(FlushStage stage) const { return !m_FlushHook || m_FlushHook(stage); }

    std::filesystem::path m_File;
    std::map<std::string, std::string> m_Values;
    FlushHook m_FlushHook;
    // Set when the file is not a file, or unreadable content could not be moved aside: flushing over
    // it would lose it.
    bool m_Blocked = false;
    bool m_BlockedSaid = false;  // the refusal to flush is logged once
    bool m_Unread = false;       // an I/O error kept the file from being read so far
    std::string m_IoError;       // the last read's I/O error
    std::string m_BadContent;    // why the last read's content was not a store
};

}  // namespace ym
