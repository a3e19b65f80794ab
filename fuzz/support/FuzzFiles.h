#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace ym::fuzz {

// Files the targets write their inputs to, for the readers that read files.
class FuzzFiles {
public:
    // A folder of this process's own, in memory where the system has such a folder: the store
    // syncs every save to disk, which would otherwise slow a target to a few inputs a second.
    static const std::filesystem::path& Folder() {
        static const std::filesystem::path folder = [] {
            std::error_code ec;
            const std::filesystem::path shm = "/dev/shm";
            const std::filesystem::path base =
                std::filesystem::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0
                    ? shm
                    : std::filesystem::temp_directory_path();
            return base / ("ym-fuzz-" + std::to_string(::getpid()));
        }();
        // Memory is not for keeping: the folder goes when the process ends normally.
        static const bool removedAtExit = std::atexit([] {
                                              std::error_code ignored;
                                              std::filesystem::remove_all(folder, ignored);
                                          }) == 0;
        (void)removedAtExit;
        return folder;
    }

    // Writes `size` bytes to `name` in the folder, made afresh and empty when `fresh`.
    static std::filesystem::path Write(const std::string& name, const void* data, std::size_t size,
                                       bool fresh) {
        std::error_code ec;
        if (fresh) std::filesystem::remove_all(Folder(), ec);
        std::filesystem::create_directories(Folder(), ec);
        const std::filesystem::path file = Folder() / name;
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        return file;
    }

    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

}  // namespace ym::fuzz
