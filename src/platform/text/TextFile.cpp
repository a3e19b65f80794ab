/*
 * Reads a file piece by piece until its end, an error or the size bound. The outcome is kept in
 * the result's status, from which Reason later builds the wording for a message.
 */
#include "platform/text/TextFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ym {

TextFile TextFile::Read(const std::filesystem::path& file, std::size_t maxBytes) {
    TextFile result;
    result.maxBytes = maxBytes;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.status = errno == ENOENT ? Status::NotFound : Status::CannotRead;
        result.error = std::strerror(errno);
        return result;
    }
    // In pieces, without trusting the size the file claims: devices and pipes have none.
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal came before any byte was read, so nothing is lost by trying again.
            if (errno == EINTR) continue;
            result.status = Status::CannotRead;
            result.error = std::strerror(errno);
            break;
        }
        if (n == 0) {
            result.status = Status::Read;
            break;
        }
        // Checked before appending, so the text never outgrows the bound. A file of exactly
        // maxBytes is accepted; one byte more is refused.
        if (result.text.size() + static_cast<std::size_t>(n) > maxBytes) {
            result.status = Status::TooLarge;
            result.text.clear();
            break;
        }
        result.text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // An error midway leaves the earlier pieces in the text; dropping them keeps a partial file
    // from passing for a whole one.
    if (!result.ok()) result.text.clear();
    return result;
}

std::string TextFile::Reason() const {
    switch (status) {
        case Status::Read:
            return {};
        case Status::NotFound:
            return "cannot be read (no such file)";
        case Status::CannotRead:
            return "cannot be read (" + error + ")";
        case Status::TooLarge:
            break;
    }
    // A bound of 1048576 reads as "1 MiB", one of 1000 as "1000 bytes".
    constexpr std::size_t mib = std::size_t{1} << 20;
    return "too large (over " +
           (maxBytes % mib == 0 ? std::to_string(maxBytes / mib) + " MiB"
                                : std::to_string(maxBytes) + " bytes") +
           ")";
}

}  // namespace ym
