#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/assets/clip_library.h"

namespace bench {

// The game's compiled art, loaded once for the whole benchmark program.
inline std::shared_ptr<const platform::ClipLibrary> gameArt() {
    static std::shared_ptr<const platform::ClipLibrary> library = [] {
        std::string error;
        auto loaded = platform::ClipLibrary::load(GAME_ART_DIR, error);
        if (!loaded) throw std::runtime_error(error);
        return std::make_shared<const platform::ClipLibrary>(std::move(*loaded));
    }();
    return library;
}

}  // namespace bench
