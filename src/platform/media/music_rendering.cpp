#include "platform/media/music_rendering.h"

#include <filesystem>

namespace platform {

std::string musicRenderingOf(const std::string& path) {
    const std::filesystem::path file(path);
    if (file.extension() != ".mid" || file.stem().empty()) return {};
    return std::filesystem::path(file).replace_extension(".ogg").string();
}

}  // namespace platform
