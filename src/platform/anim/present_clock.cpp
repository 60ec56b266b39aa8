#include "platform/anim/present_clock.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <ctime>
#endif

namespace platform {

double presentClockMs() {
#if defined(__EMSCRIPTEN__)
    // The browser has no processor-time clock for a page (std::clock() always fails there).
    return emscripten_get_now();
#else
    return static_cast<double>(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
#endif
}

}  // namespace platform
