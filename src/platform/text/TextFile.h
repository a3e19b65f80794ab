#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace ym {

// A whole file read as text, with a bound on its size: a file larger than the bound, or a device
// that never ends (/dev/zero), is refused instead of filling the memory.
class TextFile {
public:
    // Far above any level, script, clip or profile the game writes.
    static constexpr std::size_t kMaxBytes = std::size_t{1} << 20;

    enum class Status {
        Read = 0,        // `text` holds the whole file
        NotFound = 1,    // there is no such file
        CannotRead = 2,  // it exists, but opening or reading it failed (`error` says why)
        TooLarge = 3,    // it holds more than the bound
    };

    Status status = Status::NotFound;
    std::string text;
    std::string error;                 // the system's reason for CannotRead
    std::size_t maxBytes = kMaxBytes;  // the bound it was read with

    static TextFile Read(const std::filesystem::path& file, std::size_t maxBytes = kMaxBytes);

    bool ok() const { return status == Status::Read; }
    // Why the file was not read, for one-line errors: "cannot be read (Permission denied)",
    // "too large (over 1 MiB)"; empty when it was read.
    std::string Reason() const;
};

}  // namespace ym
