#pragma once

// Helpers shared by the fuzz targets.

#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>

namespace fuzz {

// The messages the code under test writes for bad input would drown libFuzzer's own output;
// they go nowhere. (libFuzzer and the sanitizers write to the stderr file descriptor directly.)
inline void silenceMessages() { std::cerr.rdbuf(nullptr); }

// A private folder for this fuzzing process, made once; in memory (/dev/shm) where there is one,
// since the store syncs every save to disk.
inline const std::filesystem::path& scratchDir(const char* name) {
    static const std::filesystem::path dir = [&] {
        std::error_code ec;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
        const auto path = base /
                          ("motorcycle-fuzz-" + std::string(name) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        return path;
    }();
    return dir;
}

// Empties the folder, keeping it.
inline void clear(const std::filesystem::path& dir) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(entry.path(), ec);
}

}  // namespace fuzz
