// The per-user folder of the save store, from SDL.

#include <SDL.h>

#include "platform/store/key_value_store.h"

namespace platform {

std::string defaultSaveDir() {
    char* path = SDL_GetPrefPath("motorcycle", "motorcycle");
    if (path == nullptr) return {};
    std::string dir(path);
    SDL_free(path);
    return dir;
}

}  // namespace platform
