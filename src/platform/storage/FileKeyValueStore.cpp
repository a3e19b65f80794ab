/*
 * Keeps string pairs in memory and saves them as one JSON object. The constructor loads the file;
 * setters and deletes change only m_Values, and Flush writes the whole map through a temporary
 * file that replaces the old one. Two flags guard data that could not be loaded: m_Unread makes
 * each Flush try ReadAgain first, and m_Blocked stops saving.
 */
#include "platform/storage/FileKeyValueStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/services/Log.h"
#include "platform/text/Escaped.h"
#include "platform/text/TextFile.h"

namespace ym {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText() {
    return std::strerror(errno);
}

// Writes all of `size` bytes, going on after short writes and interruptions.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            // A signal arrived before anything was written, so the same bytes are tried again.
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A bare file name has no parent path, and an empty path could be neither created nor opened as a
// folder.
fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

}  // namespace

FileKeyValueStore::FileKeyValueStore(fs::path file) : m_File(std::move(file)) {
    Load();
}

// Beside the real file, so that the rename in Flush stays within one file system.
fs::path FileKeyValueStore::tempFile() const {
    return fs::path(m_File.string() + ".tmp");
}

std::string FileKeyValueStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = m_Values.find(key);
    return it == m_Values.end() ? fallback : it->second;
}

void FileKeyValueStore::SetString(const std::string& key, const std::string& value) {
    m_Values[key] = value;
}

bool FileKeyValueStore::HasKey(const std::string& key) const {
    return m_Values.count(key) != 0;
}

void FileKeyValueStore::DeleteKey(const std::string& key) {
    m_Values.erase(key);
}

// Accepts only an object whose values are all text. On a value of another type `out` already holds
// the pairs before it, so a caller must discard `out` when this returns false.
bool FileKeyValueStore::ParseValues(const std::string& text, std::map<std::string, std::string>& out,
                                    std::string& reason) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {  // parse errors, and numbers too large for a double
        reason = std::string("it is not JSON: ") + e.what();
        return false;
    }
    if (!json.is_object()) {
        reason = "it is not a JSON object";
        return false;
    }
    out.clear();
    for (const auto& [key, value] : json.items()) {
        if (!value.is_string()) {
            reason = "the value of \"" + Escaped(key) + "\" is not text";
            return false;
        }
        out.emplace(key, value.get<std::string>());
    }
    return true;
}

// Sorts the result by what may be done with the file next. The text for the log is left in
// m_IoError or m_BadContent, according to the outcome.
FileKeyValueStore::ReadOutcome FileKeyValueStore::ReadFile(std::map<std::string, std::string>& values) {
    std::error_code ec;
    const fs::file_status status = fs::status(m_File, ec);
    // Tested before `ec`, which can be set for a missing file too; a first run must not look like
    // a read error.
    if (status.type() == fs::file_type::not_found) return ReadOutcome::Missing;
    if (ec) {
        m_IoError = ec.message();
        return ReadOutcome::IoError;
    }
    if (!fs::is_regular_file(status)) return ReadOutcome::NotAFile;
    const TextFile read = TextFile::Read(m_File);
    switch (read.status) {
        // The file can vanish between the status check and the read.
        case TextFile::Status::NotFound:
            return ReadOutcome::Missing;
        case TextFile::Status::CannotRead:
            m_IoError = read.error;
            return ReadOutcome::IoError;
        case TextFile::Status::TooLarge:
            m_BadContent = "it is " + read.Reason();
            return ReadOutcome::BadContent;
        case TextFile::Status::Read:
            break;
    }
    return ParseValues(read.text, values, m_BadContent) ? ReadOutcome::Read : ReadOutcome::BadContent;
}

void FileKeyValueStore::Load() {
    switch (ReadFile(m_Values)) {
        case ReadOutcome::Read:
        case ReadOutcome::Missing:  // the first run
            return;
        case ReadOutcome::IoError:
            // Says nothing about what the file holds: it stays where it is, and no flush writes over
            // it until it has been read (each flush tries again).
            m_Unread = true;
            Log::Warning("stored data " + m_File.string() + " cannot be read (" + m_IoError +
                         "); it is left as it is, and nothing is saved over it until it can be read");
            return;
        case ReadOutcome::NotAFile:
            Log::Warning("stored data " + m_File.string() +
                         " is not a file; starting empty and not saving over it");
            m_Blocked = true;
            return;
        case ReadOutcome::BadContent:
            // Drops the pairs read before the bad one, so the store starts empty and not half
            // filled.
            m_Values.clear();
            // If the bad file cannot be moved away, saving would destroy it, so saving is blocked.
            if (!MoveAside(m_BadContent)) m_Blocked = true;
            return;
    }
}

// Flush calls this while m_Unread is set; true means that saving may go on. It reads into a
// separate map, so a failed attempt leaves this run's values untouched.
bool FileKeyValueStore::ReadAgain() {
    std::map<std::string, std::string> stored;
    switch (ReadFile(stored)) {
        case ReadOutcome::IoError:
            return false;  // said once, at the start
        case ReadOutcome::NotAFile:
            m_Blocked = true;
            return false;
        case ReadOutcome::BadContent:
            if (!MoveAside(m_BadContent)) {
                m_Blocked = true;
                return false;
            }
            break;
        case ReadOutcome::Missing:
            break;
        // Stored values win and new keys stay: stored a=1, b=2 with this run's b=5, c=3 gives a=1,
        // b=2, c=3.
        case ReadOutcome::Read:
            // What the file holds is the player's; this run started without it.
            for (auto& [key, value] : stored) m_Values[key] = std::move(value);
            Log::Warning("stored data " + m_File.string() +
                         " can be read again; its values are back in place of this run's");
            break;
    }
    m_Unread = false;
    return true;
}

// Renames the file to the first free numbered name: with -1 and -2 taken it becomes -3. A failed
// rename ends the search, and false tells the caller to block saving.
bool FileKeyValueStore::MoveAside(const std::string& reason) {
    constexpr int kMaxKept = 1000;
    for (int n = 1; n <= kMaxKept; ++n) {
        const fs::path kept(m_File.string() + ".unreadable-" + std::to_string(n));
        std::error_code ec;
        // Looks at the link itself, so a dangling link also counts as taken. The check matters
        // because rename would replace an existing file.
        if (fs::exists(fs::symlink_status(kept, ec))) continue;
        fs::rename(m_File, kept, ec);
        if (ec) {
            Log::Error("stored data " + m_File.string() + " is unreadable (" + reason +
                       ") and could not be moved to " + kept.string() + " (" + ec.message() +
                       "); starting empty and not saving over it");
            return false;
        }
        Log::Warning("stored data " + m_File.string() + " is unreadable (" + reason + "); kept it as " +
                     kept.string() + " and started empty");
        return true;
    }
    Log::Error("stored data " + m_File.string() + " is unreadable (" + reason + ") and " +
               std::to_string(kMaxKept) +
               " unreadable copies are kept already; starting empty and not saving over it");
    return false;
}

// Writes and syncs a temporary file, then renames it over the target, so that a crash leaves
// either the old data or the new, never a mixture. False does not always mean the old file is
// still there: after the rename the new one is in place.
bool FileKeyValueStore::Flush() {
    const std::string target = m_File.string();
    if (m_Unread && !ReadAgain()) return false;
    if (m_Blocked) {
        // Logged once, as a game may flush often.
        if (!m_BlockedSaid)
            Log::Error("not saving to " + target + ": the data there could not be read or kept aside");
        m_BlockedSaid = true;
        return false;
    }
    std::string text;
    try {
        // dump throws on invalid UTF-8. Doing this before any file is touched leaves the stored
        // data as it was.
        text = nlohmann::json(m_Values).dump();
    } catch (const nlohmann::json::exception& e) {
        Log::Error("cannot save to " + target + ": " + e.what());
        return false;
    }

    const fs::path folder = FolderOf(m_File);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        Log::Error("cannot save to " + target + ": cannot create folder " + folder.string() + " (" +
                   ec.message() + ")");
        return false;
    }

    const std::string temp = tempFile().string();
    // O_TRUNC empties a temporary file left behind by an earlier interruption.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("cannot save to " + target + ": cannot create " + temp + " (" + ErrnoText() + ")");
        return false;
    }
    // A real failure cleans up the temporary file; an interruption leaves it, as a crash would.
    auto fail = [&](const std::string& what, bool fdOpen) {
        // Taken first, because close and unlink may change errno.
        const std::string error = ErrnoText();
        if (fdOpen) ::close(fd);
        ::unlink(temp.c_str());
        Log::Error("cannot save to " + target + ": " + what + " (" + error + ")");
        return false;
    };
    auto interrupt = [&](bool fdOpen) {
        if (fdOpen) ::close(fd);
        return false;
    };

    if (!Reached(FlushStage::TempCreated)) return interrupt(true);
    // Written in two parts so that the HalfWritten stage falls inside the data; 5 bytes go out as
    // 2 and 3.
    const std::size_t half = text.size() / 2;
    if (!WriteAll(fd, text.data(), half)) return fail("cannot write " + temp, true);
    if (!Reached(FlushStage::HalfWritten)) return interrupt(true);
    if (!WriteAll(fd, text.data() + half, text.size() - half)) return fail("cannot write " + temp, true);
    if (!Reached(FlushStage::Written)) return interrupt(true);
    // Must come before the rename, or after a power loss the real name could point at data that
    // never reached the disk.
    if (::fsync(fd) != 0) return fail("cannot sync " + temp, true);
    if (!Reached(FlushStage::Synced)) return interrupt(true);
    // The descriptor is not to be closed again even when close fails, hence false for fdOpen.
    if (::close(fd) != 0) return fail("cannot close " + temp, false);
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail("cannot rename " + temp + " over it", false);
    // Nothing to clean up here: the descriptor is closed and the temporary name is gone.
    if (!Reached(FlushStage::Renamed)) return false;

    // The rename is durable only once the folder's entry is on disk.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Also reached when the folder could not be opened, so only a valid descriptor is closed.
    if (dir < 0 || ::fsync(dir) != 0) {
        const std::string error = ErrnoText();
        if (dir >= 0) ::close(dir);
        Log::Error("saved " + target + " but cannot sync folder " + folder.string() + " (" + error + ")");
        return false;
    }
    ::close(dir);
    return true;
}

}  // namespace ym
