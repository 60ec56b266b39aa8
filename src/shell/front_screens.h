#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/assets/package_loader.h"
#include "platform/display/clip.h"
#include "platform/display/listener_group.h"

namespace game {

// What the game is told from outside at start: where the career is saved and the addresses and
// texts of the pages it may open. An empty address means there is no such page here, and the
// buttons that would lead to it are hidden.
struct ShellConfig {
    std::string saveDir;
    std::string soundDir;  // where the music files are read from
    std::string sponsorPageUrl;
    std::string promoPageUrl;
    std::array<std::string, 3> sponsorTexts{"PRESENTED BY", "YOUR LOGO", "HERE"};
    // The program can end itself (the desktop): the main menu offers quit. A browser page cannot.
    bool canQuit = false;
};

// Start-up: the loader state, the preloader while the package loads and the intro after it.
struct StartupState {
    int appState = 0;             // 0 loading, 1 loaded
    bool preloaderShown = false;  // the preloader has been put up
    int loadPercent = 0;          // whole percent, fraction cut
    std::shared_ptr<platform::Clip> preloader;
    std::shared_ptr<platform::Clip> intro;
    platform::ListenerGroup preloaderButtons;  // sponsor and more-games presses
    platform::PackageLoader::ListenerId progressListener = 0;
    platform::PackageLoader::ListenerId completeListener = 0;
};

// The main menu while it is up. `handlers` are its buttons' and the volume control's own
// (over, out, press), `menuPress` the press handler on the whole menu, which a press on the
// volume control takes off until its release; `volumeDrag` holds that drag's release and move
// handlers.
struct MainMenuScreen {
    std::shared_ptr<platform::Clip> clip;
    platform::ListenerGroup handlers;
    platform::ListenerGroup menuPress;
    platform::ListenerGroup volumeDrag;

    // Takes every handler off: the menu ignores all input until it is enabled again.
    void disable() {
        handlers.clear();
        menuPress.clear();
        volumeDrag.clear();
    }
};

// A panel or screen while it is up, with the handlers of its buttons and keys, which go with it.
struct Panel {
    std::shared_ptr<platform::Clip> clip;
    platform::ListenerGroup handlers;

    explicit operator bool() const { return clip != nullptr; }
    // Takes the handlers off and the clip from the display; harmless when already gone.
    void close() {
        handlers.clear();
        if (clip) clip->removeFromParent();
        clip.reset();
    }
};

// The instructions or the credits panel, from its opening until it has slid away. Handlers: the
// close button, space and enter, the credits' page buttons.
using InfoPanel = Panel;

}  // namespace game
