#include "platform/store/set_aside.h"

#include <ctime>
#include <string>

namespace platform {

namespace fs = std::filesystem;

namespace {

// "20240131-235959", local time: when a damaged store was set aside.
std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return std::string(text, length);
}

}  // namespace

fs::path setAside(const fs::path& path, std::initializer_list<const char*> sidecars, std::error_code& ec) {
    const std::string base = path.string() + ".damaged-" + timestamp();
    const auto taken = [&](const fs::path& name) {
        std::error_code ignored;
        if (fs::exists(name, ignored)) return true;
        for (const char* sidecar : sidecars)
            if (fs::exists(name.string() + sidecar, ignored)) return true;
        return false;
    };
    fs::path aside = base;
    for (int n = 2; taken(aside); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) return {};
    for (const char* sidecar : sidecars) {
        const fs::path from = path.string() + sidecar;
        std::error_code ignored;
        if (fs::exists(from, ignored)) fs::rename(from, aside.string() + sidecar, ignored);
    }
    return aside;
}

}  // namespace platform
