#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace test {

// A fresh empty folder of its own under the temporary folder (TMPDIR), removed with everything in
// it when the value goes, so that no test run leaves folders behind.
class TempDir {
public:
    explicit TempDir(std::string_view name) {
        std::string pattern = (std::filesystem::temp_directory_path() / ("motorcycle-" + std::string(name) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder from " + pattern);
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    operator const std::filesystem::path&() const { return path_; }
    std::string string() const { return path_.string(); }
    template <typename Part>
    std::filesystem::path operator/(const Part& part) const { return path_ / part; }

private:
    std::filesystem::path path_;
};

}  // namespace test
