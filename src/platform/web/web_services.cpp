// What the browser gives in place of the desktop's services: the folder the saves live in,
// opening a web page, and leaving the game's page.

#include <emscripten.h>

#include <iostream>

#include "platform/services/web_page.h"
#include "platform/store/key_value_store.h"

namespace platform {

// The page mounts its persisted file system here before the game starts.
std::string defaultSaveDir() { return "/saves"; }

bool openUrl(const std::string& url) {
    // Only web addresses: a page may not open other schemes (javascript:, file:) on the player.
    if (!isWebAddress(url)) {
        std::cerr << "web page: an address that is not a web address (http or https) is not opened\n";
        return false;
    }
    // With noopener the browser tells nothing back, not even whether a pop-up blocker stopped it.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
    return true;
}

bool confirmLeaving(const std::string& question) {
    return EM_ASM_INT({ return window.confirm(UTF8ToString($0)) ? 1 : 0; }, question.c_str()) != 0;
}

// The page keeps one history entry of its own above the one it was opened at (its back comes to
// the game as the back key); leaving goes past both.
void leavePage() {
    EM_ASM({ if (Module.leavePage) Module.leavePage(); });
}

}  // namespace platform
