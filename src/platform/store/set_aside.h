#pragma once

#include <filesystem>
#include <initializer_list>
#include <system_error>

namespace platform {

// How a damaged store file reaches its kept-aside name.
enum class AsideBy {
    Rename,  // the file leaves the store's name
    Copy,    // the file stays under the store's name until a new store is renamed over it; the
             // kept-aside name gets the same bytes (a hard link, else a synced copy; a symbolic
             // link is kept as a link to the same target)
};

// Keeps a damaged store file under a free "<file>.damaged-<YYYYMMDD-HHMMSS>[-N]" name (local
// time) and returns that name; files beside it named the store's name plus one of `sidecars`
// (SQLite's journal, say) are renamed to follow it, keeping their suffix, so the pair still opens
// as one. On failure to keep the store file itself, returns an empty path with `ec` set and
// leaves everything as it was.
std::filesystem::path setAside(const std::filesystem::path& path, std::initializer_list<const char*> sidecars,
                               std::error_code& ec, AsideBy by = AsideBy::Rename);

}  // namespace platform
