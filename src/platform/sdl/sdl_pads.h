#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/backend.h"

namespace platform {

// SDL's game controllers for one backend: every controller that is plugged in (at start or later)
// is opened and reported as PadAdded, its buttons and axes as PadChange (normalised to 0/1, -1..1
// and 0..1), its unplugging as PadRemoved. A stand-in controller (an SDL virtual joystick in the
// standard layout) serves scripted runs; with `onlyStandIn` the real ones are left alone, so a
// headless run does not depend on what is plugged into the machine.
class SdlPads {
public:
    explicit SdlPads(bool onlyStandIn) : onlyStandIn_(onlyStandIn) {}
    ~SdlPads();
    SdlPads(const SdlPads&) = delete;
    SdlPads& operator=(const SdlPads&) = delete;

    // Starts SDL's controller subsystem; false with `error` set when it cannot start.
    bool start(std::string& error);
    bool started() const { return started_; }
    // Input that arose outside SDL's event queue (the stand-in's arrival); call before `translate`.
    void takePending(std::vector<InputEvent>& out);
    // Turns a controller event into input; false for events that are not about controllers.
    bool translate(const SDL_Event& event, std::vector<InputEvent>& out);
    bool setStandIn(PadControl control, double value, std::string& error);
    void rumble(int padId, double strength, int milliseconds);

private:
    struct ControllerCloser {
        void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
    };
    struct JoystickCloser {
        void operator()(SDL_Joystick* j) const { SDL_JoystickClose(j); }
    };
    bool attachStandIn(std::string& error);

    bool onlyStandIn_;
    bool started_ = false;
    std::map<int, std::unique_ptr<SDL_GameController, ControllerCloser>> open_;  // by instance id
    std::unique_ptr<SDL_Joystick, JoystickCloser> standIn_;
    int standInDevice_ = -1;
    int standInId_ = -1;
    std::vector<InputEvent> pending_;
};

}  // namespace platform
