/*
 * Gives a file a second, unused name, by renaming it or by duplicating it while the original stays
 * put. setAside builds the name from the clock, tests it together with its sidecar names, then
 * renames or calls copyTo. Sidecars move only after the main file succeeded, so an error there
 * returns before they are touched.
 */
#include "platform/store/set_aside.h"

#include <fcntl.h>
#include <unistd.h>

#include <ctime>
#include <string>

#include "platform/store/file_descriptor.h"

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

// The same bytes as `from` under the new name `to`, on disk before it returns.
void copyTo(const fs::path& from, const fs::path& to, std::error_code& ec) {
    if (fs::is_symlink(fs::symlink_status(from, ec))) {
        // The link's target is copied as written; a relative one still resolves because setAside
        // puts the new name in the same folder.
        const fs::path target = fs::read_symlink(from, ec);
        if (!ec) fs::create_symlink(target, to, ec);
        return;
    }
    ec.clear();
    fs::create_hard_link(from, to, ec);
    if (!ec) return;
    ec.clear();
    if (!fs::copy_file(from, to, ec)) return;
    const FileDescriptor copy(::open(to.c_str(), O_RDONLY | O_CLOEXEC));
    if (!copy.valid() || ::fsync(copy.get()) != 0) {
        ec = std::error_code(errno, std::generic_category());
        std::error_code ignored;
        fs::remove(to, ignored);
    }
}

}  // namespace

fs::path setAside(const fs::path& path, std::initializer_list<const char*> sidecars, std::error_code& ec, AsideBy by) {
    const std::string base = path.string() + ".damaged-" + timestamp();
    // rename replaces an existing file, so the sidecar names must be free too; symlink_status
    // makes a dangling link count as taken.
    const auto taken = [&](const fs::path& name) {
        std::error_code ignored;
        if (fs::exists(fs::symlink_status(name, ignored))) return true;
        for (const char* sidecar : sidecars)
            if (fs::exists(fs::symlink_status(name.string() + sidecar, ignored))) return true;
        return false;
    };
    fs::path aside = base;
    // A second call within the same second gets "-2", the next "-3".
    for (int n = 2; taken(aside); ++n) aside = base + "-" + std::to_string(n);
    if (by == AsideBy::Rename)
        fs::rename(path, aside, ec);
    else
        copyTo(path, aside, ec);
    if (ec) return {};
    for (const char* sidecar : sidecars) {
        const fs::path from = path.string() + sidecar;
        // The main file is already kept by now, so a sidecar that cannot follow is not reported.
        std::error_code ignored;
        if (fs::exists(fs::symlink_status(from, ignored))) fs::rename(from, aside.string() + sidecar, ignored);
    }
    return aside;
}

}  // namespace platform
