#pragma once

#include <filesystem>
#include <initializer_list>
#include <system_error>

namespace platform {

// Renames a damaged store file to a free "<file>.damaged-<YYYYMMDD-HHMMSS>[-N]" name (local time)
// and returns that name; files beside it named the store's name plus one of `sidecars` (SQLite's
// journal, say) follow it, keeping their suffix, so the pair still opens as one. On failure to
// rename the store file itself, returns an empty path with `ec` set and leaves everything as it was.
std::filesystem::path setAside(const std::filesystem::path& path, std::initializer_list<const char*> sidecars,
                               std::error_code& ec);

}  // namespace platform
